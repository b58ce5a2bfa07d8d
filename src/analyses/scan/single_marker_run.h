#pragma once
// Single marker analysis, as the single marker window's worker runs it on
// the engine drivers, and the texts the window shows from its reports.
//
// The run converts the data set for the engine, has Tallyer write the basic
// statistics into the data summary ("<source path>-dataSum.txt", closed by
// "\n#end#\n") and Slopescan fit, for each trait, the simple regression of
// the trait on each marker into the single-marker report ("<source
// path>-singleAna.txt": a fixed head, then each trait's section closed by
// "#EndTrait <t>" and an empty line). Other traits whose names carry "+"
// enter Slopescan's model as factors. A data set of more than 320 traits is
// paged through the engine's cross data in blocks (trait_blocks.h); its data
// summary holds the first block's traits.

#include <string>

#include "analyses/scan/scan_run_control.h"

class CSourceData;
class EngineDrivers;

// The head of the single-marker report: what the regression tests.
extern const char* const kSingleMarkerReportHead;

// The report files of a source file: its full path followed by
// "-dataSum.txt" and by "-singleAna.txt".
std::string DataSummaryPath(const std::string& source_path);
std::string SingleMarkerReportPath(const std::string& source_path);

// The run (see above); reports its stage to the window as "map...",
// "cro...", "sta..." and "T-<t>".
void RunSingleMarkerAnalysis(const EngineDrivers& drivers, CSourceData& data,
                             const std::string& source_path, const std::string& trait_file,
                             const ScanRunControl& control);

// The text shown when the report has fewer trait sections than asked for.
inline constexpr const char* kWrongTraitNumber = "Wrong trait number!!!";

// The regression table of trait index i (0-based) from the report's text:
// the report's head and the trait's section, each line ended by "\r\n", the
// rules longer by 20 dashes, and a column "R2" holding each marker's R2 of
// the trait from the data set (ComputeMarkerTestsWithCovariates): "\t%.4f\n",
// or "\t\t%.4f\n" for a row without a significance mark when other traits
// are covariates (`covariates` > 0).
std::string ShowSingleMarkerTrait(const std::string& report, const CSourceData& data, int i,
                                  int covariates);
// The same from the report file of a data set of more than 320 traits,
// without the R2 column.
std::string ShowSingleMarkerTraitFromFile(const std::string& report_path, int i);

// The statistical summary of trait index i (0-based) of T traits from the
// data summary's text: the trait's section followed by the summary of
// missing data.
std::string ExtractTraitSummary(const std::string& summary, int i, int trait_count);
// The same from the data summary file of a data set of more than 320 traits
// (lines trimmed, up to the line "#end#").
std::string ExtractTraitSummaryFromFile(const std::string& summary_path, int i, int trait_count);
