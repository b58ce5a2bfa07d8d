/*
 * Builds the wizard from six pages sharing one caller-owned data object, which must outlive the
 * sheet; the AddPage calls follow the step order.
 */
#include "app/import/new_file_sheet.h"

CNewFileSheet::CNewFileSheet(const std::string& caption, platform::ui::Window* owner,
                             CNewFileData& data)
    : PropertySheet(caption, owner),
      m_page1(data),
      m_page2(data),
      m_page3(data),
      m_page4(data),
      m_page5(data),
      m_page6(data) {
  AddPage(m_page1);
  AddPage(m_page2);
  AddPage(m_page3);
  AddPage(m_page4);
  AddPage(m_page5);
  AddPage(m_page6);
  SetWizardMode();
}
