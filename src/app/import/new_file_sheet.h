#pragma once
// The new-file wizard ("Create New Source File"): six steps over one
// CNewFileData, which the caller keeps from run to run. A finished wizard
// has written the new source file (m_page6.m_written); Cancel writes
// nothing, and what the steps stored stays in the data.

#include <string>

#include "app/import/new_file_basic_page.h"
#include "app/import/new_file_map_pages.h"
#include "app/import/new_file_raw_data_pages.h"
#include "app/import/new_file_review_page.h"
#include "platform/ui/property_sheet.h"

class CNewFileSheet : public platform::ui::PropertySheet {
 public:
  CNewFileSheet(const std::string& caption, platform::ui::Window* owner, CNewFileData& data);

  CNewFilePage1 m_page1;
  CNewFilePage2 m_page2;
  CNewFilePage3 m_page3;
  CNewFilePage4 m_page4;
  CNewFilePage5 m_page5;
  CNewFilePage6 m_page6;
};
