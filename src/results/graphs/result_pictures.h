#pragma once
// Pictures of a mapping result in files, drawn without a display by the
// graph code: the result graph of each trait over every chromosome, with the
// chromosomes' names and a title naming the trait and the analysis (the
// window's defaults otherwise, on the layout of a printed page), and the
// one-page graph of all traits, one panel per chromosome.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "results/mapping_result.h"

// The picture files of a result file "DIR/NAME.qrt": "DIR/NAME-trait<t>.png"
// for each trait t and "DIR/NAME-page.png".
std::vector<std::string> ResultPicturePaths(const std::string& result_path, int traits);

struct ResultPictures {
  std::vector<std::string> written;  // the files written, in the order above
  std::string error;                 // the first file that could not be written
};

// Paints the picture of one trait (0-based) on a canvas of that size.
void PaintTraitPicture(const std::shared_ptr<CMappingResult>& result, const std::string& result_path,
                       const std::string& analysis, int trait, platform::ui::Canvas& canvas,
                       platform::ui::Size size);

// Draws the pictures of the result read from `result_path` beside it, side
// by side on the worker threads (WorkerThreadCount);
// `analysis` names the analysis that made it ("Interval mapping").
ResultPictures WriteResultPictures(const std::shared_ptr<CMappingResult>& result,
                                   const std::string& result_path, const std::string& analysis);
