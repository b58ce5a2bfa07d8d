#pragma once
// The properties of a hyperlink label: a sheet with one page that shows the
// link's text and address. Nothing is written back.

#include <string>

#include "platform/ui/property_sheet.h"

class CHLinkPage : public platform::ui::PropertyPage {
 public:
  static constexpr int kTextEdit = 1005;
  static constexpr int kAddressEdit = 1007;

  CHLinkPage();
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  std::string m_text;
  std::string m_address;
};

class CHLinkSheet : public platform::ui::PropertySheet {
 public:
  CHLinkSheet(const std::string& text, const std::string& address, platform::ui::Window* owner);

  CHLinkPage m_page;
};
