#pragma once
// The headless analysis chain: a source file read as the document reads it,
// the data set converted for the engine as every analysis starts (the map
// through Linkgen into "tmp.00m", the cross part through Popugen into
// "tmp.00c") and the basic statistics of Tallyer. Interval mapping
// (mapping_runs.h) and the workbench's runs build on the same steps.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dataset/source_data.h"

class EngineDrivers;

// A source file as the document's open operation reads it: the header
// check, a data set made with the header's counts, then the reader.
struct SourceFile {
  std::unique_ptr<CSourceData> data;  // none when the file or its header could not be read
  int result = 0;                     // 1 when the reader read the data set
  std::string error;                  // why it could not be read
  std::string warnings;               // the reader's warnings
};

// Reads the ".mcd" file; the values of a data set of more than 320 traits go
// to the trait file.
SourceFile ReadSourceFile(const std::string& path, std::ostream& traitFile);

// One engine module run of the chain.
struct ChainStep {
  std::string module;
  int result = 0;           // the entry's result, or the exit code of an early end
  bool endedEarly = false;  // an engine error ended the run (its log tells why)
};

struct ChainResult {
  bool ok = false;
  std::string message;  // why the chain stopped
  std::vector<ChainStep> steps;
};

// In the current directory (the working directory): converts the data set
// into "tmp.00m" and "tmp.00c" through "temp.00m" and "temp.00c" and has
// Tallyer write the basic statistics to the report. Stops at the first step
// that fails: a file that cannot be written, a module that is refused or
// ends early, or a map that Linkgen cannot convert.
ChainResult RunBasicStatisticsChain(const EngineDrivers& drivers, const CSourceData& data,
                                    const std::string& reportPath);

// The report name of a source file's basic statistics: its name without
// folder, cut before its first ".", followed by "-tallyer.txt".
std::string BasicStatisticsReportName(const std::string& sourcePath);
