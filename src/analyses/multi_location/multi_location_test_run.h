#pragma once
// The multi-location MIM test run: three crosses phenotyped at four
// locations, 128 individuals each, 98 map markers and 19 QTL with additive
// effects. It reads its input files from the input folder ("recmap.txt",
// "markinfo.txt", "qtlchr.txt", "qtlpos.txt", "data-c1.txt" to
// "data-c3.txt"), builds the marker map and the QTL-genotype probabilities
// of every individual, writes the map and summary statistics to the report
// "sss.txt" in the working folder (made anew), and appends the reports of
// EVALUATE and ESTIMATE.
//
// The window command that offers the run calls it with the folder "txt"
// under the working directory and the working directory itself, and shows
// the outcome's message.

#include <string>

namespace multi_location {

inline constexpr const char* kTestReportName = "sss.txt";
inline constexpr int kTestRunQtl = 19;

struct MultiLocationTestOutcome {
  bool completed = false;
  // Where the report is, or why the run stopped (an input file that does
  // not fit its layout, with its name and line; a report that cannot be
  // written; a cross left with too few individuals).
  std::string message;
  std::string reportPath;
};

MultiLocationTestOutcome RunMultiLocationTest(const std::string& inputFolder,
                                              const std::string& workingFolder);

}  // namespace multi_location
