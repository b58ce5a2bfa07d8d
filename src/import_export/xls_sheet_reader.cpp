#include "import_export/xls_sheet_reader.h"

#include <freexl.h>

#include <cstdint>
#include <cstring>

#include "foundation/format_text.h"
#include "import_export/child_process_reader.h"

namespace {

// A damaged ".xls" file can make FreeXL read past its buffers, crash or leak,
// whatever the file's compound structure looks like (the faults lie in its
// record parsing). So the library reads the file in a child process, which
// hands the sheet's cells back through a pipe; a crash or leak ends with the
// child, and the cells it sends are taken within the sheet's limits.
constexpr std::chrono::seconds kReadTimeLimit{60};

// What the child writes: one tag byte per record.
constexpr char kUnreadable = 'U';  // then the length and text of the reason
constexpr char kNoSheet = 'N';
constexpr char kCell = 'C';        // then row, column, length and text
constexpr char kEnd = 'E';         // the sheet was read whole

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

void AppendNumber(std::string& out, std::uint32_t value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Text written with its length.
void AppendText(std::string& out, const std::string& text) {
  AppendNumber(out, static_cast<std::uint32_t>(text.size()));
  out += text;
}

// In the child: the sheet's records, written as they are read.
void WriteSheetRecords(const std::string& path, const std::string& sheetName, ChildPipe& pipe) {
  XlsWorkbook workbook(path);
  std::string record;
  if (workbook.status() != FREEXL_OK) {
    record += kUnreadable;
    AppendText(record, OpenFailure(path, workbook.status()));
    pipe.Write(record);
    return;
  }
  unsigned short index = 0;
  if (!FindSheet(workbook.handle(), sheetName, index)) {
    pipe.Write(std::string(1, kNoSheet));
    return;
  }
  unsigned int rows = 0;
  unsigned short columns = 0;
  if (freexl_select_active_worksheet(workbook.handle(), index) != FREEXL_OK ||
      freexl_worksheet_dimensions(workbook.handle(), &rows, &columns) != FREEXL_OK) {
    record += kUnreadable;
    AppendText(record, FormatText("The workbook's sheet %s cannot be read", sheetName.c_str()));
    pipe.Write(record);
    return;
  }
  for (unsigned int row = 0; row < rows; ++row) {
    record.clear();
    for (unsigned short column = 0; column < columns; ++column) {
      FreeXL_CellValue cell;
      if (freexl_get_cell_value(workbook.handle(), row, column, &cell) != FREEXL_OK) continue;
      const std::string text = CellText(cell);
      if (text.empty()) continue;
      record += kCell;
      AppendNumber(record, row);
      AppendNumber(record, column);
      AppendText(record, text);
    }
    if (!pipe.Write(record)) return;
  }
  pipe.Write(std::string(1, kEnd));
}

// In the parent: the child's records read into the grid as they arrive.
class SheetRecords {
 public:
  explicit SheetRecords(SheetGrid& grid) : grid_(grid) {}

  bool ended() const { return ended_; }

  // False when a record is malformed or the grid refuses a cell.
  bool Take(std::string_view bytes) {
    pending_.append(bytes);
    std::size_t at = 0;
    bool taken = true;
    while (taken && at < pending_.size()) taken = TakeRecord(at);
    pending_.erase(0, at);
    return !damaged_;
  }

 private:
  // Reads a 32-bit number at the position; false when it has not arrived.
  bool Number(std::size_t& at, std::uint32_t& value) const {
    if (pending_.size() - at < sizeof value) return false;
    std::memcpy(&value, pending_.data() + at, sizeof value);
    at += sizeof value;
    return true;
  }

  bool Text(std::size_t& at, std::string& text) {
    std::uint32_t length = 0;
    if (!Number(at, length)) return false;
    if (length > 4 * kMaxCellCharacters + 256) {  // no cell (UTF-8), no reason is so long
      damaged_ = true;
      return false;
    }
    if (pending_.size() - at < length) return false;
    text.assign(pending_, at, length);
    at += length;
    return true;
  }

  // Takes the record at the position when it has arrived whole, moving the
  // position behind it; false when it has not (or the output is damaged).
  bool TakeRecord(std::size_t& at) {
    std::size_t next = at + 1;
    std::string text;
    switch (pending_[at]) {
      case kUnreadable:
        if (!Text(next, text)) return false;
        grid_.error = text;
        ended_ = true;
        break;
      case kNoSheet:
        grid_.readable = true;
        ended_ = true;
        break;
      case kEnd:
        grid_.readable = true;
        grid_.found = true;
        ended_ = true;
        break;
      case kCell: {
        std::uint32_t row = 0, column = 0;
        if (!Number(next, row) || !Number(next, column) || !Text(next, text)) return false;
        if (!SetGridCell(grid_, row, column, std::move(text))) {
          damaged_ = true;
          return false;
        }
        break;
      }
      default:
        damaged_ = true;
        return false;
    }
    at = next;
    return !ended_;
  }

  SheetGrid& grid_;
  std::string pending_;
  bool ended_ = false;
  bool damaged_ = false;
};

}  // namespace

SheetGrid ReadXlsSheet(const std::string& path, const std::string& sheetName) {
  SheetGrid grid;
  grid.sheet = sheetName;
  SheetRecords records(grid);
  const ChildEnd end = ReadFromChildProcess(
      [&](ChildPipe& pipe) { WriteSheetRecords(path, sheetName, pipe); },
      [&](std::string_view bytes) { return records.Take(bytes); },
      std::chrono::duration_cast<std::chrono::milliseconds>(kReadTimeLimit));
  if (end == ChildEnd::kCompleted && records.ended()) return grid;
  if (grid.error.empty() || grid.readable) {
    grid.error = end == ChildEnd::kTimedOut
                     ? FormatText("The workbook %s could not be read within %lld seconds",
                                  path.c_str(), static_cast<long long>(kReadTimeLimit.count()))
                 : end == ChildEnd::kNotStarted
                     ? FormatText("The workbook %s could not be read: no process to read it in",
                                  path.c_str())
                     : FormatText("The workbook %s is damaged: the Excel 97-2003 (.xls) reader "
                                  "failed on it",
                                  path.c_str());
  }
  grid.readable = false;
  grid.found = false;
  grid.rows.clear();
  return grid;
}
