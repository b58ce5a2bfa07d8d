#include "import_export/xls_sheet_reader.h"

#include <freexl.h>

#include "foundation/format_text.h"

namespace {

// Closes the workbook however the reading ends (also after a failed open,
// which may have allocated).
class XlsWorkbook {
 public:
  explicit XlsWorkbook(const std::string& path) : status_(freexl_open(path.c_str(), &handle_)) {}
  ~XlsWorkbook() {
    if (handle_ != nullptr) freexl_close(handle_);
  }
  XlsWorkbook(const XlsWorkbook&) = delete;
  XlsWorkbook& operator=(const XlsWorkbook&) = delete;

  int status() const { return status_; }
  const void* handle() const { return handle_; }

 private:
  const void* handle_ = nullptr;
  int status_;
};

std::string OpenFailure(const std::string& path, int status) {
  switch (status) {
    case FREEXL_FILE_NOT_FOUND:
      return FormatText("The file %s cannot be opened", path.c_str());
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_READ_ERROR:  // too short to hold the header
      return FormatText("The file %s is not an Excel 97-2003 workbook (.xls)", path.c_str());
    default:
      return FormatText("The workbook %s is damaged or of a kind that cannot be read (error %d)",
                        path.c_str(), status);
  }
}

std::string CellText(const FreeXL_CellValue& cell) {
  switch (cell.type) {
    case FREEXL_CELL_INT:
      return FormatText("%d", cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
      return SheetNumberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      return cell.value.text_value != nullptr ? cell.value.text_value : "";
    default:
      return {};
  }
}

// The index of the named sheet; false when the workbook has none.
bool FindSheet(const void* handle, const std::string& sheetName, unsigned short& index) {
  unsigned int count = 0;
  if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) return false;
  for (unsigned int i = 0; i < count && i <= 0xFFFF; ++i) {
    const char* name = nullptr;
    if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) != FREEXL_OK ||
        name == nullptr)
      continue;
    if (SameSheetName(name, sheetName)) {
      index = static_cast<unsigned short>(i);
      return true;
    }
  }
  return false;
}

}  // namespace

SheetGrid ReadXlsSheet(const std::string& path, const std::string& sheetName) {
  SheetGrid grid;
  XlsWorkbook workbook(path);
  if (workbook.status() != FREEXL_OK) {
    grid.error = OpenFailure(path, workbook.status());
    return grid;
  }
  grid.readable = true;
  unsigned short index = 0;
  if (!FindSheet(workbook.handle(), sheetName, index)) return grid;
  unsigned int rows = 0;
  unsigned short columns = 0;
  if (freexl_select_active_worksheet(workbook.handle(), index) != FREEXL_OK ||
      freexl_worksheet_dimensions(workbook.handle(), &rows, &columns) != FREEXL_OK) {
    grid.readable = false;
    grid.error = FormatText("The workbook's sheet %s cannot be read", sheetName.c_str());
    return grid;
  }
  for (unsigned int row = 0; row < rows; ++row) {
    for (unsigned short column = 0; column < columns; ++column) {
      FreeXL_CellValue cell;
      if (freexl_get_cell_value(workbook.handle(), row, column, &cell) == FREEXL_OK)
        SetGridCell(grid, row, column, CellText(cell));
    }
  }
  grid.found = true;
  return grid;
}
