#pragma once
// Chooses the traits to view: a first and a last trait number, at most 120
// apart. Typing a first number not below the last moves the last to 120
// past it; typing a last number more than 120 past the first pulls it back.

#include <optional>
#include <string>
#include <utility>

#include "platform/ui/dialog.h"

class CTraitViewRangeDlg : public platform::ui::Dialog {
 public:
  static constexpr int kFromEdit = 1031;
  static constexpr int kToEdit = 1032;
  static constexpr int kInfoText = 1077;
  static constexpr int kMaxViewedTraits = 120;

  explicit CTraitViewRangeDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  int m_total = 0;  // the data set's trait count, set by the caller
  int m_from = 1;
  int m_to = 1;

 private:
  void OnFromChanged();
  void OnToChanged();
  // Both boxes' numbers while both hold one of their range.
  std::optional<std::pair<int, int>> TypedRange();

  std::string m_info;
};
