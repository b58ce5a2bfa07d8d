/*
 * Builds the result file from the pieces that Jointscan wrote: title lines first, then the pieces,
 * then the information block. RunPieces alone decides which pieces belong to a run and in what
 * order, so appending, checking and deleting work on the same files, and the information block has
 * to list traits and thresholds in that order as well. Whether every fit failed must be asked
 * before the pieces are appended, because appending deletes them. The message about partly failed
 * fits works on a result already loaded.
 */
#include "analyses/scan/multi_trait_result.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <vector>

#include "analyses/scan/engine_work_files.h"
#include "analyses/scan/multi_trait_run.h"
#include "analyses/scan/multi_trait_setting.h"
#include "dataset/source_data.h"
#include "engine/modules/jointscan_workspace.h"
#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"
#include "foundation/word_list.h"
#include "results/failed_fits.h"
#include "results/mapping_result.h"
#include "results/qrt_format.h"
#include "results/qrt_info_block.h"

namespace {

// The run's pieces in the order the result joins them.
std::vector<std::string> RunPieces(const MultiTraitRun& run) {
  // For the result x.qrt and the traits 0 and 2 the pieces are x.qrt1, x.qrt3 and x.qrt0. For the
  // pair (0, 2) they are x-1-3.qrt1, x-1-3.qrt3 and x-1-3.qrt0. The joint test, number 0, comes
  // last in both cases.
  std::vector<std::string> pieces;
  if (!run.Pairwise()) {
    for (int t : run.traits) pieces.push_back(MultiTraitPiece(run.result_path, t + 1));
    pieces.push_back(MultiTraitPiece(run.result_path, 0));
    return pieces;
  }
  for (const std::pair<int, int>& pair : run.pairs) {
    const std::string output = MultiTraitPairOutput(run.result_path, pair);
    for (int number : {pair.first + 1, pair.second + 1, 0})
      pieces.push_back(MultiTraitPiece(output, number));
  }
  return pieces;
}

// The flush hands the copied rows on before the piece is deleted; otherwise they might exist only
// in the stream's buffer at that moment.
void AppendPiece(std::ostream& result, const std::string& piece) {
  AppendFileToStream(result, piece);
  result.flush();
  DeleteQuietly(piece);
}

// An entry that the window's table does not have gets the default threshold, so a short or empty
// table still gives a complete threshold line.
std::string Threshold(std::span<const double> thresholds, std::size_t entry) {
  return FormatText("%5.2f ", entry < thresholds.size() ? thresholds[entry] : kDefaultThreshold);
}

// "-tnum" and the names and standard deviations of the traits analysed
// jointly, the joint test named "Joint-Trait" with the deviation 1.0.
std::string JointTraitsText(const CSourceData& data, const std::vector<int>& traits) {
  // The count includes the joint test, so three traits give "-tnum 4". All names come before all
  // deviations, both in the order of the pieces.
  std::string text = FormatText("-tnum %d  ", static_cast<int>(traits.size()) + 1);
  for (int t : traits) text += UnmarkedTraitName(data, t) + "  ";
  text += "Joint-Trait  ";
  for (int t : traits) text += QrtStdDevText(data.m_traits[t].m_stdDev) + "  ";
  return text + " 1.0  ";
}

// The same for the pairs: each pair's traits named "A(a,b)" and "B(a,b)",
// its joint test "A+B".
std::string PairTraitsText(const CSourceData& data, const std::vector<std::pair<int, int>>& pairs) {
  // Names and deviations are collected in two strings in one pass, because the names of all pairs
  // must precede the first deviation. Two pairs give "-tnum 6", with six names and then six
  // deviations.
  std::string names = FormatText("-tnum %d ", 3 * static_cast<int>(pairs.size()));
  std::string values;
  for (const auto& [a, b] : pairs) {
    const std::string first = UnmarkedTraitName(data, a);
    const std::string second = UnmarkedTraitName(data, b);
    const std::string pair = FormatText("(%d,%d)", a + 1, b + 1);
    names += " " + first + pair + " " + second + pair + " " + first + "+" + second;
    values += " " + QrtStdDevText(data.m_traits[a].m_stdDev) + " " +
              QrtStdDevText(data.m_traits[b].m_stdDev) + " 1.0 ";
  }
  return names + values;
}

}  // namespace

// If the file cannot be opened, the stream is in a failed state and the output does nothing, so
// the one test at the end covers the opening too.
bool CreateMultiTraitResult(const std::string& path, const char* line_end) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << kQrtTitleLine1 << line_end << kQrtTitleLine2 << line_end << line_end;
  return static_cast<bool>(file);
}

void AppendMultiTraitPieces(std::ostream& result, const MultiTraitRun& run) {
  for (const std::string& piece : RunPieces(run)) AppendPiece(result, piece);
}

// Answers true only if at least one profile row was found and none of them differs from a failed
// fit. Missing or empty pieces therefore give false, and the first row with another statistic ends
// the search.
bool EveryMultiTraitFitFailed(const MultiTraitRun& run) {
  bool any_row = false;
  for (const std::string& piece : RunPieces(run)) {
    const std::string text = ReadTextFileChars(piece);
    bool inside = false;
    for (const std::string_view line : SplitLines(text)) {
      // Profile rows stand between a "-s" and an "-e" line; whatever lies outside, such as
      // headings, is passed over and cannot count as a fit.
      if (line == "-s" || line == "-e") {
        inside = line == "-s";
        continue;
      }
      std::vector<std::string> fields;
      if (!inside || SplitTokens(std::string(line), &fields) == 0) continue;
      // The number of fields is tested before the fifth is read. A row with fewer than five fields
      // counts as not failed, which makes the answer false.
      if (fields.size() < 5 || std::atof(fields[4].c_str()) != engine::kFailedStatistic)
        return false;
      any_row = true;
    }
  }
  return any_row;
}

void DeleteMultiTraitPieces(const MultiTraitRun& run) {
  for (const std::string& piece : RunPieces(run)) DeleteQuietly(piece);
}

namespace {

constexpr std::size_t kMostFailedLines = 10;
constexpr std::size_t kMostFailedStretches = 4;

// Profiles of one chromosome with the same failed points.
struct FailedGroup {
  std::vector<std::string> traits;
  FailedFits failed;
};

}  // namespace

// Gathers the profiles that share chromosome, failed points and number of positions into one
// group, so that traits failing together take one line. Groups keep the order in which their first
// profile appears.
std::string PartlyFailedMultiTraitMessage(const CMappingResult& result) {
  std::vector<FailedGroup> groups;
  int failed_rows = 0;
  for (const FailedFits& failed : FailedFitsOf(result)) {
    failed_rows += static_cast<int>(failed.points.size());
    const auto same = std::find_if(groups.begin(), groups.end(), [&](const FailedGroup& group) {
      return group.failed.chromosome == failed.chromosome && group.failed.points == failed.points &&
             group.failed.total == failed.total;
    });
    // The first profile with a new pattern starts a group and lends it its failed points; later
    // ones add just their trait name.
    FailedGroup& group =
        same != groups.end() ? *same : groups.emplace_back(FailedGroup{{}, failed});
    group.traits.push_back(result.m_traitnames[failed.trait]);
  }
  if (groups.empty()) return "";
  // Every position counts once for each profile: three profiles over 150 positions make 450 fits.
  // The failed rows are counted the same way, so 3 failed positions shared by three profiles make
  // 9.
  int rows = 0;
  for (const std::vector<std::vector<QrtPoint>>& traits : result.m_points)
    for (const std::vector<QrtPoint>& points : traits) rows += static_cast<int>(points.size());
  std::string text = FormatText(
      "%d of the %d fits of the multi-trait mapping failed (LR -666 in the result, drawn as 0):\n",
      failed_rows, rows);
  for (std::size_t k = 0; k < groups.size(); ++k) {
    // The rest is counted in groups, not in fits: with 13 groups, ten are written out and the last
    // line says 3 more.
    if (k == kMostFailedLines) {
      text += FormatText("  ... and %d more\n", static_cast<int>(groups.size() - k));
      break;
    }
    const FailedFits& failed = groups[k].failed;
    text += FormatText(
        "  %s on chromosome %s: %d of its %d positions (%s)\n", WordList(groups[k].traits).c_str(),
        result.m_chrnames[failed.chromosome].c_str(), static_cast<int>(failed.points.size()),
        failed.total, FailedPositionsText(result, failed, kMostFailedStretches).c_str());
  }
  return text + "\nThe result is kept: its other positions hold the fits that worked.";
}

void WriteQrtMultiTraitInfo(std::ostream& file, const CSourceData& data, const MultiTraitRun& run,
                            std::span<const double> thresholds) {
  file << "\n"
       << (run.Pairwise() ? PairTraitsText(data, run.pairs) : JointTraitsText(data, run.traits));
  // Chromosome numbers in the run start at 1, and a number outside the data set's range means that
  // all are written. With five chromosomes, 3 gives "-cnum 1" and only the markers at index 2,
  // while 0 gives "-cnum 5" and all of them.
  const bool one_chromosome = run.chromosome >= 1 && run.chromosome <= data.m_chromosomeCount;
  file << FormatText("\n-cnum %d\n\n", one_chromosome ? 1 : data.m_chromosomeCount);
  for (int c = 0; c < data.m_chromosomeCount; ++c) {
    if (one_chromosome && c != run.chromosome - 1) continue;
    file << FormatText("%s %d ", data.m_chromosomeNames[c].c_str(), data.m_markerCounts[c]);
    for (int m = 0; m < data.m_markerCounts[c]; ++m) {
      const CMarkerInfo& marker = data.m_markers[c][m];
      file << FormatText("%s %.4f ", marker.m_name.c_str(), marker.m_position);
    }
    file << "\r\n";
  }
  file << "\r\n-threshold ";
  if (run.Pairwise()) {
    for (std::size_t entry = 0; entry < 3 * run.pairs.size(); ++entry)
      file << Threshold(thresholds, entry);
  } else {
    // The joint test is entry 0 of the window's table but is written last, to match the pieces:
    // traits 0 and 2 give the entries 1, 3 and 0.
    for (int t : run.traits) file << Threshold(thresholds, static_cast<std::size_t>(t) + 1);
    file << Threshold(thresholds, 0);
  }
  file << FormatText("\n-mtraits %d ", MultiTraitResultType(run.hypothesis_code));
  file << FormatText("\n-otrait %d ", data.m_otherTraitCount);
  file << FormatText("\n-cross %s ", data.m_crossType.c_str());
  file << "\n";
  // Jointscan's positions count from each chromosome's first marker.
  WriteQrtOrigin(file, QrtOrigin::kFirstMarker);
}
