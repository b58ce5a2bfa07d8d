#pragma once
// The engine's temporary files in the working directory and the conversions
// that make them.
//
// Before every analysis the windows convert the current data set for the
// engine, map first: the map is written in the source-data format to
// "temp.00m" and Linkgen turns it into the engine's map "tmp.00m"; the cross
// part goes to "temp.00c" and Popugen makes the engine's cross data
// "tmp.00c". The modules then talk through files of fixed names: Stepscan's
// cofactor table "tmp.00r", the progress files "Iscan.t~t", "Swq.t~t" and
// "MIscan.t~t", the permutation files "veltrix.z3e" and "veltrix.z3c", the
// resource file "veltrix.rc", and so on. All names are relative to the
// process's current directory; every run overwrites them.

#include <string>

class CSourceData;
class EngineDrivers;

// Fixed names of the engine inputs.
inline constexpr const char* kSourceFormatMap = "temp.00m";
inline constexpr const char* kSourceFormatCross = "temp.00c";
inline constexpr const char* kEngineMapFile = "tmp.00m";
inline constexpr const char* kEngineCrossFile = "tmp.00c";

// Deletes the file; false when it is missing or cannot be deleted (nothing
// is reported).
bool DeleteQuietly(const std::string& path);

// Deletes the engine's resource file "veltrix.rc", so that the analysis
// starts from the engine's defaults plus its command lines; writes the data
// set's map as an interval map to the source-format path (flag 0 raw trait
// values, 1 working values, as the writers take it); runs Linkgen from it to
// the engine path. Returns Linkgen's result (1 when a map resulted).
int ConvertMapForEngine(const EngineDrivers& drivers, const CSourceData& data, int flag,
                        const std::string& source_path, const std::string& engine_path);

// Writes the data set's cross part (individuals, genotypes, the traits in
// memory, other traits, names with their "+" marks) to the source-format
// path, with raw (flag 0) or working (flag 1) trait values, and runs Popugen
// from it to the engine path. Returns Popugen's result.
int ConvertCrossForEngine(const EngineDrivers& drivers, const CSourceData& data, int flag,
                          const std::string& source_path, const std::string& engine_path);

// The map of a ".mcd" file on disk in the engine's format: its map section
// copied to "temp.00m", then Linkgen to the output path.
int ExportMapForEngine(const EngineDrivers& drivers, const std::string& mcd_path,
                       const std::string& output_path);
// The cross data of a ".mcd" file on disk in the engine's format: its cross
// section copied to "temp.00c", then Popugen to the output path.
int ExportCrossForEngine(const EngineDrivers& drivers, const std::string& mcd_path,
                         const std::string& output_path);

// Copies the head of a ".mcd" file with its map section: every line up to
// and including the first line "-stop" (or to the end of the source).
void CopyMapSection(const std::string& source_path, const std::string& target_path);
// Copies the cross section of a ".mcd" file: "#bycross" and the lines behind
// it up to and including the first line "-end" or "-quit" (or to the end of
// the source). A source without a line "#bycross" leaves the target empty.
// Lines are written with a line feed each; a target that cannot be created
// is reported in a message box.
void CopyCrossSection(const std::string& source_path, const std::string& target_path);

// Deletes the engine's temporary files from the current directory (the
// permutation, cofactor, input, progress and resource files, and the
// single-marker reports "single-t1.txt" ... up to the first that cannot be
// deleted), and the peak reports "peaks1.txt" ... (up to the first that
// cannot be deleted) from the folder of the given result file, or from the
// current directory when none is given. Failures are ignored.
void DeleteEngineTempFiles(const std::string& result_path = {});
