/*
 * Draws a mapping result into PNG files, one for each trait and one page for all of them.
 * ResultPicturePaths fixes the names and their order, and WriteResultPictures hands each index of
 * that list to the worker threads. Every task builds its own graph object and file canvas, while
 * the result itself is shared. Whether a file was finished comes back in one slot per path, from
 * which the written files and the first failure are gathered.
 */
#include "results/graphs/result_pictures.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "foundation/format_text.h"
#include "foundation/parallel_for.h"
#include "platform/cairo/file_canvas.h"
#include "results/graphs/one_page_graph.h"
#include "results/graphs/result_graph_display.h"

namespace {

// The pictures' size in pixels.
constexpr platform::ui::Size kPictureSize{1400, 1000};

// Cuts the extension only when the last dot follows the last slash: "DIR/NAME.qrt" gives
// "DIR/NAME", while "DIR.x/NAME" stays whole.
std::string Stem(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash)
             ? path.substr(0, dot)
             : path;
}

// The title stands above the profile plot, clear of the curves.
constexpr int kTitleRowsAbovePlot = -3;

}  // namespace

// `trait` must be a valid index, since it is used on m_traitsel unchecked. The selection is made
// before RecomputeScales, so that the scales are worked out with only this trait chosen.
void PaintTraitPicture(const std::shared_ptr<CMappingResult>& result, const std::string& result_path,
                       const std::string& analysis, int trait, platform::ui::Canvas& canvas,
                       platform::ui::Size size) {
  ResultGraphDisplay display;
  display.m_result = result;
  display.m_path = result_path;
  display.m_mtraits = result->m_mtraits;
  display.InitDisplayState();
  display.ToggleAllChromosomes();
  std::fill(display.m_traitsel.begin(), display.m_traitsel.end(), 0);
  display.m_traitsel[trait] = 1;
  display.RecomputeScales();
  display.m_chromnames = 1;
  display.m_labelbyname = true;
  display.ApplyChromosomeNameMargins();
  if (trait < static_cast<int>(result->m_traitnames.size()))
    display.m_title = result->m_traitnames[trait] + " - " + analysis;
  display.m_titley = kTitleRowsAbovePlot;
  // Sends Paint down its printing branch: margins on all sides, smaller type and no toolbar strip
  // or background fill.
  display.m_printing = 1;
  display.Paint(canvas, {0, 0, size.cx, size.cy});
}

namespace {

bool DrawTraitGraph(const std::shared_ptr<CMappingResult>& result, const std::string& result_path,
                    const std::string& analysis, int trait, const std::string& png) {
  platform::cairo::FileCanvas canvas(png, kPictureSize, platform::cairo::FileFormat::kPng);
  PaintTraitPicture(result, result_path, analysis, trait, canvas, kPictureSize);
  return canvas.Finish();
}

bool DrawOnePage(const CMappingResult& result, const std::string& png) {
  OnePageGraph page;
  page.m_result = &result;
  page.m_traitsel.assign(std::max(0, result.m_tnum), 1);
  for (int k = 1; k <= result.m_cnum; ++k) page.m_chromslot.push_back(k);
  // Enough panels for every chromosome, up to five by five.
  const int count = std::max(1, result.m_cnum);
  // The columns are the square root rounded up, and the rows follow: 7 chromosomes give 3 by 3.
  // With 30, both are held at 5, which makes 25 panels.
  page.m_cols = std::clamp(static_cast<int>(std::ceil(std::sqrt(count))), 1, 5);
  page.m_rows = std::clamp((count + page.m_cols - 1) / page.m_cols, 1, 5);
  page.m_colour = result.m_tnum > 1 ? 1 : 0;
  page.m_showthresh = 1;
  platform::cairo::FileCanvas canvas(png, kPictureSize, platform::cairo::FileFormat::kPng);
  page.Paint(canvas, {0, 0, kPictureSize.cx, kPictureSize.cy});
  return canvas.Finish();
}

}  // namespace

// The page comes last, so index i of a trait's path is also its 0-based trait number;
// WriteResultPictures relies on this.
std::vector<std::string> ResultPicturePaths(const std::string& result_path, int traits) {
  std::vector<std::string> paths;
  const std::string stem = Stem(result_path);
  for (int t = 1; t <= traits; ++t) paths.push_back(FormatText("%s-trait%d.png", stem.c_str(), t));
  paths.push_back(stem + "-page.png");
  return paths;
}

ResultPictures WriteResultPictures(const std::shared_ptr<CMappingResult>& result,
                                   const std::string& result_path, const std::string& analysis) {
  // The pictures are independent files, drawn side by side on the worker
  // threads; after a file that cannot be written no further one starts.
  const std::vector<std::string> paths = ResultPicturePaths(result_path, result->m_tnum);
  const int count = static_cast<int>(paths.size());
  // One char per file, because the threads write their slots at the same time; a vector<bool>
  // packs its bits together and would make those writes a data race.
  std::vector<char> drawn(paths.size(), 0);
  std::atomic<bool> failed{false};
  ParallelFor(count, WorkerThreadCount(), [&](int, int i) {
    const bool page = i + 1 == count;
    drawn[i] = page ? DrawOnePage(*result, paths[i])
                    : DrawTraitGraph(result, result_path, analysis, i, paths[i]);
    if (!drawn[i]) failed = true;
  }, &failed);
  ResultPictures pictures;
  // Goes by path order, whichever order the threads finished in.
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (drawn[i]) {
      pictures.written.push_back(paths[i]);
    } else if (pictures.error.empty()) {
      pictures.error = paths[i];
    }
  }
  return pictures;
}
