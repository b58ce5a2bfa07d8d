#pragma once
// The conversions that make the engine's input files in the working directory
// (their names are in engine_work_files.h), the section copies of ".mcd"
// files, and the clean-up of the engine's temporary files.

#include <string>

#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/engine_work_files.h"
#include "dataset/source_data.h"

// Deletes the engine's resource file "veltrix.rc", so that the analysis
// starts from the engine's defaults plus its command lines; writes the data
// set's map as an interval map to the source-format path (with the trait
// values asked for, as the writers take them); runs Linkgen from it to the
// engine path. Returns Linkgen's run (its result is 1 when a map resulted).
EngineRun ConvertMapForEngine(const EngineDrivers& drivers, const CSourceData& data,
                              TraitValues values, const std::string& source_path,
                              const std::string& engine_path);

// Writes the data set's cross part (individuals, genotypes, the traits in
// memory, other traits, names with their "+" marks) to the source-format
// path, with raw or working trait values, and runs Popugen from it to the
// engine path. Returns Popugen's run.
EngineRun ConvertCrossForEngine(const EngineDrivers& drivers, const CSourceData& data,
                                TraitValues values, const std::string& source_path,
                                const std::string& engine_path);

// The map of a ".mcd" file on disk in the engine's format: its map section
// copied to "temp.00m", then Linkgen to the output path.
EngineRun ExportMapForEngine(const EngineDrivers& drivers, const std::string& mcd_path,
                             const std::string& output_path);
// The cross data of a ".mcd" file on disk in the engine's format: its cross
// section copied to "temp.00c", then Popugen to the output path.
EngineRun ExportCrossForEngine(const EngineDrivers& drivers, const std::string& mcd_path,
                               const std::string& output_path);

// Copies the head of a ".mcd" file with its map section: every line up to
// and including the first line "-stop" (or to the end of the source). A
// target that cannot be written throws FileError.
void CopyMapSection(const std::string& source_path, const std::string& target_path);
// Copies the cross section of a ".mcd" file: "#bycross" and the lines behind
// it up to and including the first line "-end" or "-quit" (or to the end of
// the source). A source without a line "#bycross" leaves the target empty.
// Lines are written with a line feed each; a target that cannot be created
// throws FileError.
void CopyCrossSection(const std::string& source_path, const std::string& target_path);

// Deletes the engine's temporary files from the current directory (the
// permutation, cofactor, input, progress and resource files, and the
// single-marker reports "single-t1.txt" ... up to the first that cannot be
// deleted), and the peak reports "peaks1.txt" ... (up to the first that
// cannot be deleted) from the folder of the given result file, or from the
// current directory when none is given. Failures are ignored.
void DeleteEngineTempFiles(const std::string& result_path = {});
