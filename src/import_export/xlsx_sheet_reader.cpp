/*
 * Turns one worksheet of a workbook into grid rows by streaming the package's parts through small
 * element handlers. The workbook part pairs sheet names with relationship ids, and the
 * relationships lead from the matching id to the sheet's part. Shared strings are parsed before
 * the sheet, because its cells name them by index. A handler that meets bad input sets its
 * refusal, which ends the parse and reaches the caller as the grid's error.
 */
#include "import_export/xlsx_sheet_reader.h"

#include <charconv>
#include <optional>
#include <vector>

#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "import_export/xlsx_package.h"

namespace {

constexpr const char* kOfficeDocumentType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr std::string_view kSharedStringsType = "/sharedStrings";

bool EndsWith(std::string_view text, std::string_view end) {
  // The size is tested first, or the subtraction would wrap and substr would throw for a text
  // shorter than the ending.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The sheets of the workbook part: name and relationship id, in order.
class WorkbookHandler : public XmlPartHandler {
 public:
  struct Sheet {
    std::string name;
    std::string relationship;
  };
  std::vector<Sheet> sheets;

  void Start(std::string_view name, const char** attributes) override {
    if (name != "sheet") return;
    const char* sheetName = XmlAttribute(attributes, "name");
    const char* id = XmlAttribute(attributes, "id");
    if (sheetName != nullptr && id != nullptr) sheets.push_back({sheetName, id});
  }
  void End(std::string_view) override {}
  void Text(std::string_view) override {}
};

// A cell's text as it is read, piece by piece, within the longest text a
// cell holds.
class BoundedText {
 public:
  const std::string& text() const { return text_; }
  void Clear() {
    text_.clear();
    characters_ = 0;
  }
  std::string Take() {
    characters_ = 0;
    return std::move(text_);
  }
  // False (nothing appended) when the text would grow too long.
  bool Append(std::string_view piece) {
    const std::size_t characters = Utf8Length(piece);
    // Comparing with the room left cannot wrap, since characters_ never passes the limit. With 10
    // characters left, a piece of 10 is taken and one of 11 is refused whole.
    if (characters > kMaxCellCharacters - characters_) return false;
    characters_ += characters;
    text_.append(piece);
    return true;
  }

 private:
  std::string text_;
  std::size_t characters_ = 0;
};

std::string CellTooLong(const SheetGrid& grid, const char* where) {
  return FormatText("The workbook's %s holds a text of more than %zu characters, more than a "
                    "cell of the sheet %s can hold",
                    where, kMaxCellCharacters, grid.sheet.c_str());
}

// The shared-string table: the text of each string item, its runs joined;
// phonetic guides are left out. Its text counts against the sheet's.
class SharedStringsHandler : public XmlPartHandler {
 public:
  explicit SharedStringsHandler(SheetGrid& grid) : grid_(grid) {}

  std::vector<std::string> strings;

  void Start(std::string_view name, const char**) override {
    if (name == "si") {
      if (strings.size() >= kMaxSheetCells) {
        RefuseLargeSheet(grid_, FormatText("more than %zu shared strings", kMaxSheetCells));
        refusal = grid_.error;
        return;
      }
      item_.Clear();
      inItem_ = true;
    } else if (name == "rPh") {
      inPhonetic_ = true;
    } else if (name == "t") {
      // Runs each bring their own text element, so "AB" and "CD" in one item join to "ABCD", while
      // text inside a phonetic guide stays out.
      inText_ = inItem_ && !inPhonetic_;
    }
  }
  void End(std::string_view name) override {
    if (name == "si" && inItem_) {
      // An item without text is stored as an empty string too, since cells find strings by
      // position.
      strings.push_back(item_.Take());
      inItem_ = false;
    }
    if (name == "rPh") inPhonetic_ = false;
    if (name == "t") inText_ = false;
  }
  void Text(std::string_view text) override {
    if (!inText_) return;
    if (!item_.Append(text)) {
      refusal = CellTooLong(grid_, "shared-string table");
    } else if (!HoldGridText(grid_, text.size())) {
      refusal = grid_.error;
    }
  }

 private:
  SheetGrid& grid_;
  BoundedText item_;
  bool inItem_ = false;
  bool inPhonetic_ = false;
  bool inText_ = false;
};

// "BC12" -> row 11, column 54 (from 0). False for anything else.
bool ParseCellReference(std::string_view reference, std::size_t& row, std::size_t& column) {
  std::size_t at = 0;
  std::size_t letters = 0;
  for (; at < reference.size() && reference[at] >= 'A' && reference[at] <= 'Z'; ++at) {
    // Letters are digits of base 26 that run from 1 to 26: B gives 2, then C gives 2 * 26 + 3 =
    // 55, so column 54.
    letters = letters * 26 + static_cast<std::size_t>(reference[at] - 'A' + 1);
    // Tested after each letter, so a long run of letters ends here before the product can
    // overflow.
    if (letters > kMaxSheetColumns) return false;
  }
  std::size_t number = 0;
  // For an unsigned number from_chars takes no sign or space, and it reports missing or
  // overflowing digits; comparing end with the text's end refuses "B2x". The outputs are written
  // only on success.
  const auto [end, status] = std::from_chars(reference.data() + at, reference.data() + reference.size(), number);
  if (letters == 0 || status != std::errc() || end != reference.data() + reference.size() ||
      number == 0 || number > kMaxSheetRows)
    return false;
  row = number - 1;
  column = letters - 1;
  return true;
}

// The cells of a worksheet part. Rows and cells without a reference follow
// the one before them.
class WorksheetHandler : public XmlPartHandler {
 public:
  WorksheetHandler(const std::vector<std::string>& shared, SheetGrid& grid)
      : shared_(shared), grid_(grid) {}

  void Start(std::string_view name, const char** attributes) override {
    if (name == "row") {
      StartRow(attributes);
    } else if (name == "c") {
      StartCell(attributes);
    } else if (inCell_ && name == "v") {
      capture_ = &value_;
    } else if (inCell_ && name == "rPh") {
      inPhonetic_ = true;
    } else if (inCell_ && name == "t" && !inPhonetic_) {
      capture_ = &inline_;
    }
  }

  void End(std::string_view name) override {
    if (name == "v" || name == "t") {
      capture_ = nullptr;
    } else if (name == "rPh") {
      inPhonetic_ = false;
    } else if (name == "c" && inCell_) {
      inCell_ = false;
      const std::string text = CellText();
      // CellText may have refused a bad string index, and then its empty text must not be stored.
      if (refusal.empty() && !SetGridCell(grid_, row_, column_, text)) refusal = grid_.error;
    }
  }

  void Text(std::string_view text) override {
    if (capture_ != nullptr && !capture_->Append(text)) refusal = CellTooLong(grid_, "sheet");
  }

 private:
  void Malformed() {
    refusal = FormatText("The workbook's sheet %s has cells it cannot hold", grid_.sheet.c_str());
  }

  void StartRow(const char** attributes) {
    const char* number = XmlAttribute(attributes, "r");
    // After a row numbered 5, row_ is 4 and a row without a number becomes index 5.
    std::size_t row = row_ + 1;
    if (number != nullptr) {
      // The row's number is read whole: "2x" is no row 2.
      const std::optional<int> whole = WholeNumber(number);
      if (!whole || *whole < 1 || static_cast<std::size_t>(*whole) > kMaxSheetRows) return Malformed();
      row = static_cast<std::size_t>(*whole) - 1;
    } else if (!startedRow_) {
      // row_ is 0 before the first row too, so counting on from it would skip index 0.
      row = 0;
    } else if (row >= kMaxSheetRows) {
      // Rows without a number count on from the one before.
      RefuseLargeSheet(grid_, FormatText("more than %zu rows", kMaxSheetRows));
      refusal = grid_.error;
      return;
    }
    row_ = row;
    startedRow_ = true;
    // The largest value, so that the increment in StartCell wraps to column 0 for a first cell
    // without a reference.
    column_ = static_cast<std::size_t>(-1);
  }

  void StartCell(const char** attributes) {
    const char* reference = XmlAttribute(attributes, "r");
    if (reference != nullptr) {
      // A reference sets the row as well and wins over the row's own number; after "C2", a cell
      // without one becomes D2.
      if (!ParseCellReference(reference, row_, column_)) return Malformed();
    } else if (++column_ >= kMaxSheetColumns) {
      RefuseLargeSheet(grid_, FormatText("more than %zu columns", kMaxSheetColumns));
      refusal = grid_.error;
      return;
    }
    const char* type = XmlAttribute(attributes, "t");
    type_ = type != nullptr ? type : "n";
    // The buffers serve one cell after another; without clearing, an empty cell would show the
    // text of the one before.
    value_.Clear();
    inline_.Clear();
    inCell_ = true;
  }

  std::string CellText() {
    const std::string& value = value_.text();
    if (type_ == "s") {
      // Without a shared-string table shared_ is empty, so any index is refused.
      const std::optional<int> index = WholeNumber(value);
      if (!index || *index < 0 || static_cast<std::size_t>(*index) >= shared_.size()) {
        Malformed();
        return {};
      }
      return shared_[static_cast<std::size_t>(*index)];
    }
    if (type_ == "inlineStr") return inline_.text();
    if (type_ == "b") return value == "1" ? "TRUE" : value == "0" ? "FALSE" : value;
    if (type_ == "n") {
      // A value that does not pass as a finite number falls through and is kept as stored.
      if (const std::optional<double> number = FiniteNumber(value)) return SheetNumberText(*number);
    }
    return value;  // formula strings, errors, dates as stored
  }

  // Borrowed from the SharedStringsHandler, which must outlive this handler.
  const std::vector<std::string>& shared_;
  SheetGrid& grid_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;
  bool startedRow_ = false;
  bool inCell_ = false;
  bool inPhonetic_ = false;
  std::string type_;
  BoundedText value_;
  BoundedText inline_;
  // Points to value_ or inline_ while their element is open; null makes Text ignore what arrives,
  // such as formulas.
  BoundedText* capture_ = nullptr;
};

// The workbook part named by the package's relationships.
std::string WorkbookPart(XlsxPackage& package, std::string& error) {
  PartRelationships root;
  if (!package.Relationships("", root, error)) return {};
  for (const auto& [id, relationship] : root)
    if (relationship.type == kOfficeDocumentType) return relationship.target;
  // The usual place, tried when no relationship has exactly the expected type.
  return "xl/workbook.xml";
}

}  // namespace

// An unknown sheet name is not a read failure: readable is set, found is not raised and no reason
// is written here. A failed parse of the strings or the sheet takes readable back.
SheetGrid ReadXlsxSheet(const std::string& path, const std::string& sheetName) {
  SheetGrid grid;
  grid.sheet = sheetName;
  XlsxPackage package(path);
  if (!package.IsOpen()) {
    grid.error = FormatText("The file %s is not an Excel workbook (.xlsx) or cannot be opened",
                            path.c_str());
    return grid;
  }
  const std::string workbookPart = WorkbookPart(package, grid.error);
  WorkbookHandler workbook;
  PartRelationships relationships;
  if (workbookPart.empty() || !package.Parse(workbookPart, workbook, grid.error) ||
      !package.Relationships(workbookPart, relationships, grid.error))
    return grid;
  grid.readable = true;

  std::string sheetPart;
  for (const WorkbookHandler::Sheet& sheet : workbook.sheets) {
    if (!SameSheetName(sheet.name, sheetName)) continue;
    const auto relationship = relationships.find(sheet.relationship);
    if (relationship != relationships.end()) sheetPart = relationship->second.target;
    // The first sheet with the name decides, even when its relationship is missing.
    break;
  }
  if (sheetPart.empty()) return grid;

  SharedStringsHandler shared(grid);
  for (const auto& [id, relationship] : relationships) {
    if (!EndsWith(relationship.type, kSharedStringsType)) continue;
    if (!package.Parse(relationship.target, shared, grid.error)) {
      grid.readable = false;
      return grid;
    }
  }
  WorksheetHandler sheet(shared.strings, grid);
  if (!package.Parse(sheetPart, sheet, grid.error)) {
    grid.readable = false;
    // Cells stored before the failure are dropped, so no half-read sheet is returned.
    grid.rows.clear();
    return grid;
  }
  grid.found = true;
  return grid;
}
