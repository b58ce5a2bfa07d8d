#include "import_export/mapmaker_conversion.h"

#include "analyses/scan/engine_drivers.h"
#include "import_export/import_layouts.h"

ImportOutcome ConvertMapMakerFiles(const EngineDrivers& drivers, const std::string& map_path,
                                   const std::string& cross_path) {
  const EngineRun map = drivers.RunLinkgen(map_path, kMapMakerMapOutput);
  if (!map.RanToEnd() || map.code == 0)
    return ImportOutcome::Failed(std::string("Wrong map file format! ") + kMapMakerLayoutHint);
  const EngineRun cross = drivers.RunPopugen(cross_path, kMapMakerCrossOutput);
  if (!cross.RanToEnd() || cross.code == 0)
    return ImportOutcome::Failed(std::string("Wrong cross file format! ") + kMapMakerLayoutHint);
  return ImportOutcome::Done();
}
