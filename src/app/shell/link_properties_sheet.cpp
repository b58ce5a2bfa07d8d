/*
 * Fills the page's two fields before the page joins the sheet, so that the data exchange finds the
 * link's text and address when it moves them to the edit boxes.
 */
#include "app/shell/link_properties_sheet.h"

#include "platform/ui/resources.h"
#include "resources/resource_ids.h"

CHLinkPage::CHLinkPage() : PropertyPage(resources::kLinkPropertiesPage) {}

void CHLinkPage::DoDataExchange(platform::ui::DataExchange& exchange) {
  exchange.Text(kTextEdit, m_text);
  exchange.Text(kAddressEdit, m_address);
}

CHLinkSheet::CHLinkSheet(const std::string& text, const std::string& address,
                         platform::ui::Window* owner)
    : PropertySheet(platform::ui::AppResources().String(resources::kPropertiesCaption), owner) {
  m_page.m_text = text;
  m_page.m_address = address;
  AddPage(m_page);
}
