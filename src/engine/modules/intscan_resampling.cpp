#include "engine/modules/intscan_resampling.h"

#include <array>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/engine_state.h"
#include "engine/core/file_access.h"
#include "engine/core/file_types.h"
#include "engine/core/file_words.h"
#include "engine/core/individual.h"
#include "engine/core/linpak_workspace.h"
#include "engine/core/number_text.h"
#include "engine/core/uniform_generator.h"
#include "engine/modules/intscan_scan.h"
#include "foundation/format_text.h"
#include "foundation/parallel_for.h"
#include "foundation/result_row.h"

namespace engine {
namespace {

constexpr const char* kPermutedScansFile = "LRvals.txt";
// A result row's words: the chromosome, the marker and the position, then
// its columns.
constexpr int kWordsBeforeColumns = 3;
constexpr int kResultRowWords = kWordsBeforeColumns + kResultColumns;

// File types of the resampling files.
constexpr int kPermutationMaximaType = 61;
constexpr int kPermutationTableType = 62;
constexpr int kBootstrapType = 63;
constexpr int kJackknifeType = 64;

std::string resampling_file(const IntscanRun& run, char kind) {
  return FormatText("%s.z%d%c", run.P->stem.c_str(), run.P->Model, kind);
}

int count_test_positions(const IntscanRun& run) {
  int count = 0;
  walk_scan(
      run, [](const genome_node*) {}, [](genome_node*) {},
      [&](genome_node*, double, double) { ++count; });
  return count;
}

// Reads the words of the result file up to the "-s" of the block of this
// run's model and trait. Returns 0 when found, -2 when the file ends before.
int find_result_block(WordReader& words, params* P) {
  int model = -1;
  int trait = -1;
  while (words.next()) {
    const std::string& word = words.word();
    if (word == "-Model") {
      if (!words.next()) break;
      model = to_int32(words.word());
    } else if (word == "-background") {
      if (!words.next()) break;
    } else if (word == "-trait") {
      if (!words.next()) break;
      trait = to_int32(words.word());
    } else if (word == "-rwd") {
      P->rwd = 1;
    } else if (word == "-s" && model == P->Model && trait == P->whichtrait) {
      return 0;
    }
  }
  return -2;
}

// Reads the next row of a result block: false at "-e" or the end of the file.
bool read_result_row(WordReader& words, std::array<std::string, kResultRowWords>& row) {
  for (std::string& field : row) {
    if (!words.next() || words.word() == "-e") return false;
    field = words.word();
  }
  return true;
}

// The word of the unpermuted statistic in the result rows (1-based).
int statistic_column(const params* P) {
  if (P->cross == kSelfed || P->cross == kRandomMated) {
    if (P->Hypothesis == 2 || P->Hypothesis == 31) return kWordsBeforeColumns + kLrH1H3;
    if (P->Hypothesis == 3 || P->Hypothesis == 32) return kWordsBeforeColumns + kLrH2H3;
  }
  return kWordsBeforeColumns + kMainLr;
}

// The unpermuted statistics G[1..] of the run's block in the result file.
int read_result_statistics(IntscanRun& run, std::vector<double>& G) {
  InputFile file(run.P->zfile);
  if (!file) return -1;
  WordReader words(file.get());
  if (find_result_block(words, run.P) != 0) return -2;
  const int column = statistic_column(run.P);
  std::array<std::string, kResultRowWords> row;
  std::size_t k = 0;
  while (read_result_row(words, row)) {
    if (++k < G.size()) G[k] = to_double(row[static_cast<std::size_t>(column) - 1]);
  }
  return static_cast<int>(k);
}

// The comparisonwise table of an earlier call: statistics G and counts H of
// every position. Returns the number of permutations recorded, -1 when the
// file does not open, -2 when it records none.
int read_permutation_table(params* P, const std::string& path, std::vector<int>& H,
                           std::vector<double>& G) {
  InputFile file(path);
  if (!file) return -1;
  WordReader words(file.get());
  int recorded = -2;
  while (words.next()) {
    const std::string& word = words.word();
    if (word == "-rwd") {
      P->rwd = 1;
    } else if (word == "-perm") {
      if (!words.next()) break;
      recorded = to_int32(words.word());
    } else if (word == "-start") {
      std::array<std::string, 7> fields;
      for (std::size_t k = 1;; ++k) {
        bool complete = true;
        for (std::string& field : fields) {
          if (!words.next() || words.word() == "-end") {
            complete = false;
            break;
          }
          field = words.word();
        }
        if (!complete) break;
        if (k < G.size()) {
          G[k] = to_double(fields[4]);
          H[k] = to_int32(fields[6]);
        }
      }
    }
  }
  return recorded;
}

void write_permutation_table(const IntscanRun& run, const std::string& path,
                             const std::vector<double>& G, const std::vector<int>& H, int done) {
  OutputFile file(path, "a");
  if (!file) return;
  FILE* out = file.get();
  if (run.P->rwd != 0) put(out, "     -rwd ");
  put(out, " -perm %d   -start ", done);
  std::size_t k = 0;
  walk_scan(
      run, [](const genome_node*) {}, [](genome_node*) {},
      [&](genome_node* node, double, double position) {
        ++k;
        put(out, "\n%5d %3d %3d %8.5f %10.5f %10.6f %10d", static_cast<int>(k), node->chromosome,
            node->marker, position, G[k], static_cast<double>(H[k]) / done, H[k]);
      });
  put(out, "    -end\n");
}

void write_permutation_maxima(const std::string& path, int permutation, const double* maxima,
                              int last) {
  OutputFile file(path, "a");
  if (!file) return;
  put(file.get(), "\n%5d", permutation);
  for (int c = 0; c <= last; ++c) put(file.get(), " %15.5f", maxima[c]);
}

// A statistic to the seven decimals of the result rows, from which the
// unpermuted statistics are read: the nearest double to the printed value.
double as_printed(double statistic) { return std::nearbyint(statistic * 1e7) / 1e7; }

// Counts, at every position, the permuted statistics that reach the
// unpermuted one (compared as printed, so that the data as they are reach
// their own statistics), and logs the permuted scan to "LRvals.txt".
class PermutationCounter {
 public:
  PermutationCounter(const std::vector<double>& G, std::vector<int>& H) : G_(G), H_(H) {}
  void add(const std::vector<double>& statistics) {
    OutputFile log(kPermutedScansFile, "a");
    if (log) put(log.get(), "%4d  ", ++engine_state().permuted_scans);
    double largest = 0.0;
    for (std::size_t k = 1; k < statistics.size(); ++k) {
      const double statistic = statistics[k];
      if (k < G_.size() && as_printed(statistic) >= G_[k]) ++H_[k];
      if (statistic > largest) largest = statistic;
      if (log) put(log.get(), "%.2f ", statistic);
    }
    if (log) put(log.get(), "max = %f\n", largest);
  }

 private:
  const std::vector<double>& G_;
  std::vector<int>& H_;
};

// One permuted scan, kept until it is written in the order of the
// permutations: the permuted response, the statistic (result entry 1) of
// every position, the largest statistics of the genome and of each
// chromosome, and the scan's console lines.
struct PermutedScan {
  std::vector<double> response;    // [1..n]
  std::vector<double> statistics;  // [1..positions]
  std::vector<double> maxima;      // [0..chromosomes]
  std::string console;
};

class StatisticSink : public ScanSink {
 public:
  explicit StatisticSink(std::vector<double>& statistics) : statistics_(statistics) {}
  void position(const genome_node*, double, const double* row) override {
    statistics_.push_back(row[kMainLr]);
  }

 private:
  std::vector<double>& statistics_;
};

// Scans the permuted response of `scan` with the run and keeps the outcome.
void scan_permuted(IntscanRun& run, PermutedScan& scan) {
  scan.console.clear();
  scan.statistics.assign(1, 0.0);
  const ConsoleCapture capture(scan.console);
  run.response = scan.response.data();
  StatisticSink sink(scan.statistics);
  scan_genome(run, &sink);
  scan.maxima.assign(run.maxima, run.maxima + run.map->chromosomes + 1);
}

// The runs that scan permutations: the run itself on the calling thread
// (worker 0) and copies of it for the other threads. The first scan runs
// alone, its intervals spread over the threads, while it fills the prior
// cache; after it several scans run at a time, one per thread. While scans
// write genotype tables to the log they run one at a time on the calling
// thread.
class PermutationWorkers {
 public:
  explicit PermutationWorkers(IntscanRun& run) : run_(run), threads_(WorkerThreadCount()) {}
  // How many scans to run next, at most `remaining`.
  int batch(int remaining) {
    if (engine_state().debug_level > 1) return 1;
    if (run_.priors->enabled() && !run_.priors->full()) return 1;
    return std::min(remaining, threads_ * kScansPerThread);
  }
  void scan(std::vector<PermutedScan>& scans, int count) {
    if (count == 1) {
      run_.parallel_positions = true;
      scan_permuted(run_, scans[0]);
      run_.parallel_positions = false;
      return;
    }
    const int threads = std::min(threads_, count);
    while (static_cast<int>(copies_.size()) + 1 < threads) {
      copies_.push_back(std::make_unique<ScanWorker>(run_));
    }
    ParallelFor(count, threads, [&](int worker, int index) {
      IntscanRun& run = worker == 0 ? run_ : copies_[worker - 1]->run();
      scan_permuted(run, scans[index]);
    });
  }

 private:
  static constexpr int kScansPerThread = 4;
  IntscanRun& run_;
  int threads_;
  std::vector<std::unique_ptr<ScanWorker>> copies_;
};

// The number after "-boots" in a sums file: -2 when there is none, -3 when
// nothing follows it.
int read_resample_count(const std::string& path) {
  InputFile file(path);
  if (!file) return -2;
  WordReader words(file.get());
  if (!words.skip_to("-boots")) return -2;
  if (!words.next()) return -3;
  return to_int32(words.word());
}

// Starts a sums file with the positions of the run's block in the result
// file and six zero sums each.
int start_sums_file(IntscanRun& run, const std::string& path) {
  OutputFile out(path, "a");
  if (!out) return 0;
  int found = -2;
  InputFile file(run.P->zfile);
  if (file) {
    WordReader words(file.get());
    found = find_result_block(words, run.P);
    std::array<std::string, kResultRowWords> row;
    while (found == 0 && read_result_row(words, row)) {
      put(out.get(), "\n %5s ", row[0].c_str());
      put(out.get(), " %5s ", row[1].c_str());
      put(out.get(), " %10s   0.0   0.0   0.0   0.0   0.0   0.0", row[2].c_str());
    }
  }
  put(out.get(), "   -end\n ");
  return found;
}

// Writes, per position, the sums of the sums file plus this scan's
// statistics: LR, LR^2, a, a^2, d, d^2. A sums file without rows for the
// positions counts as sums of zero.
class SumsRowSink : public ScanSink {
 public:
  SumsRowSink(const IntscanRun& run, const std::string& output, const std::string& sums)
      : intercross_(result_class(run.P) == kClassIntercross ||
                    result_class(run.P) == kClassRandomMated),
        output_(output, "a"),
        sums_(sums) {
    if (!sums_) return;
    reader_.emplace(sums_.get());
    rows_ = find_sums_block(*reader_, run.P);
  }
  void position(const genome_node* node, double position, const double* row) override {
    std::array<double, 6> sums{};
    read_sums(sums);
    if (!output_) return;
    const double lr = row[kMainLr];
    if (intercross_) {
      const double a = row[kAdditiveH3];
      const double d = row[kDominanceH3];
      put(output_.get(), "\n%2d %2d %7.4f %20.5f %20.5f %20.15f %20.15f %20.15f %20.15f",
          node->chromosome, node->marker, position, sums[0] + lr, sums[1] + lr * lr, sums[2] + a,
          sums[3] + a * a, sums[4] + d, sums[5] + d * d);
    } else {
      const double a = row[kTwoGenotypeAdditive];
      put(output_.get(), "\n%2d %2d %7.4f %20.5f %20.5f %20.15f %20.15f  0.0 0.0", node->chromosome,
          node->marker, position, sums[0] + lr, sums[1] + lr * lr, sums[2] + a, sums[3] + a * a);
    }
  }
  void finish() override {
    if (output_) put(output_.get(), "\n-e\n");
  }

 private:
  // Reads up to the "-start" of the block of the run's model and trait.
  static bool find_sums_block(WordReader& words, const params* P) {
    int model = -1;
    int trait = -1;
    while (words.next()) {
      const std::string& word = words.word();
      if (word == "-Model" && words.next()) {
        model = to_int32(words.word());
      } else if (word == "-trait" && words.next()) {
        trait = to_int32(words.word());
      } else if (word == "-start" && model == P->Model && trait == P->whichtrait) {
        return true;
      }
    }
    return false;
  }
  // The sums of the next row (chromosome, marker, position and six sums).
  void read_sums(std::array<double, 6>& sums) {
    if (!rows_) return;
    std::array<std::string, 9> words;
    for (std::string& word : words) {
      if (!reader_->next() || word_is_keyword(reader_->word())) {
        rows_ = false;
        return;
      }
      word = reader_->word();
    }
    for (std::size_t k = 0; k < sums.size(); ++k) sums[k] = to_double(words[k + 3]);
  }
  static bool word_is_keyword(const std::string& word) { return word == "-end" || word == "-e"; }

  bool intercross_;
  OutputFile output_;
  InputFile sums_;
  std::optional<WordReader> reader_;
  bool rows_ = false;
};

// The recorded replicate count of a sums file, or a new sums file with its
// header and zero sums (count 0).
int resume_or_start_sums(IntscanRun& run, const std::string& path) {
  if (file_exists(path)) {
    const int count = read_resample_count(path);
    return count > 0 ? count : 0;
  }
  write_output_header(run.program, path, run.start, 0, kBootstrapType, run.P);
  write_block_header(run, path, BlockKind::kResamplingSums, 0);
  start_sums_file(run, path);
  return 0;
}

}  // namespace

void run_permutation_test(IntscanRun& run) {
  params* P = run.P;
  const int npos = count_test_positions(run);
  std::vector<double> G(static_cast<std::size_t>(npos) + 1, 0.0);
  std::vector<int> H(static_cast<std::size_t>(npos) + 1, 0);
  const std::string table = resampling_file(run, 'c');
  const std::string maxima = resampling_file(run, 'e');

  int j = 1;
  const int recorded = file_exists(table) ? read_permutation_table(P, table, H, G) : -1;
  if (recorded >= 0) {
    j = recorded + 1;
  } else {
    std::fill(G.begin(), G.end(), 0.0);
    std::fill(H.begin(), H.end(), 0);
    read_result_statistics(run, G);
    write_output_header(run.program, maxima, run.start, 1, kPermutationMaximaType, P);
    write_block_header(run, maxima, BlockKind::kExperimentwiseMaxima);
  }
  bool shuffle = true;
  if (P->permutations == 1) {
    P->permutations = j;
    shuffle = false;
  }
  append_text_file(kPermutedScansFile,
                   FormatText("Trait - %d\n", ++engine_state().permutation_tests));

  const int u = run.n;
  const double* y = run.ws->y[1];
  std::vector<int> order(static_cast<std::size_t>(run.nn) + 1);
  for (int k = 0; k <= run.nn; ++k) order[k] = k;
  // The permutations move the trait values only: the priors stay.
  run.priors->enable(npos, run.n);
  run.statistic_only = true;
  run.parallel_positions = false;  // the permutations share the threads
  PermutationWorkers workers(run);
  PermutationCounter counter(G, H);
  std::vector<PermutedScan> scans;
  while (j <= P->permutations) {
    const int count = workers.batch(P->permutations - j + 1);
    if (static_cast<int>(scans.size()) < count) scans.resize(static_cast<std::size_t>(count));
    // The orders are drawn in sequence, as one scan after another would draw them.
    for (int b = 0; b < count; ++b) {
      if (shuffle) shuffle_ivector(order.data(), 1, u);
      std::vector<double>& permuted = scans[b].response;
      permuted.assign(static_cast<std::size_t>(run.nn) + 1, 0.0);
      for (int k = 1; k <= u; ++k) permuted[k] = y[order[k]];
    }
    workers.scan(scans, count);
    for (int b = 0; b < count; ++b, ++j) {
      const PermutedScan& scan = scans[b];
      if (!scan.console.empty()) console_printf("%s", scan.console.c_str());
      counter.add(scan.statistics);
      write_permutation_maxima(maxima, j, scan.maxima.data(),
                               P->rwd != 0 ? run.map->chromosomes : 0);
      write_output_header(run.program, table, run.start, 0, kPermutationTableType, P);
      write_block_header(run, table, BlockKind::kComparisonwisePermutations);
      write_permutation_table(run, table, G, H, j);
    }
  }
  run.priors->disable();
  run.statistic_only = false;
  run.parallel_positions = true;
  run.response = y;
}

void run_bootstrap(IntscanRun& run) {
  const std::string sums = resampling_file(run, 'a');
  const std::string output = resampling_file(run, 'b');
  const int count = resume_or_start_sums(run, sums);
  write_output_header(run.program, output, run.start, 0, kBootstrapType, run.P);
  write_block_header(run, output, BlockKind::kResamplingSums, count + 1);
  SumsRowSink sink(run, output, sums);
  scan_genome(run, &sink);
}

void run_jackknife(IntscanRun& run) {
  std::string sums = resampling_file(run, 'i');
  std::string output = resampling_file(run, 'j');
  int count = resume_or_start_sums(run, sums) + 1;
  write_output_header(run.program, output, run.start, 0, kJackknifeType, run.P);
  write_block_header(run, output, BlockKind::kResamplingSums, count);
  const int first = count;
  for (int k = first; k <= run.nn; ++k) {
    individual& left_out = run.individuals[k];
    if (left_out.in_use != 'y') continue;
    left_out.in_use = 'n';
    collect_response(run);
    write_output_header(run.program, output, run.start, 0, kJackknifeType, run.P);
    write_block_header(run, output, BlockKind::kResamplingSums, count);
    {
      SumsRowSink sink(run, output, sums);
      scan_genome(run, &sink);
    }
    ++count;
    left_out.in_use = 'y';
    std::swap(sums, output);
  }
  collect_response(run);
}

}  // namespace engine
