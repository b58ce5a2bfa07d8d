#pragma once
// The fixed names of the files through which the windows and the engine
// modules talk, and their quiet deletion.
//
// Before every analysis the windows convert the current data set for the
// engine, map first: the map is written in the source-data format to
// "temp.00m" and Linkgen turns it into the engine's map "tmp.00m"; the cross
// part goes to "temp.00c" and Popugen makes the engine's cross data
// "tmp.00c". The modules then talk through files of fixed names: Stepscan's
// cofactor table "tmp.00r", the progress files "Iscan.t~t", "Swq.t~t" and
// "MIscan.t~t", the permutation files "veltrix.z3e" and "veltrix.z3c", the
// resource file "veltrix.rc", and so on. All names are relative to the
// process's current directory (the document's working directory); every run
// overwrites them.

#include <string>

// The engine inputs.
inline constexpr const char* kSourceFormatMap = "temp.00m";
inline constexpr const char* kSourceFormatCross = "temp.00c";
inline constexpr const char* kEngineMapFile = "tmp.00m";
inline constexpr const char* kEngineCrossFile = "tmp.00c";

// The cofactor table of composite interval mapping, written by Stepscan.
inline constexpr const char* kCofactorFile = "tmp.00r";

// The progress texts of the running module, which the windows show.
inline constexpr const char* kIntscanProgressFile = "Iscan.t~t";
inline constexpr const char* kStepscanProgressFile = "Swq.t~t";
inline constexpr const char* kJointscanProgressFile = "MIscan.t~t";

// Intscan's permutation test: the replicate maxima, the table from which a
// run that finds it goes on, and the log of the permuted scans.
inline constexpr const char* kPermutationMaximaFile = "veltrix.z3e";
inline constexpr const char* kPermutationTableFile = "veltrix.z3c";
inline constexpr const char* kPermutedScansFile = "LRvals.txt";

// Deletes the file; false when it is missing or cannot be deleted (nothing
// is reported).
bool DeleteQuietly(const std::string& path);

// The text of a file that an engine module writes, as ReadTextFile reads
// it (tabs as blanks); the empty text when the module left none.
std::string ReadEngineOutput(const std::string& path);
