// Intscan's permutation test, bootstrap and jackknife runs and their files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine_state.h"
#include "engine/core/module_run.h"
#include "engine/core/offset_vector.h"
#include "engine/core/uniform_generator.h"
#include "engine/modules/stepscan.h"
#include "intscan_fixture.h"
#include "scan_mixture_reference.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::scan::ResultRow;
using testing::scan::ScanCross;

// One row of the comparisonwise permutation table.
struct TableRow {
  // Counts from 1, so the entry at index k of the parsed rows holds k + 1.
  int row;
  int chromosome;
  int marker;
  double position;
  // The statistic of the unpermuted data at this position, which the permuted scans are compared
  // with.
  double statistic;
  double p_value;
  // Number of permuted scans whose statistic reached the unpermuted one; p_value is this count
  // over the number of permutations, so 3 of 20 gives 0.15.
  int count;
};

struct PermutationTable {
  // Stays -1 when the file is absent or has no "-perm", because reading from a stream that has
  // already failed leaves the variable as it was.
  int permutations = -1;
  std::vector<TableRow> rows;
};

// Reads by words, so column widths and line breaks of the table do not matter. A missing file
// gives an empty table, not an error, and callers notice it by checking the number of permutations
// or rows.
PermutationTable read_table(const std::string& path) {
  std::ifstream in(path);
  PermutationTable table;
  std::string word;
  while (in >> word && word != "-perm") {
  }
  in >> table.permutations >> word;  // "-start"
  TableRow row{};
  // The first column is read as text so that "-end" can be told from a row number; a word that is
  // neither makes std::stoi throw and the test fail.
  while (in >> word && word != "-end") {
    row.row = std::stoi(word);
    in >> row.chromosome >> row.marker >> row.position >> row.statistic >> row.p_value >> row.count;
    table.rows.push_back(row);
  }
  return table;
}

// The lines of the experimentwise file after its "-start": permutation
// number and genome-wide maximum.
std::vector<std::pair<int, double>> read_maxima(const std::string& path) {
  std::ifstream in(path);
  std::string word;
  // Skips the header, including the column titles that stand before "-start".
  while (in >> word && word != "-start") {
  }
  std::vector<std::pair<int, double>> lines;
  // An integer cannot be read from a word such as "-end", so the closing mark ends the loop below
  // without a test of its own.
  int number;
  double maximum;
  while (in >> number >> maximum) lines.emplace_back(number, maximum);
  return lines;
}

// The permuted statistics of "LRvals.txt": one vector per permuted scan.
std::vector<std::vector<double>> read_permuted_scans(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::vector<double>> scans;
  std::string line;
  while (std::getline(in, line)) {
    // Title lines carry no statistics and would otherwise count as scans; the remaining lines each
    // add one vector, so the size of the result is the number of permuted scans.
    if (line.rfind("Trait - ", 0) == 0) continue;
    std::istringstream words(line);
    std::string word;
    words >> word;  // the scan number
    // Reading stops at "max", which keeps the scan's maximum out of the vector. Element k then
    // belongs to the same test position as row k of the result block.
    std::vector<double> values;
    while (words >> word && word != "max") values.push_back(std::stod(word));
    scans.push_back(values);
  }
  return scans;
}

class IntscanResamplingTest : public testing::IntscanTest {
 protected:
  void SetUp() override {
    // The base fixture is set up before this class adds its own data. The default cross is a
    // backcross of 60 individuals with one QTL on the first chromosome; a test may replace it
    // before calling write_data().
    IntscanTest::SetUp();
    cross = testing::scan::simulate_scan_cross(
        false, {{{0.0, 0.1, 0.2, 0.3}, 0.0}, {{0.0, 0.12, 0.25}, 0.0}}, {{1, 0.15, 0.8, 0.0}}, 60,
        21u);
  }
  // Writes the current value of cross, so a test that changes the cross or a trait value must do
  // so before this call, or Intscan reads other data than the reference fits use.
  void write_data() {
    testing::scan::write_scan_map(cross, "map.inp");
    testing::scan::write_scan_cross(cross, "cross.inp");
  }
  // Runs Intscan with interval mapping (model 3) at steps of 5 centimorgans, the 0.05 Morgans
  // given to scan_positions(). Extra options go last, and the jackknife test relies on a repeated
  // "-d" there replacing the default.
  int run(std::vector<std::string> options) {
    std::vector<std::string> args = {"-A",      "-V", "-i", "cross.inp", "-m", "map.inp", "-o",
                                     "out.qrt", "-M", "3",  "-t",        "1",  "-d",      "5"};
    args.insert(args.end(), options.begin(), options.end());
    return intscan(args);
  }
  // Throws if the move fails, which ends the test, and replaces a file that already has the target
  // name.
  static void rename(const std::string& from, const std::string& to) {
    std::filesystem::rename(from, to);
  }
  ScanCross cross;
};

TEST_F(IntscanResamplingTest, SeededPermutationsReproduceAndResume) {
  write_data();
  ASSERT_EQ(run({}), 0);
  const std::vector<ResultRow> scan = testing::scan::read_result_rows("out.qrt");

  ASSERT_EQ(run({"-r", "20", "-s", "111"}), 0);
  const PermutationTable first = read_table("veltrix.z3c");
  const std::string first_maxima = read_file("veltrix.z3e");
  EXPECT_THAT(first_maxima, HasSubstr("   111   -filetype IspermE.out \n"));
  EXPECT_THAT(read_file("veltrix.z3c"), HasSubstr("   111   -filetype IspermC.out \n"));
  EXPECT_THAT(first_maxima, HasSubstr("\n#  Repetition    GlobalMax  -start  \n    1 "));
  ASSERT_EQ(first.permutations, 20);
  // An assertion that stops the test, since the loop below indexes both vectors by the same k.
  ASSERT_EQ(first.rows.size(), scan.size());
  ASSERT_EQ(read_maxima("veltrix.z3e").size(), 20u);

  // The counts: permuted statistics of "LRvals.txt" at least as large as the
  // unpermuted ones of the result block.
  const std::vector<std::vector<double>> permuted = read_permuted_scans("LRvals.txt");
  ASSERT_EQ(permuted.size(), 20u);
  for (std::size_t k = 0; k < scan.size(); ++k) {
    EXPECT_EQ(first.rows[k].row, static_cast<int>(k) + 1);
    EXPECT_EQ(first.rows[k].chromosome, scan[k].chromosome);
    EXPECT_NEAR(first.rows[k].position, scan[k].position, 1e-4);
    EXPECT_NEAR(first.rows[k].statistic, scan[k].entry[1], 1e-5);
    int reached = 0;
    bool close_call = false;
    for (const std::vector<double>& values : permuted) {
      reached += values[k] >= scan[k].entry[1];
      // The permuted values were read back from rounded text. One that lies just below the
      // unpermuted statistic may be printed as equal to it or above, so a position with a
      // difference under 0.01 is left out of the comparison of counts.
      close_call = close_call || std::fabs(values[k] - scan[k].entry[1]) < 0.01;
    }
    if (!close_call) {
      EXPECT_EQ(first.rows[k].count, reached) << "position " << k;
    }
    EXPECT_NEAR(first.rows[k].p_value, first.rows[k].count / 20.0, 1e-6);
  }

  // The same seed gives the same files.
  rename("veltrix.z3c", "first.z3c");
  // With the earlier files moved away the next run starts at permutation 1; left in place, they
  // would be taken as 20 finished permutations to continue from.
  rename("veltrix.z3e", "first.z3e");
  ASSERT_EQ(run({"-r", "20", "-s", "111"}), 0);
  EXPECT_EQ(read_file("veltrix.z3c"), read_file("first.z3c"));
  EXPECT_EQ(read_file("veltrix.z3e"), first_maxima);
  std::filesystem::remove("veltrix.z3c");
  std::filesystem::remove("veltrix.z3e");

  // Another seed, then the first files resumed to 40 with that seed: the
  // permutations 21 to 40 are those of the other seed's 1 to 20.
  ASSERT_EQ(run({"-r", "20", "-s", "222"}), 0);
  const PermutationTable second = read_table("veltrix.z3c");
  const std::vector<std::pair<int, double>> second_maxima = read_maxima("veltrix.z3e");
  // These two moves overwrite the files of seed 222, whose contents were parsed above, so the next
  // run finds the 20 permutations of seed 111 and has 20 left to do.
  rename("first.z3c", "veltrix.z3c");
  rename("first.z3e", "veltrix.z3e");
  ASSERT_EQ(run({"-r", "40", "-s", "222"}), 0);
  const PermutationTable resumed = read_table("veltrix.z3c");
  ASSERT_EQ(resumed.permutations, 40);
  ASSERT_EQ(resumed.rows.size(), scan.size());
  for (std::size_t k = 0; k < scan.size(); ++k) {
    // Counts of the two halves add up: 3 of 20 and 5 of 20 give 8 of 40, and the p-value becomes
    // 0.2.
    EXPECT_EQ(resumed.rows[k].count, first.rows[k].count + second.rows[k].count);
    EXPECT_NEAR(resumed.rows[k].p_value, resumed.rows[k].count / 40.0, 1e-6);
    EXPECT_EQ(resumed.rows[k].statistic, first.rows[k].statistic);
  }
  const std::vector<std::pair<int, double>> maxima = read_maxima("veltrix.z3e");
  ASSERT_EQ(maxima.size(), 40u);
  // Indices 20 to 39 are the resumed part; index 20 holds permutation 21, whose maximum must equal
  // that of permutation 1 under seed 222.
  for (int j = 0; j < 20; ++j) {
    EXPECT_EQ(maxima[20 + j].first, 21 + j);
    EXPECT_EQ(maxima[20 + j].second, second_maxima[j].second);
  }
}

// A scan and seeded permutation runs on one thread and on eight write the
// same files, byte for byte, and so do the permutations' continuations from
// 20 to 40:
// interval mapping of a backcross and of an F2, and composite interval
// mapping with Stepscan's cofactors (the verbose console included).
TEST_F(IntscanResamplingTest, PermutationFilesDoNotDependOnTheNumberOfThreads) {
  struct Case {
    const char* name;
    bool intercross;
    const char* model;
    bool verbose;
  };
  const Case cases[] = {{"IM backcross", false, "3", false},
                        {"IM F2", true, "3", false},
                        {"CIM backcross", false, "6", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cross = testing::scan::simulate_scan_cross(
        c.intercross, {{{0.0, 0.1, 0.2, 0.3}, 0.0}, {{0.0, 0.12, 0.25}, 0.0}},
        {{1, 0.15, 0.8, 0.3}, {2, 0.2, 0.6, 0.0}}, 60, 33u);
    write_data();
    EngineState& state = engine_state();
    ASSERT_EQ(call_module(stepscan_main,
                          {"Stepscan", "-V", "-A", "-i", "cross.inp", "-o", "tmp.00r", "-m",
                           "map.inp", "-M", "0", "-t", "1", "-F", "0.1", "-B", "0.1"},
                          {nullptr, state.output, state.errors}),
              testing::ran_to_end(0));
    // The options are spelled out because run() passes "-V" in each call, and the verbose case has
    // to leave it out. The ranking and window options are given for model 3 too, so the cases
    // share one list.
    std::vector<std::string> options = {"-A", "-i", "cross.inp", "-m", "map.inp", "-o", "out.qrt",
                                        "-t", "1",  "-d", "5",         "-M", c.model, "-S",
                                        "tmp.00r", "-n", "2", "-w", "10"};
    if (!c.verbose) options.push_back("-V");
    // The model number is part of the file names: model 3 writes "veltrix.z3c" and model 6 writes
    // "veltrix.z6c".
    const std::string stem = std::string("veltrix.z") + c.model;
    std::vector<std::string> files[2];
    for (int pass = 0; pass < 2; ++pass) {
      ::setenv("VELTRIX_THREADS", pass == 0 ? "1" : "8", 1);
      // Files left by the first pass already hold 40 permutations, so the second pass would resume
      // from them and not compute its own.
      for (const std::string& file : {stem + "c", stem + "e", std::string("LRvals.txt")}) {
        std::filesystem::remove(file);
      }
      clear_output();
      std::filesystem::remove("out.qrt");
      ASSERT_EQ(intscan(options), 0);
      // "LRvals.txt" numbers the tests and scans of the process.
      engine_state().permutation_tests = 0;
      engine_state().permuted_scans = 0;
      // The second call finds the files of the first and continues from 20 to 40, so a single pass
      // covers both a fresh start and a continuation.
      for (const char* permutations : {"20", "40"}) {
        std::vector<std::string> resampling = options;
        resampling.insert(resampling.end(), {"-r", permutations, "-s", "111"});
        ASSERT_EQ(intscan(resampling), 0);
      }
      files[pass] = {read_file(stem + "c"), read_file(stem + "e"), read_file("LRvals.txt"),
                     output(), read_file("out.qrt")};
    }
    ::unsetenv("VELTRIX_THREADS");
    // Guards the comparison below: two missing or unfinished files would also be equal to each
    // other.
    EXPECT_THAT(files[0][0], HasSubstr(" -perm 40   -start "));
    for (std::size_t k = 0; k < files[0].size(); ++k) EXPECT_EQ(files[0][k], files[1][k]) << k;
    if (c.verbose) {
      EXPECT_THAT(files[0][3], HasSubstr("Chromosome 2, Marker "));
    }
  }
}

TEST_F(IntscanResamplingTest, OnePermutationIsOneScanOfTheDataAsTheyAre) {
  write_data();
  ASSERT_EQ(run({}), 0);
  const std::vector<ResultRow> scan = testing::scan::read_result_rows("out.qrt");
  ASSERT_EQ(run({"-r", "1"}), 0);
  const PermutationTable table = read_table("veltrix.z3c");
  EXPECT_EQ(table.permutations, 1);
  for (const TableRow& row : table.rows) {
    // The single scan uses the unpermuted data, so it reaches its own statistic at each position:
    // count 1 of 1, p-value 1.
    EXPECT_EQ(row.count, 1);
    EXPECT_EQ(row.p_value, 1.0);
  }
  const std::vector<std::pair<int, double>> maxima = read_maxima("veltrix.z3e");
  ASSERT_EQ(maxima.size(), 1u);
  double largest = 0.0;
  for (const ResultRow& row : scan) largest = std::max(largest, row.entry[1]);
  EXPECT_NEAR(maxima[0].second, largest, 1e-5);
}

TEST_F(IntscanResamplingTest, PermutedScansFitTheTraitValuesInTheDrawnOrder) {
  write_data();
  ASSERT_EQ(run({"-r", "3", "-s", "99"}), 0);
  const std::vector<std::vector<double>> permuted = read_permuted_scans("LRvals.txt");
  ASSERT_EQ(permuted.size(), 3u);

  // The draws of the run: the generator seeded as the command line seeds it,
  // then one cyclic shuffle of the running order per permutation.
  uniform_deviate(-99);
  // The vector's contents are not used; the call stands here to bring the generator to the state
  // the run has before its first shuffle. A draw more or less at this point would change the
  // orders that follow.
  free_dvector(uniform_vector(-2), 0, 2);
  const int n = cross.size();
  // One element more than there are individuals, because the shuffle works on indices 1 to n;
  // element 0 is not used.
  std::vector<int> order(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) order[k] = k;
  const std::vector<testing::scan::ScanPosition> positions =
      testing::scan::scan_positions(cross, 0.05);
  for (std::size_t scan = 0; scan < permuted.size(); ++scan) {
    // The order is not reset between scans: each shuffle starts from the result of the one before,
    // so the scans must be checked in sequence.
    shuffle_ivector(order.data(), 1, n);
    ASSERT_EQ(permuted[scan].size(), positions.size());
    for (std::size_t k = 0; k < positions.size(); ++k) {
      std::vector<std::vector<double>> X;
      std::vector<double> y;
      std::vector<std::vector<double>> priors;
      for (int i = 0; i < n; ++i) {
        X.push_back({1.0});
        // Only trait values move, while the genotype probabilities stay with individual i. With
        // order[1] = 5, the first individual is fitted with the trait of the fifth, trait[4].
        y.push_back(cross.trait[order[i + 1] - 1]);
        priors.push_back(testing::scan::flanking_probabilities(cross, i, positions[k]));
      }
      const double lr =
          testing::scan::fit_mixture(X, y, priors, testing::scan::QtlEffects::kBackcross).lr;
      // The tolerance leaves room for a printed value rounded to two decimals, which is off by at
      // most 0.005.
      EXPECT_NEAR(permuted[scan][k], lr, 0.0051) << "scan " << scan + 1 << ", position " << k;
    }
  }
}

// The rows of a sums file: chromosome, marker, position and six sums.
std::vector<std::vector<double>> read_sums(const std::string& path) {
  std::ifstream in(path);
  std::string word;
  while (in >> word && word != "-start") {
  }
  std::vector<std::vector<double>> rows;
  while (in >> word && word != "-e" && word != "-end") {
    // Nine numbers per row: the word already read is the chromosome, and the eight that follow put
    // marker and position at 1 and 2 and the sums at 3 to 8.
    std::vector<double> row{std::stod(word)};
    for (int k = 0; k < 8; ++k) {
      in >> word;
      row.push_back(std::stod(word));
    }
    rows.push_back(row);
  }
  return rows;
}

TEST_F(IntscanResamplingTest, BootstrapAddsOneReplicatePerCall) {
  write_data();
  ASSERT_EQ(run({}), 0);
  const std::vector<ResultRow> scan = testing::scan::read_result_rows("out.qrt");
  ASSERT_EQ(run({"-b", "1"}), 0);
  EXPECT_THAT(read_file("veltrix.z3a"), HasSubstr(" -filetype Isboot.out \n"));
  EXPECT_THAT(read_file("veltrix.z3a"), HasSubstr("D2  -boots 0  -start"));
  const std::vector<std::vector<double>> zeros = read_sums("veltrix.z3a");
  ASSERT_EQ(zeros.size(), scan.size());
  // The start file holds the positions with zero sums, and the first replicate goes into the other
  // file.
  for (const std::vector<double>& row : zeros) {
    for (int k = 3; k < 9; ++k) EXPECT_EQ(row[k], 0.0);
  }
  EXPECT_THAT(read_file("veltrix.z3b"), HasSubstr("D2  -boots 1  -start"));

  // The caller makes the last sums the next start.
  rename("veltrix.z3b", "veltrix.z3a");
  ASSERT_EQ(run({"-b", "1"}), 0);
  EXPECT_THAT(read_file("veltrix.z3b"), HasSubstr("D2  -boots 2  -start"));
  const std::vector<std::vector<double>> sums = read_sums("veltrix.z3b");
  ASSERT_EQ(sums.size(), scan.size());
  for (std::size_t k = 0; k < scan.size(); ++k) {
    // In a backcross row, entry 1 is the likelihood ratio and entry 4 the effect. Both calls read
    // the same cross file, so the two replicates equal the plain scan: a ratio of 3 gives the sums
    // 6 and 18.
    const double lr = scan[k].entry[1];
    const double a = scan[k].entry[4];
    EXPECT_EQ(sums[k][0], scan[k].chromosome);
    EXPECT_NEAR(sums[k][2], scan[k].position, 1e-4);
    EXPECT_NEAR(sums[k][3], 2 * lr, 1e-4);
    EXPECT_NEAR(sums[k][4], 2 * lr * lr, 1e-3);
    EXPECT_NEAR(sums[k][5], 2 * a, 1e-6);
    EXPECT_NEAR(sums[k][6], 2 * a * a, 1e-6);
    EXPECT_EQ(sums[k][7], 0.0);
  }
}

TEST_F(IntscanResamplingTest, JackknifeSumsTheFitsWithoutEachIndividual) {
  cross = testing::scan::simulate_scan_cross(false, {{{0.0, 0.1, 0.2}, 0.0}}, {{1, 0.12, 1.5, 0.0}},
                                             25, 4u);
  // A missing trait value leaves 24 of the 25 individuals usable, hence 24 replicates.
  cross.trait[6] = std::nan("");
  write_data();
  ASSERT_EQ(run({"-d", "10"}), 0);
  ASSERT_EQ(run({"-d", "10", "-b", "2"}), 0);
  // 24 replicates, written to the j- and i-files in turn: the last to the i-file.
  EXPECT_THAT(read_file("veltrix.z3i"), HasSubstr(" -filetype Isjack.out \n"));
  EXPECT_THAT(read_file("veltrix.z3i"), HasSubstr("D2  -boots 24  -start"));
  EXPECT_THAT(read_file("veltrix.z3j"), HasSubstr("D2  -boots 23  -start"));
  const std::vector<std::vector<double>> sums = read_sums("veltrix.z3i");
  // The step of 0.1 Morgans matches the "-d 10" of the runs above, not the default of run().
  const std::vector<testing::scan::ScanPosition> positions =
      testing::scan::scan_positions(cross, 0.1);
  ASSERT_EQ(sums.size(), positions.size());
  for (std::size_t k = 0; k < positions.size(); ++k) {
    double lr = 0.0;
    double a = 0.0;
    for (int out = 0; out < cross.size(); ++out) {
      // An individual without a trait value contributes to no fit, so leaving it out makes no
      // replicate.
      if (std::isnan(cross.trait[out])) continue;
      std::vector<std::vector<double>> X;
      std::vector<double> y;
      std::vector<std::vector<double>> priors;
      for (int i = 0; i < cross.size(); ++i) {
        if (i == out || std::isnan(cross.trait[i])) continue;
        X.push_back({1.0});
        y.push_back(cross.trait[i]);
        priors.push_back(testing::scan::flanking_probabilities(cross, i, positions[k]));
      }
      const testing::scan::MixtureReference fit =
          testing::scan::fit_mixture(X, y, priors, testing::scan::QtlEffects::kBackcross);
      lr += fit.lr;
      a += fit.a;
    }
    // The file holds sums over 24 replicates, so the tolerance is 1e-4 for each of them.
    EXPECT_NEAR(sums[k][3], lr, 24e-4) << "position " << k;
    EXPECT_NEAR(sums[k][5], a, 24e-4) << "position " << k;
  }
}

}  // namespace
}  // namespace engine
