#pragma once
// CAddQtlPosDlg: the QTL positions the chromosome graph marks: how many
// there are (up to 50), and for the current one its chromosome, position
// and interval; "Update" (and OK) takes the texts into the record.

#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "results/graphs/chromosome_graph.h"

class CAddQtlPosDlg : public platform::ui::Dialog {
 public:
  static constexpr int kTotal = 1282;
  static constexpr int kTotalSpin = 1283;
  static constexpr int kCurrent = 1284;
  static constexpr int kCurrentSpin = 1285;
  static constexpr int kChromosome = 1016;
  static constexpr int kChromosomeSpin = 1017;
  static constexpr int kPosition = 1121;
  static constexpr int kLeft = 1122;
  static constexpr int kRight = 1123;
  static constexpr int kLabels = 1188;
  static constexpr int kUpdate = 1264;

  CAddQtlPosDlg(std::vector<QtlPositionRecord>& records, int chromosomes,
                platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnOK() override;

  int m_total = 0;
  int m_current = 0;
  int m_chromosome = 0;  // 1-based
  std::string m_position;
  std::string m_left;
  std::string m_right;
  int m_labels = 0;

 private:
  // Shows record `current` (from 1) with its chromosome and texts.
  void ShowRecord();
  void ShowTotal();
  void OnTotalChanged();
  void OnCurrentChanged();
  void OnChromosomeChanged();
  // Takes the texts into the current record; false after a box is refused.
  bool Update();
  void EnableTexts(bool on);

  std::vector<QtlPositionRecord>& m_records;
  int m_chromosomes;
};
