/*
 * Runs the single-marker regressions on the engine and cuts the resulting text files into what is
 * shown for one trait. The run leaves two reports, and the display functions find their way in
 * them by fixed marks such as "-t", "#EndTrait" and "#end#", so a mark changed where it is written
 * must be changed where it is searched for too. The display functions come in pairs, one working
 * on a text in memory and one reading the file line by line.
 */
#include "analyses/scan/single_marker_run.h"

#include <fstream>
#include <memory>

#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/engine_work_files.h"
#include "analyses/scan/trait_blocks.h"
#include "analyses/scan/unproduced_scores.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"

// ShowSingleMarkerTrait takes everything in front of the first "\n-t" as the head, so no line of
// this text may begin with "-t".
const char* const kSingleMarkerReportHead =
    "\nThis analysis fits the data to the simple linear regression model"
    "\n\t\t y = b0 + b1 x + e"
    "\n The results below give the estimates for b0, b1 and the F statistic"
    "\n for each marker.  "
    "\n\n We are interested in whether the marker is linked to a QTL.   We test"
    "\n this idea by determining if b1 is significantly different from zero.   The F "
    "\n statistic compares the hypothesis H0: b1 = 0 to an alternative H1: b1 not 0.   "
    "\n The pr(F) is a measure of how much support there is for H0.   A smaller pr(F)  "
    "\n indicates less support for H0 and thus more support for H1.   Significance at"
    "\n the 5%, 1%, 0.1% and 0.01% levels are indicated by *, **, *** and"
    "\n ****, respectively.   \n"
    "\n\nNote that our Likelihood ratio test statistic compares two nested hypotheses"
    "\nand is two times the negative natural log of the ratio of the likelihoods.  For example,"
    "\nassume that  hypothesis H0 is nested within H1 and that they have likelihoods L0 and L1 "
    "respectively."
    "\nThen, the \"Likelihood Ratio Test Statistic\" is -2ln(L0/L1). \n\n";

namespace {

constexpr const char* kTraitSectionStart = "\n-t";
constexpr const char* kTraitSectionEnd = "\n#EndTrait";
constexpr const char* kTraitSummaryStart = "This is for -trait";
constexpr const char* kMissingDataSummary = "Here is a summary of missing data";
constexpr const char* kLongerRule = "--------------------\r\n";

// Appends the text to a file that the run writes; a file that cannot be
// written ends the run.
void AppendToFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::app);
  if (!(file << text)) {
    throw ScanRunError(CannotCreateFileMessage(path));
  }
}

bool IsRule(const std::string& line) { return line.starts_with("----------"); }

// The lines of a text as a reader that hands them out one by one
// (GetNextLine: blank lines are skipped).
class LineReader {
 public:
  explicit LineReader(const std::string& text) : text_(text) {}
  std::string Next() { return GetNextLine(position_, text_); }

 private:
  // Only a reference is kept, so the text must outlive the reader; a temporary passed to the
  // constructor would dangle.
  const std::string& text_;
  int position_ = 0;
};

}  // namespace

std::string DataSummaryPath(const std::string& source_path) { return source_path + "-dataSum.txt"; }

std::string SingleMarkerReportPath(const std::string& source_path) {
  return source_path + "-singleAna.txt";
}

void RunSingleMarkerAnalysis(const EngineDrivers& drivers, CSourceData& data,
                             const std::string& source_path, const std::string& trait_file,
                             const ScanRunControl& control) {
  control.status_changed("map...");
  ConvertMapForRun(drivers, data);
  control.status_changed("cro...");
  ConvertCrossForRun(drivers, data, TraitValues::kRaw, UnproducedScores::kAsScored);
  const std::string summary = DataSummaryPath(source_path);
  control.status_changed("sta...");
  CheckEngineRun("Tallyer", drivers.RunTallyer(summary));
  // The leading line feed puts the mark on a line of its own even when Tallyer's text stops in
  // mid-line; ExtractTraitSummaryFromFile compares whole lines with it.
  AppendToFile(summary, "\n#end#\n");
  // The basic statistics count the scores that the cross cannot produce;
  // the regressions read them as missing.
  ReadUnproducedScoresAsMissing(data);

  const std::string report = SingleMarkerReportPath(source_path);
  // AppendToFile adds to what is there, so an old report left in place would put its sections in
  // front of the new ones, and counting "-t" lines would find the old traits.
  DeleteQuietly(report);
  AppendToFile(report, kSingleMarkerReportHead);
  // The engine's cross data holds at most one block of traits.
  std::unique_ptr<TraitBlockPager> pager;
  // The pager's destructor loads the first block again if another one is loaded, also when an
  // exception leaves the loop.
  if (HasTraitBlocks(data)) pager = std::make_unique<TraitBlockPager>(drivers, data, trait_file);
  for (int t = 1; t <= data.m_traitCount; ++t) {
    control.status_changed(FormatText("T-%d", t));
    // For t = 321 the index 320 starts a block: Reach loads the traits from base 320 and
    // NumberInBlock gives 320 - 320 + 1 = 1. Slopescan is given this 1, while the closing line
    // below carries 321.
    if (pager) pager->Reach(t - 1, false);
    const int number = pager ? pager->NumberInBlock(t - 1) : t;
    CheckEngineRun("Slopescan", drivers.RunSlopescan(report, number));
    // No line feed goes in front, so Slopescan's output has to end with one for "\n#EndTrait" to
    // be found.
    AppendToFile(report, FormatText("#EndTrait %d\n\n", t));
  }
}

std::string ShowSingleMarkerTrait(const std::string& report, const CSourceData& data, int i,
                                  int covariates) {
  // The head runs up to the first section; the section of trait i + 1 from
  // its "-t" line through the line feed before its "#EndTrait".
  std::size_t at = report.find(kTraitSectionStart);
  if (at == std::string::npos) return kWrongTraitNumber;
  const std::string head = report.substr(0, at + 1);
  for (int k = 0; k < i; ++k) {
    at = report.find(kTraitSectionStart, at + 1);
    if (at == std::string::npos) return kWrongTraitNumber;
  }
  const std::size_t start = at + 1;
  const std::size_t end = report.find(kTraitSectionEnd, start);
  const std::string work =
      head + report.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);

  LineReader lines(work);
  std::string shown;
  std::string line = lines.Next();
  // Blank lines are skipped, so an empty line means the end of the text; the loop thus also ends
  // when the "Chrom." heading is absent.
  for (; !line.empty() && !TrimWhitespace(line).starts_with("Chrom."); line = lines.Next())
    shown += line + (IsRule(line) ? kLongerRule : "\r\n");
  shown += line + "\t\t  R2\n";
  shown += lines.Next() + kLongerRule;
  for (int c = 0; c < data.m_chromosomeCount; ++c) {
    for (int m = 0; m < data.m_markerCounts[c]; ++m) {
      // Rows and markers are paired by order alone: `data` must hold the same markers in the same
      // order as when the report was written, or the R2 values land on the wrong rows.
      line = lines.Next();
      const std::vector<double>& r2 = data.m_markers[c][m].m_traitValues;
      const double value = static_cast<std::size_t>(i) < r2.size() ? r2[i] : 0.0;
      const bool marked = line.ends_with("*");
      shown += line + FormatText(covariates > 0 && !marked ? "\t\t%.4f\n" : "\t%.4f\n", value);
    }
  }
  for (int k = 0; k < 2; ++k) shown += lines.Next() + kLongerRule;
  return shown;
}

// Lines before the first "-t" are the head and are kept. For i = 1 the first "-t" line makes the
// count 1 and its section stays hidden; the second makes it 2 and opens the section. An index past
// the last section gives the head alone.
std::string ShowSingleMarkerTraitFromFile(const std::string& report_path, int i) {
  std::ifstream file(report_path);
  std::string shown;
  std::string line;
  int sections = 0;
  bool in_section = false;
  while (std::getline(file, line)) {
    if (line.starts_with("-t")) {
      ++sections;
      in_section = sections == i + 1;
      if (sections > i + 1) break;
    } else if (line.starts_with("#EndTrait") && in_section) {
      break;
    }
    if (sections == 0 || in_section) shown += line + "\r\n";
  }
  return shown;
}

std::string ExtractTraitSummary(const std::string& summary, int i, int trait_count) {
  std::size_t at = 0;
  for (int k = 0; k <= i; ++k) {
    at = summary.find(kTraitSummaryStart, at + 1);
    if (at == std::string::npos) return "";
  }
  // The section ends one character before what follows it (the tab in
  // front of the next heading).
  const std::size_t next = i + 1 == trait_count ? summary.find(kMissingDataSummary, at)
                                                : summary.find(kTraitSummaryStart, at + 1);
  if (next == std::string::npos) return summary.substr(at);
  // With the trait's heading at 100 and the next one at 500 this takes 399 characters, 100 to 498,
  // and leaves out the tab at 499.
  const std::string section = summary.substr(at, next - at - 1);
  const std::size_t missing = summary.find(kMissingDataSummary, next);
  return missing == std::string::npos ? section : section + summary.substr(missing);
}

std::string ExtractTraitSummaryFromFile(const std::string& summary_path, int i, int trait_count) {
  std::ifstream file(summary_path);
  std::string shown;
  std::string line;
  int sections = 0;
  // Up to the trait's section; through it; on to the summary of missing
  // data; then what follows it up to "#end#".
  enum { kBefore, kSection, kSkipping, kMissing } stage = kBefore;
  while (std::getline(file, line)) {
    // Trimming removes the tab in front of a heading; without it starts_with would not recognise
    // the line.
    line = TrimWhitespace(line);
    const bool heading = line.starts_with(kTraitSummaryStart);
    const bool missing = line.starts_with(kMissingDataSummary);
    // Headings are counted only until the section is found; with fewer than i + 1 of them the
    // stage stays kBefore and the text is empty.
    if (stage == kBefore && heading && ++sections == i + 1) {
      stage = kSection;
    } else if (stage == kSection && (heading || missing)) {
      stage = missing ? kMissing : kSkipping;
      // Skips the output below, so the heading of the missing-data summary is not shown itself.
      if (missing || i + 1 == trait_count) continue;
    } else if (stage == kSkipping && missing) {
      stage = kMissing;
      continue;
    }
    if (stage == kMissing && line == "#end#") break;
    if (stage == kSection || stage == kMissing) shown += line + "\r\n";
  }
  return shown;
}
