#pragma once
// MapMaker map and raw files translated by the engine's own modules into a
// Linkgen map and a Popugen cross text, which ConvertSuiteFilesToSource then
// makes into source data.

#include <string>

#include "import_export/import_outcome.h"
#include "import_export/suite_file_conversion.h"

class EngineDrivers;

// The translations land in the current directory under these names.
inline constexpr const char* kMapMakerMapOutput = "te6mp.map";
inline constexpr const char* kMapMakerCrossOutput = "te6mp.cro";

// Runs Linkgen on the map file into "te6mp.map", then Popugen on the raw file
// into "te6mp.cro", in process. Fails with "Wrong map file format! " when
// Linkgen makes no map, with "Wrong cross file format! " when Popugen fails,
// each followed by what the module said about its input (a marker named
// twice, a recombination fraction that is no fraction) and the layout
// expected (kMapMakerLayoutHint); the second module does not run after the
// first failed. A maps file whose chromosome lines leave a marker of its
// order list out of the map (Linkgen notes it) fails with "Wrong map file
// format! " and that note: the raw file's row of it would be lost. A raw
// file whose data type the engine does not know (it would read it as a
// backcross and write the cross "1") fails before Popugen runs, naming the
// type and its line. The warning of a conversion that succeeded says what
// Popugen changed in its input (trait values that are not numbers, taken as
// missing).
ImportOutcome ConvertMapMakerFiles(const EngineDrivers& drivers, const std::string& map_path,
                                   const std::string& cross_path);

// The user's MapMaker file (maps or raw) as the messages of the conversion
// of the engine's translations name it (ConvertSuiteFilesToSource): by its
// path, and a chromosome, marker or trait by the line of the file's first
// word "*<name>" (compared without letter case, as the engine matches
// names), so that no message names a line of "te6mp.map" or "te6mp.cro".
SuiteTextSource MapMakerTextSource(const std::string& path);
