/*
 * Runs the permutation test by mapping one permuted data set after another and reading the largest
 * statistics back from the piece files that the mapping leaves. RunMultiTraitPermutations takes
 * either the joint or the pairwise branch, and both get their rows from PermutedMaxima. The rows
 * are sorted column by column once the replications end, so from then on a row stands for a rank
 * and no longer for a replication. The number of rows in a table is what tells a finished test
 * from a stopped one: it decides the report's name, whether thresholds are taken and what the stop
 * message counts.
 */
#include "analyses/scan/multi_trait_permutation.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/engine_work_files.h"
#include "analyses/scan/multi_trait_setting.h"
#include "analyses/scan/permutation_thresholds.h"
#include "dataset/bubble_sorts.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "foundation/staged_file.h"
#include "foundation/whole_file.h"

namespace {

// Empties a report of the same name if there is one, and throws when the file cannot be opened, so
// callers can write to the stream without testing it first.
std::ofstream CreateReport(const std::string& path) {
  std::ofstream report(path, std::ios::binary | std::ios::trunc);
  if (!report) throw ScanRunError(CannotCreateFileMessage(path));
  return report;
}

// A report's path in the current directory, made absolute so that the window
// finds it wherever the current directory goes later.
std::string ReportPath(const MultiTraitRun& run, const char* ending) {
  // Only the name part of the result path is used, so a result D:/data/x-M.qrt with the ending
  // "-pm.txt" gives x-M-pm.txt in the current directory, not in D:/data.
  return std::filesystem::absolute(GetPathPart(run.result_path, 2) + ending).string();
}

// The largest statistic of a result piece.
double PieceMaximum(const std::string& output_path, int number) {
  return ReadChromosomeBlockValue(ReadTextFileChars(MultiTraitPiece(output_path, number)));
}

// One replication: the trait values permuted, converted for the engine
// and mapped into the pieces of the result path; the maxima of the traits'
// pieces (1-based numbers) and then of the joint test's.
std::vector<double> PermutedMaxima(const EngineDrivers& drivers, CSourceData& data,
                                   const MultiTraitRun& run, const std::vector<int>& traits) {
  // Jointscan appends to its pieces and MapMarkedTraits does not remove old ones. Without these
  // deletions a piece would still hold the rows of earlier replications, and its maximum would no
  // longer belong to this one.
  DeleteQuietly(MultiTraitPiece(run.result_path, 0));
  for (int t : traits) DeleteQuietly(MultiTraitPiece(run.result_path, t + 1));
  ConvertPermutedDataSet(drivers, data, run.independent);
  // The empty callback leaves out the editing of cofactors between Stepscan and Jointscan, so that
  // a replication does not stop for it. traits must not be empty, because its first trait goes to
  // Stepscan.
  MapMarkedTraits(drivers, run, traits.front() + 1, run.result_path, {});
  std::vector<double> maxima;
  for (int t : traits) maxima.push_back(PieceMaximum(run.result_path, t + 1));
  // The joint test is piece 0 but takes the last column. The report writers and
  // TakeMultiTraitThresholds rely on this order.
  maxima.push_back(PieceMaximum(run.result_path, 0));
  return maxima;
}

// Sorts every column on its own and in place, through pointers to the rows' values: the rows {3,
// 9} and {5, 2} become {5, 9} and {3, 2}. The rows must all have the width of the first one. An
// empty table is left alone, since it has no first row to take the width from.
void SortColumns(MaximaTable& table) {
  if (table.empty()) return;
  std::vector<double*> rows;
  for (std::vector<double>& row : table) rows.push_back(row.data());
  SortColumnsDescending(rows.data(), static_cast<int>(rows.size()), 0,
                        static_cast<int>(table.front().size()) - 1);
}

// Expects a table that SortColumns has sorted. The P-value is the rank divided by the number of
// rows: in a table of 200 rows the tenth row reads 10 / 200 = 0.0500.
void WriteSortedTable(std::ostream& report, const std::vector<int>& traits,
                      const MaximaTable& table) {
  for (int t : traits) report << FormatText("%s ", FormatText("   Trait-%d", t + 1).c_str());
  report << "  All-Traits   Order     P-Val\n";
  const int count = static_cast<int>(table.size());
  for (int i = 0; i < count; ++i) {
    const std::vector<double>& row = table[static_cast<std::size_t>(i)];
    // Stops before the last column, which is the joint test's and is written with the rank below.
    // Comparing k + 1 with the size avoids subtracting from an unsigned number.
    for (std::size_t k = 0; k + 1 < row.size(); ++k) report << FormatText("%10.4f ", row[k]);
    report << FormatText("%10.4f     %3d    %8.4f\n", row.back(), i + 1,
                         static_cast<double>(i + 1) / count);
  }
}

// Writes each replication's maxima to the report, unsorted and flushed, as soon as they are known,
// so the report holds the finished replications even when the test is stopped or an engine module
// fails later. The returned table has the same rows in the same order.
MaximaTable PermuteAllTraits(const EngineDrivers& drivers, CSourceData& data,
                             const MultiTraitRun& run, const ScanRunControl& control,
                             MultiTraitProgress& progress, std::ostream& report) {
  for (int t : run.traits) report << FormatText("Trait-%d\t\t", t + 1);
  report << "All-Traits\tReplication\n" << std::flush;
  if (run.method == MappingMethod::kComposite) DeleteQuietly(kCofactorFile);
  data.MarkSelectedTraitNames();
  MaximaTable table;
  // The test for selected traits belongs to the loop condition because PermutedMaxima takes the
  // first trait without checking. With no traits the table stays empty.
  for (int r = 1; r <= run.permutations && !run.traits.empty(); ++r) {
    progress.replication.store(r);
    // A stop is noticed between replications, so a row is either complete or absent. A stop seen
    // at r = 8 leaves 7 rows, although the progress already shows 8.
    if (control.stop_requested()) break;
    std::vector<double> row = PermutedMaxima(drivers, data, run, run.traits);
    for (std::size_t k = 0; k + 1 < row.size(); ++k) report << FormatText("%f\t", row[k]);
    report << FormatText("%f\t%d\n", row.back(), r) << std::flush;
    table.push_back(std::move(row));
  }
  return table;
}

// Maps pair after pair and writes just the heading of the report; the rows follow from
// WriteSortedPairRows when all tables are sorted. After a stop the loop still visits the remaining
// pairs, which get their heading and an empty table, so headings, tables and run.pairs keep
// matching by index.
std::vector<MaximaTable> PermutePairs(const EngineDrivers& drivers, CSourceData& data,
                                      const MultiTraitRun& run, const ScanRunControl& control,
                                      MultiTraitProgress& progress, std::ostream& report) {
  report << "Rank ";
  std::vector<MaximaTable> tables;
  bool stopped = false;
  for (std::size_t j = 0; j < run.pairs.size(); ++j) {
    const auto [a, b] = run.pairs[j];
    progress.pair.store(static_cast<int>(j) + 1);
    // The pair has to be selected before the names are marked and before PermutedMaxima converts
    // the data.
    SelectTraitPair(data, run.pairs[j]);
    const std::string pair = FormatText("(%d,%d)", a + 1, b + 1);
    const std::string first = UnmarkedTraitName(data, a);
    const std::string second = UnmarkedTraitName(data, b);
    report << first << pair << "\t\t" << second << pair << "\t\t" << first << "+" << second
           << "\t\t" << std::flush;
    data.MarkSelectedTraitNames();
    // The reference stays valid for the whole replication loop, because tables grows again only in
    // the next round of the outer loop.
    MaximaTable& table = tables.emplace_back();
    for (int r = 1; r <= run.permutations && !stopped; ++r) {
      progress.replication.store(r);
      stopped = control.stop_requested();
      if (!stopped) table.push_back(PermutedMaxima(drivers, data, run, {a, b}));
    }
  }
  return tables;
}

// The sorted rows of every pair: a row number, then each pair's three
// maxima; "-" where a stopped test left a pair with fewer rows.
void WriteSortedPairRows(std::ostream& report, const std::vector<MaximaTable>& tables) {
  // The longest table sets the number of rows. If the first pair finished 100 replications and the
  // second 40, rows 41 to 100 have values for the first pair and dashes for the second.
  std::size_t rows = 0;
  for (const MaximaTable& table : tables) rows = std::max(rows, table.size());
  report << "\n";
  for (std::size_t i = 0; i < rows; ++i) {
    report << FormatText("%5d   ", static_cast<int>(i) + 1);
    for (const MaximaTable& table : tables) {
      for (int c = 0; c < 3; ++c)
        report << (i < table.size() ? FormatText("%f\t\t", table[i][static_cast<std::size_t>(c)])
                                    : std::string("-\t\t"));
    }
    report << "\n";
  }
}

}  // namespace

// Rows are added only for replications that ran to their end, so comparing counts is enough. A run
// with a permutation count of zero never counts as finished, which keeps its empty table from
// being used for thresholds.
bool EveryReplicationFinished(const MultiTraitRun& run, const MaximaTable& table) {
  return run.permutations > 0 && static_cast<int>(table.size()) == run.permutations;
}

// Fills the outcome in place and clears old tables first, so that an exception from an engine
// module cannot leave the tables of an earlier test behind.
void RunMultiTraitPermutations(const EngineDrivers& drivers, CSourceData& data,
                               const MultiTraitRun& run, const ScanRunControl& control,
                               MultiTraitProgress& progress,
                               MultiTraitPermutationOutcome& outcome) {
  outcome.tables.clear();
  if (run.Pairwise()) {
    // The report replaces the last finished test's only when every pair's
    // replications have finished.
    StagedFile report(ReportPath(run, "-pm-tmp.txt"));
    report.Create();
    outcome.tables = PermutePairs(drivers, data, run, control, progress, report.stream());
    for (MaximaTable& table : outcome.tables) SortColumns(table);
    WriteSortedPairRows(report.stream(), outcome.tables);
    const bool finished = std::all_of(
        outcome.tables.begin(), outcome.tables.end(),
        [&run](const MaximaTable& table) { return EveryReplicationFinished(run, table); });
    // A stopped test is committed too, under the name for cancelled tests, so its finished rows
    // are kept beside the report of the last complete test.
    outcome.report_path = finished ? report.path() : ReportPath(run, "-pm-cancelled.txt");
    report.CommitAs(outcome.report_path);
    return;
  }
  // Set before the first replication, so the path already names the raw report if the test stops;
  // it changes only when the sorted table is written.
  outcome.report_path = ReportPath(run, "-pm-tmp.txt");
  std::ofstream raw = CreateReport(outcome.report_path);
  MaximaTable table = PermuteAllTraits(drivers, data, run, control, progress, raw);
  raw.close();
  SortColumns(table);
  // The table replaces the last finished test's only when every
  // replication has finished; the raw report holds those that did.
  if (EveryReplicationFinished(run, table)) {
    outcome.report_path = ReportPath(run, "-pm.txt");
    std::ofstream sorted = CreateReport(outcome.report_path);
    WriteSortedTable(sorted, run.traits, table);
  }
  // The move comes last because the check and the sorted report above still read the table.
  outcome.tables.push_back(std::move(table));
}

// Relies on sorted columns: the row at the threshold index holds the wanted maximum of every
// column. With 1000 replications and level 0.05, 1000 x 0.05 - 0.1 = 49.9 has the whole part 49,
// so row index 49 is read, the 50th largest.
bool TakeMultiTraitThresholds(const MultiTraitRun& run, std::span<const MaximaTable> tables,
                              double level, std::vector<double>& thresholds) {
  // Entries of the window's table that column c of table k goes to.
  const auto entry = [&run](std::size_t k, std::size_t c) -> std::size_t {
    // Two traits at a time, the joint test (column 2) of the second pair (k = 1) goes to entry 5.
    // All traits jointly, with traits 0 and 3 selected, columns 0, 1 and 2 go to entries 1, 4 and
    // 0.
    if (run.Pairwise()) return 3 * k + c;
    return c < run.traits.size() ? static_cast<std::size_t>(run.traits[c]) + 1 : 0;
  };
  bool taken = false;
  for (std::size_t k = 0; k < tables.size(); ++k) {
    const MaximaTable& table = tables[k];
    if (!EveryReplicationFinished(run, table)) continue;
    const std::vector<double>& row = table[static_cast<std::size_t>(
        PermutationThresholdIndex(static_cast<int>(table.size()), level))];
    for (std::size_t c = 0; c < row.size(); ++c) {
      // The window's table is not enlarged; a column whose entry lies beyond its end is passed
      // over and does not count as taken.
      if (entry(k, c) >= thresholds.size()) continue;
      thresholds[entry(k, c)] = RoundToTenths(row[c]);
      taken = true;
    }
  }
  return taken;
}

// Counts the rows of each table as its finished replications. The report is mentioned only if at
// least one row exists, and its path is the one that RunMultiTraitPermutations stored in the
// outcome.
std::string StoppedMultiTraitMessage(const MultiTraitRun& run,
                                     const MultiTraitPermutationOutcome& outcome) {
  std::vector<FinishedReplicates> parts;
  int finished = 0;
  for (std::size_t k = 0; k < outcome.tables.size(); ++k) {
    const int rows = static_cast<int>(outcome.tables[k].size());
    const std::string name =
        run.Pairwise() && k < run.pairs.size()
            ? FormatText("%d,%d", run.pairs[k].first + 1, run.pairs[k].second + 1)
            : std::string();
    parts.push_back({name, rows});
    finished += rows;
  }
  std::string message =
      StoppedTestMessage(run.Pairwise() ? PermutationParts::kPairs : PermutationParts::kJoint,
                         parts, run.permutations);
  if (finished > 0) message += "\nThe replicates that finished are in " + outcome.report_path + ".";
  return message;
}
