#include "import_export/mapmaker_conversion.h"

#include "analyses/scan/engine_drivers.h"
#include "foundation/text_scan.h"
#include "import_export/import_layouts.h"

namespace {

// The route's message for a module that made nothing: its words, what the
// engine said about the input, and the layout expected.
std::string ModuleFailure(const char* message, const EngineRun& run) {
  const std::string said = TrimWhitespace(run.message);
  return std::string(message) + " " + (said.empty() ? std::string() : said + " ") + kMapMakerLayoutHint;
}

}  // namespace

ImportOutcome ConvertMapMakerFiles(const EngineDrivers& drivers, const std::string& map_path,
                                   const std::string& cross_path) {
  const EngineRun map = drivers.RunLinkgen(map_path, kMapMakerMapOutput);
  if (!map.RanToEnd() || map.code == 0)
    return ImportOutcome::Failed(ModuleFailure("Wrong map file format!", map));
  const EngineRun cross = drivers.RunPopugen(cross_path, kMapMakerCrossOutput);
  if (!cross.RanToEnd() || cross.code == 0)
    return ImportOutcome::Failed(ModuleFailure("Wrong cross file format!", cross));
  return ImportOutcome::Done(TrimWhitespace(map.notes + " " + cross.notes));
}
