#pragma once
// A cross file imported without a map: Orderer estimates the marker order and
// the linkage map in process, markers that the map puts at the place of the
// next one are commented out, and the estimated map and cross data become
// the new source file.
//
// Every file involved is named relative to the current directory: "tmp.inp"
// (the cross text handed to Orderer), "veltrix.cro" (its data output),
// name + ".map" (its map output), "veltrix.e1m" and "veltrix.e1c" (the
// estimated map and the cross data it kept). They are left in place.

#include <cstdint>
#include <string>
#include <vector>

#include "import_export/import_outcome.h"

class EngineDrivers;

inline constexpr const char* kOrdererInputFile = "tmp.inp";
inline constexpr const char* kOrdererDataOutput = "veltrix.cro";
inline constexpr const char* kEstimatedMapFile = "veltrix.e1m";
inline constexpr const char* kEstimatedCrossFile = "veltrix.e1c";

// The parameters of a map estimation, as the parameter dialog sets them.
struct OrdererSettings {
  std::int32_t seed = 1038932410;
  std::string method = "10";  // linkage map method, "10" to "13"
  double segregation_test_size = 0.01;
  double linkage_test_size = 0.35;
  std::string map_function = "Haldane";  // or "Kosambi"
  std::string objective = "SAL";         // "SAL", "SAR" or empty
};

// Orderer's 25 arguments: "Orderer -i tmp.inp -o veltrix.cro -m '' -l
// <name>.map -s <seed> -M <method> -S <%4.2f> -L <%4.2f> -r 0 -f <1 Haldane,
// else 2> -p 0.0 -O <0 SAL, else 1>" (the map input empty: no map).
std::vector<std::string> OrdererArguments(const std::string& name, const OrdererSettings& settings);

// Writes the cross text (the text of the user's file at cross_path, anchor
// tags aside, line for line) and a line break to "tmp.inp" and runs Orderer
// on it. Fails with "Veltrixpad cannot create the file <tmp.inp>. ", with
// the engine's message when Orderer refused its input (naming cross_path in
// place of "tmp.inp": the lines are the user's), or, when Orderer makes no
// map without a word, "Veltrixpad cannot recognize the INP file's format. ".
ImportOutcome RunMapEstimation(const EngineDrivers& drivers, const std::string& cross_text,
                               const std::string& cross_path, const std::string& name,
                               const OrdererSettings& settings);

// The import behind the parameter dialog: the cross text (read from
// cross_path, with the dialog's anchor tags) must hold "-SampleSize" ("Not a
// valid cross information file.  " otherwise); the map is estimated
// (RunMapEstimation), its co-located markers removed
// (RemoveColocatedMarkers), and the joined map and cross text with a line
// break written to the target ("Veltrixpad cannot create the file <target>. "
// when it cannot be).
ImportOutcome ImportInpEstimatingMap(const EngineDrivers& drivers, const std::string& cross_text,
                                     const std::string& cross_path, const std::string& name,
                                     const OrdererSettings& settings,
                                     const std::string& target_path);
