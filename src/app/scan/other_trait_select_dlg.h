#pragma once
// Chooses other traits of the data set by number: a list such as
// "2, 5, 8, 10-12"; "OTrait List" shows the numbered other traits.

#include <string>

#include "platform/ui/dialog.h"

class CSourceData;

class COtherTraitSelectDlg : public platform::ui::Dialog {
 public:
  static constexpr int kListEdit = 1091;
  static constexpr int kListButton = 1058;
  static constexpr int kGroupBox = 1059;

  explicit COtherTraitSelectDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnOK() override;

  const CSourceData* m_pData = nullptr;  // set by the caller
  std::string m_list;                    // the numbers and ranges chosen

 private:
  void ShowOtherTraitList();
};

// The numbered other traits as "OTrait List" shows them.
std::string OtherTraitListText(const CSourceData& data);
