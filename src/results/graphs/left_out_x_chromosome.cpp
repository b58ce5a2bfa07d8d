/*
 * Decides whether a chromosome is the X that the scans skipped, and writes a centred note into its
 * empty panel. The drawing function does not repeat the test, so callers ask LeftOutXChromosome
 * first. The note is tried in a long and then a short wording, each wrapped greedily to the box
 * with the canvas's current font.
 */
#include "results/graphs/left_out_x_chromosome.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dataset/x_chromosome_cross.h"
#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "platform/ui/canvas.h"
#include "results/mapping_result.h"

namespace ui = platform::ui;

namespace {

// The note's words broken into lines no wider than `width` with the
// canvas's font; none when a word alone is wider.
std::vector<std::string> WrappedLines(ui::Canvas& canvas, const std::string& note, int width) {
  std::vector<std::string> lines;
  for (const std::string_view word : SplitWords(note)) {
    // One word too wide rejects the whole wording, and the empty list tells the caller to try the
    // next one.
    if (canvas.TextExtent(std::string(word)).cx > width) return {};
    const std::string longer = lines.empty() ? "" : lines.back() + " " + std::string(word);
    if (!lines.empty() && canvas.TextExtent(longer).cx <= width) {
      lines.back() = longer;
    } else {
      lines.emplace_back(word);
    }
  }
  return lines;
}

}  // namespace

bool LeftOutXChromosome(const CMappingResult& result, int chromosome) {
  // m_xchrom counts from 1, the argument from 0. The bounds are tested first because m_points is
  // indexed below.
  if (chromosome < 0 || chromosome >= result.m_cnum || chromosome + 1 != result.m_xchrom ||
      XCrossWordProblem(result.m_xcross).empty()) {
    return false;
  }
  const auto& traits = result.m_points[chromosome];
  // Also true when the chromosome has no trait lists.
  return std::all_of(traits.begin(), traits.end(),
                     [](const auto& points) { return points.empty(); });
}

void DrawLeftOutXChromosomeNote(ui::Canvas& canvas, const CMappingResult& result, int chromosome,
                                ui::Rect box) {
  const std::string notes[] = {
      FormatText("The X chromosome, chromosome %d (%s), is left out: it has no cross to be "
                 "scanned with.",
                 chromosome + 1, result.m_chrnames[chromosome].c_str()),
      "X left out"};
  for (const std::string& note : notes) {
    const std::vector<std::string> lines = WrappedLines(canvas, note, box.Width());
    int height = 0;
    for (const std::string& line : lines) height += canvas.TextExtent(line).cy;
    // Falls through to the shorter wording; after the last one nothing is drawn.
    if (lines.empty() || height > box.Height()) continue;
    // Two lines of 15 in a box 100 high start 35 below its top.
    int y = box.top + (box.Height() - height) / 2;
    for (const std::string& line : lines) {
      const ui::Size size = canvas.TextExtent(line);
      canvas.TextOut(box.left + (box.Width() - size.cx) / 2, y, line);
      y += size.cy;
    }
    return;
  }
}
