/*
 * Splits a text into its non-empty lines, lets the user choose a printer and a page range, and
 * draws the chosen pages one by one. Each page is computed from its number alone, so a range can
 * start anywhere without laying out the pages before it. The page count is fixed before the dialog
 * opens, because the dialog needs it as its limit.
 */
#include "app/shell/text_printing.h"

#include <algorithm>
#include <vector>

#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"
#include "platform/message_box.h"
#include "platform/ui/printing.h"
#include "platform/ui/resources.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

namespace {

// Lines are drawn from this left margin; page numbers end at 8 inches.
constexpr int kLeftTwips = 16;
constexpr int kPageNumberRightTwips = 8 * ui::kTwipsPerInch;

// GetNextLine moves the position forward on each call, and the first empty result ends the list.
std::vector<std::string> NonEmptyLines(const std::string& text) {
  std::vector<std::string> lines;
  int position = 0;
  for (std::string line = GetNextLine(position, text); !line.empty();
       line = GetNextLine(position, text))
    lines.push_back(std::move(line));
  return lines;
}

ui::Font PrintFont(int file_type) {
  ui::Font font;
  font.face = "Courier New";
  font.weight = ui::kWeightLight;
  font.height = file_type == kOtherFileKind ? 100 : 150;
  return font;
}

void PrintPage(ui::Canvas& page, const std::vector<std::string>& lines, int number,
               const ui::Font& font) {
  // The map mode comes before the font and its measurement, so line_height is in the units that
  // TextOut uses.
  page.SetMapMode(ui::MapMode::kTwips);
  page.SelectFont(font);
  const int line_height = page.TextExtent("X").cy;
  const int first = (number - 1) * kPrintedLinesPerPage;
  const int end = std::min(number * kPrintedLinesPerPage, static_cast<int>(lines.size()));
  for (int k = 0; first + k < end; ++k)
    page.TextOut(kLeftTwips, -(k + 1) * line_height, lines[first + k]);
  // Subtracting the label's width aligns its right edge; y 0 is free because the first text line
  // starts one line height lower.
  const std::string label = FormatText("- %d -", number);
  page.TextOut(kPageNumberRightTwips - page.TextExtent(label).cx, 0, label);
}

}  // namespace

void PrintText(const std::string& text, int file_type) {
  const std::vector<std::string> lines = NonEmptyLines(text);
  const int count = static_cast<int>(lines.size());
  // Rounds up: 66 lines make 1 page, 67 make 2, and no lines make 0, which returns before any
  // dialog appears.
  const int pages = (count + kPrintedLinesPerPage - 1) / kPrintedLinesPerPage;
  if (pages == 0) return;
  ui::PrintDialogRequest request;
  request.min_page = 1;
  request.max_page = pages;
  request.from_page = 1;
  request.to_page = pages;
  request.allow_page_numbers = true;
  request.allow_selection = false;
  std::optional<ui::PrintSetup> setup = ui::ChoosePrinter(request);
  if (!setup) return;
  int first = 1;
  int last = pages;
  if (!setup->all_pages) {
    // Keeps a typed range inside the document: 0 to 9 of 3 pages becomes 1 to 3.
    first = std::max(setup->from_page, 1);
    last = std::min(setup->to_page, pages);
  }
  ui::PrintJob job(*setup, ui::AppResources().String(resources::kAppTitle));
  const ui::Font font = PrintFont(file_type);
  for (int number = first; number <= last; ++number) PrintPage(job.StartPage(), lines, number, font);
  if (!job.EndDocument()) platform::MessageBox(job.Failure());
}
