#pragma once
// The headless analysis chain: a source file read as the document reads it,
// the data set converted for the engine as every analysis starts (the map
// through Linkgen into "tmp.00m", the cross part through Popugen into
// "tmp.00c") and the basic statistics of Tallyer; then interval mapping and
// composite interval mapping of every trait through the engine drivers (the
// traits of a data set of more than 320 paged in blocks from its trait file;
// interval mapping of half-sib data with the interval mapping window's
// half-sib run), each result read back with its peak reports. The
// workbench's runs build on the same steps.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/mapping_runs.h"
#include "dataset/source_data.h"
#include "results/mapping_result.h"

// A source file as the document's open operation reads it: the header
// check, a data set made with the header's counts, then the reader; the data
// set's records are sized as the file fills them (RecordArrays::kRecordsRead).
struct SourceFile {
  std::unique_ptr<CSourceData> data;  // none when the file or its header could not be read
  int result = 0;                     // 1 when the reader read the data set
  std::string error;                  // why it could not be read
  std::string warnings;               // the reader's warnings
};

// Reads the ".mcd" file in its own folder (the files it names resolve
// against it, whatever the current directory); the values of a data set of
// more than 320 traits go to the trait file.
SourceFile ReadSourceFile(const std::string& path, std::ostream& traitFile);

// Why each trait of the data set cannot be mapped (entry t for trait t + 1,
// every trait of a data set of more than 320 traits with the values it read),
// or the empty text for a trait that can: a data set of fewer than two
// individuals, without markers or without a scored genotype maps no trait; a
// trait with fewer than two values, whose values are all equal (without
// variance) or so large that their variance is infinite, is not mapped.
std::vector<std::string> TraitMappingObstacles(const CSourceData& data);
// The data set's obstacle alone (the empty text when it has none), and a
// trait record's own (values), which counts only where the data set has
// none.
std::string DataSetMappingObstacle(const CSourceData& data);
std::string TraitValuesObstacle(const CSourceData& data, int t);
// For the working windows: "Trait <t + 1> (<name>) cannot be mapped:
// <obstacle>.\n" for each trait t (0-based, of every trait) from first to
// last that cannot be mapped (TraitMappingObstacles); empty when all can.
std::string UnmappableTraitLines(const CSourceData& data, int first, int last);

// One engine module run of the chain.
struct ChainStep {
  std::string module;
  EngineRun run;
};

struct ChainResult {
  bool ok = false;
  std::string message;  // why the chain stopped
  std::vector<ChainStep> steps;
};

// In the current directory (the working directory): converts the data set
// into "tmp.00m" and "tmp.00c" through "temp.00m" and "temp.00c" and has
// Tallyer write the basic statistics to the report (under the report's
// temporary name, which becomes its name when Tallyer has ended well). Stops at the first step
// that fails: a file that cannot be written, a module that is refused or
// ends early, or a map that Linkgen cannot convert.
ChainResult RunBasicStatisticsChain(const EngineDrivers& drivers, const CSourceData& data,
                                    const std::string& reportPath);

// One mapping analysis of the chain, run after the conversions: the result
// file's head (title lines and information block, threshold 11.5 for every
// trait), the method's runs for every trait, then the file read back as the
// workbench reads it, which writes its peak reports ("peaks1.txt" ...)
// beside it. The runs are the engine's, but for interval mapping of half-sib
// data (MapsWithHalfSibModel): that is the interval mapping window's
// half-sib run (RunHalfSibImTraits) over every trait and chromosome at the
// settings' walk, which writes the window's result and appends the copy of
// its profiles to "<result>.csv" (from "<temporary name>.csv", when the scan
// has ended well); a half-sib data set read without its probability grid
// (MissingHalfSibGridMessage, which says to run the chain again: no
// "-ProbFile" line, a line that names no file, a file that is empty, could
// not be opened or is no regular file, a grid whose line 1 does not number
// each point with its chromosome, more than 320 traits) is refused, and so is a map on
// which no chromosome has a position to scan (NoScanPositionMessage), before
// anything is written. A data set of more than 320 traits is mapped block by block from
// its trait file (m_traitFile, which the caller sets), as the windows map it:
// the information block then follows the data blocks, and the data set's
// trait records hold the first block again at the end. The result is written under its temporary name
// (PartialFileName) and takes its name when every engine run has ended well;
// the temporary file is removed when one has not. The scans' progress files
// ("Iscan.t~t", "Swq.t~t") and the names file of a paged run ("123.t~t") are
// removed.
struct MappingChainResult {
  bool ok = false;
  std::string message;                     // why the analysis failed
  std::unique_ptr<CMappingResult> result;  // the result read back
};
MappingChainResult RunMappingChain(const EngineDrivers& drivers, CSourceData& data,
                                   MappingMethod method, const std::string& resultPath,
                                   const MappingSettings& settings = {});

// The windows' default result name of a source file: its name without
// folder, cut before its first ".", without blanks, followed by "-I.qrt"
// (interval mapping) or "-C.qrt" (composite interval mapping).
std::string MappingResultName(const std::string& sourcePath, MappingMethod method);

// The report name of a source file's basic statistics: its name without
// folder, cut before its first ".", followed by "-tallyer.txt".
std::string BasicStatisticsReportName(const std::string& sourcePath);
