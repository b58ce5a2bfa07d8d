#pragma once
// CTraitCovarianceDlg: the symmetric matrix of correlations between the
// simulated traits, 1 on the diagonal, in a grid; the user selects a cell
// above the diagonal and sets its value between -1 and 1 ("Update Cell"),
// which also fills its mirror cell. File > Simulation shows it after the
// first page when more than one trait is simulated.

#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/drawing.h"

class CTraitCovarianceDlg : public platform::ui::Dialog {
 public:
  static constexpr int kGrid = 1076;
  static constexpr int kValue = 1078;
  static constexpr int kUpdateCell = 1079;
  static constexpr int kTitleColumnWidth = 1250;
  static constexpr int kTraitColumnWidth = 750;
  static constexpr platform::ui::Colour kFixedCell = platform::ui::Rgb(160, 160, 160);

  // The n x n matrix is edited in place.
  explicit CTraitCovarianceDlg(std::vector<std::vector<double>>& matrix,
                               platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  double m_value = 0.0;

 private:
  void OnGridClick();
  void OnUpdateCell();

  std::vector<std::vector<double>>& m_matrix;
};
