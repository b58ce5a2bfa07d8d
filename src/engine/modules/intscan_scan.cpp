/*
 * Walks the test positions of a genome range, fits each one and hands its row of statistics to a
 * sink, while tracking the largest likelihood ratio of the genome and of each chromosome. For each
 * interval the background is chosen and fitted first, and the resulting L0 goes to the tests at
 * that interval's positions. scan_genome does this in a single walk or through ParallelScan, which
 * lists the intervals, fits them on threads and then replays the rows in scan order. A separate
 * function appends the headers of the output blocks.
 */
#include "engine/modules/intscan_scan.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/engine_state.h"
#include "engine/core/file_access.h"
#include "engine/core/file_words.h"
#include "engine/core/linpak_workspace.h"
#include "engine/modules/intscan_background.h"
#include "engine/modules/intscan_fit.h"
#include "engine/modules/likelihood_ratio_note.h"
#include "foundation/parallel_for.h"
#include "foundation/result_row.h"

namespace engine {
namespace {

constexpr const char* kIntscanProgressFile = "Iscan.t~t";

bool telomeric(const FlankingDistances& distances) {
  return distances.left == kTelomereDistance || distances.right == kTelomereDistance;
}

// Each line begins with its newline instead of ending with one, so the caller's next text must
// start with a newline too. The trait's name is looked up by whichtrait even when the printed
// number differs from it.
void write_common_block_lines(FILE* out, const IntscanRun& run, int printed_trait) {
  const params* P = run.P;
  const markermap* map = run.map;
  put(out, "\n#The position is from the left telomere on the chromosome");
  put(out, "\n-window     %6.2f      Window size for models 5 and 6", P->window);
  put(out, "\n-background %6d      Background parameters in model 6", P->nbp);
  put(out, "\n-Model      %6d      Model number", P->Model);
  if (map->trait_names != nullptr) {
    put(out, "\n-trait      %6d      Analyzed trait [%s]", printed_trait,
        map->trait_names[P->whichtrait]);
  } else {
    put(out, "\n-trait      %6d      Trait analyzed", printed_trait);
  }
  put(out, "\n-cross      %6s      Cross", P->Thecross.c_str());
  put(out, "%s", kLikelihoodRatioNote);
}

void write_column_titles(FILE* out, const params* P) {
  put(out, "\n#  Test Site   *");
  put(out, " Like. Ratio Test Statistics   *     Additive       *     Dominance        * Misc. HT");
  put(out, "\n c  m position");
  const int cls = result_class(P);
  // Both layouts name eighteen columns to match the result row; this one has five real titles and
  // thirteen dotted fillers.
  if (cls == kClassBackcrossP1 || cls == kClassBackcrossP2 || cls == kClassRecombinantInbred) {
    put(out,
        "     H0:H1          R2(0:1)        TR2(0:1)        H1:a            S1            ....    "
        "       ....          ....           ....           ....           ....          ....     "
        "        .....           ....          .....         .....           ....          "
        ".....\n-s");
  } else {
    put(out,
        "     H0:H3          H1:H3          H2:H3           H1:a           H3:a           H2:d    "
        "       H3:d          H0:H1          H0:H2         R2(0:1)        R2(0:2)        R2(0:3) "
        "        TR2(0:1)       TR2(0:2)       TR2(0:3)         S1             S2             S3 "
        "\n-s");
  }
}

// The console line of a scan where node starts a chromosome (or the range).
void print_chromosome_start(const IntscanRun& run, const genome_node* node) {
  // Tested first, so that node->prev is read only for nodes after the start of the range.
  if (node == run.first) {
    console_printf("\nChromosome %d, Marker ", node->chromosome);
  } else if (node->prev->chromosome != node->chromosome) {
    console_printf("R\nChromosome %d, Marker ", node->chromosome);
  }
}

// The console mark of the interval of node.
void print_interval_mark(const genome_node* node) {
  if (node->marker == 0) {
    console_printf("L.");
  } else {
    console_printf("%d.", node->marker);
  }
}

void write_progress_line(FILE* progress, const genome_node* node) {
  if (progress == nullptr) return;
  // Flushed after each line, so that the file shows the current interval while a long scan is
  // still running.
  put(progress, " Chromosome %d --- Marker %.3d\n", node->chromosome, node->marker);
  std::fflush(progress);
}

// The maxima of the scan and the sink take the position's row.
void record_row(IntscanRun& run, ScanSink* sink, const genome_node* node, double position,
                const double* row) {
  // Entry 0 is the whole genome and entry c chromosome c. Both start at 0 in scan_genome, so a
  // negative ratio never becomes a maximum.
  run.maxima[0] = std::max(run.maxima[0], row[kMainLr]);
  run.maxima[node->chromosome] = std::max(run.maxima[node->chromosome], row[kMainLr]);
  if (sink != nullptr) sink->position(node, position, row);
}

// A scan whose intervals are fitted on several threads: the background
// values of every interval are computed first, in scan order, on the calling
// thread (the run keeps them for its copies to share); each thread then
// fits whole intervals, priors included, with its own copy of the run, and
// the rows, console lines and progress lines follow in scan order.
class ParallelScan {
 public:
  ParallelScan(IntscanRun& run, int threads) : run_(run), threads_(threads) {}

  // The first walk only lists the intervals and their positions, since the threads need the whole
  // list before they start. A position belongs to the interval added last, so the interval
  // callback has to come before those of its positions.
  void run(ScanSink* sink) {
    int positions = 0;
    walk_scan(
        run_, [](const genome_node*) {}, [&](genome_node* node) {
          intervals_.emplace_back();
          intervals_.back().node = node;
        },
        [&](genome_node*, double x, double position) {
          intervals_.back().positions.push_back({x, position});
          ++positions;
        });
    // Must finish before the threads start: the copies share the design values and may only read
    // them.
    prepare();
    // Sized once, before the fits, so no row moves while threads write; the extra entry lets
    // positions count from 1.
    rows_.resize(static_cast<std::size_t>(positions) + 1);
    fit_intervals();
    write(sink);
  }

 private:
  struct Interval {
    genome_node* node = nullptr;
    std::vector<std::pair<double, double>> positions;  // offset x, printed position
    int first = 0;                                     // index of the first position
    std::string console;
  };

  // The background values and the numbers of the positions, in scan order.
  void prepare() {
    int index = 0;
    for (Interval& interval : intervals_) {
      choose_background(run_, interval.node);
      compute_background_values(run_);
      // Intervals of 3 and 2 positions get first = 1 and 4, so a thread can number its positions
      // without knowing how far the others are.
      interval.first = index + 1;
      index += static_cast<int>(interval.positions.size());
    }
  }

  void fit_intervals() {
    const int count = static_cast<int>(intervals_.size());
    const int threads = std::min(threads_, count);
    std::vector<std::unique_ptr<ScanWorker>> copies;
    // Worker 0 uses the run itself, so 4 threads need 3 copies. They are built here because the
    // workspace allocators may be called on the calling thread only.
    for (int w = 1; w < threads; ++w) copies.push_back(std::make_unique<ScanWorker>(run_));
    ParallelFor(count, threads, [&](int worker, int i) {
      IntscanRun& run = worker == 0 ? run_ : copies[worker - 1]->run();
      Interval& interval = intervals_[i];
      // Console output of the fits is held per interval, so that write can print it in scan order.
      const ConsoleCapture capture(interval.console);
      // Chosen again because the background model belongs to each copy, and prepare left the run
      // itself at the last interval.
      choose_background(run, interval.node);
      const double L0 = fit_background(run);
      int index = interval.first;
      for (const auto& [x, position] : interval.positions) {
        const FlankingDistances distances = flanking_distances(interval.node, run.map, x);
        test_position(run, interval.node, distances.left, distances.right, L0, index);
        const double* row = run.ws->results[1];
        // The workspace row is overwritten by the next test, so it is copied now. Each index
        // belongs to one interval, so the threads never write the same row.
        std::copy(row, row + rows_[index].size(), rows_[index].begin());
        ++index;
      }
    });
  }

  // Repeats the walk of run and relies on meeting the same intervals and positions in the same
  // order, because the stored results are matched by counting alone.
  void write(ScanSink* sink) {
    const bool verbose = run_.P->Verbosity == 1;
    FILE* progress = run_.progress_file ? open_file(kIntscanProgressFile, "w") : nullptr;
    std::size_t next = 0;
    std::size_t index = 0;
    walk_scan(
        run_,
        [&](const genome_node* node) {
          if (verbose) print_chromosome_start(run_, node);
        },
        [&](genome_node* node) {
          if (verbose) print_interval_mark(node);
          write_progress_line(progress, node);
          // Intervals are stored from 0 and rows from 1, hence the increment after use here and
          // before use for the rows.
          const std::string& console = intervals_[next++].console;
          if (!console.empty()) console_printf("%s", console.c_str());
        },
        [&](genome_node* node, double, double position) {
          record_row(run_, sink, node, position, rows_[++index].data());
        });
    close_file(kIntscanProgressFile, progress);
  }

  IntscanRun& run_;
  int threads_;
  std::vector<Interval> intervals_;
  std::vector<std::array<double, kResultColumns + 1>> rows_;  // [1..positions]
};

}  // namespace

// Appends, so that earlier blocks in the file are kept. If both attempts give no stream, the rows
// are dropped without an error.
ResultRowSink::ResultRowSink(const std::string& path)
    : path_(path), stream_(std::fopen(path.c_str(), "a")) {
  if (stream_ == nullptr) stream_ = open_file(path, "w");
}

ResultRowSink::~ResultRowSink() {
  if (stream_ != nullptr) close_file(path_, stream_);
}

void ResultRowSink::position(const genome_node* node, double position, const double* row) {
  if (stream_ == nullptr) return;
  put(stream_, "\n%2d %2d %7.4f ", node->chromosome, node->marker, position);
  // Entry 0 of the row is left out; the printed columns start at entry 1.
  for (int k = 1; k <= kResultColumns; ++k) put(stream_, "%14.7f ", row[k]);
}

// Writes the -e that ends the rows begun by the -s of the column titles. The destructor does not
// write it, so a scan that stops early leaves its block open.
void ResultRowSink::finish() {
  if (stream_ != nullptr) put(stream_, "\n-e\n");
}

// Marker 0, the stretch before the first marker, is accepted; an interval of zero length is not,
// as it has no room for a test position.
bool scanned_node(const genome_node* node, const markermap* map) {
  return node->marker >= 0 && node->marker <= map->markers_per_chrom[node->chromosome] &&
         node->distance > 0.0;
}

// Returns the largest likelihood ratio, or 0 if no position exceeds it. The response and the fit
// workspace must be set up beforehand; sink may be null when only the maxima matter.
double scan_genome(IntscanRun& run, ScanSink* sink) {
  const params* P = run.P;
  const bool verbose = P->Verbosity == 1;
  std::fill(run.maxima, run.maxima + run.map->chromosomes + 1, 0.0);
  // The genotype tables of the log are written position by position.
  const int threads = run.parallel_positions && engine_state().debug_level <= 1
                          ? WorkerThreadCount()
                          : 1;
  if (threads > 1) {
    ParallelScan(run, threads).run(sink);
    if (verbose) console_printf("R\n");
    if (sink != nullptr) sink->finish();
    return run.maxima[0];
  }
  FILE* progress = run.progress_file ? open_file(kIntscanProgressFile, "w") : nullptr;
  // Points into the workspace, where each test_position call puts its results, so a row has to be
  // recorded before the next test.
  const double* row = run.ws->results[1];
  // Set once per interval and reused by all of its positions, which is why it lives outside the
  // callbacks.
  double L0 = 0.0;
  int index = 0;
  walk_scan(
      run,
      [&](const genome_node* node) {
        if (verbose) print_chromosome_start(run, node);
      },
      [&](genome_node* node) {
        if (verbose) print_interval_mark(node);
        write_progress_line(progress, node);
        choose_background(run, node);
        L0 = fit_background(run);
      },
      [&](genome_node* node, double x, double position) {
        const FlankingDistances distances = flanking_distances(node, run.map, x);
        // The number runs on across chromosomes from 1, matching the numbering of the threaded
        // scan.
        test_position(run, node, distances.left, distances.right, L0, ++index);
        if (engine_state().debug_level > 1 && telomeric(distances)) write_genotype_table(run);
        record_row(run, sink, node, position, row);
      });
  if (verbose) console_printf("R\n");
  if (sink != nullptr) sink->finish();
  close_file(kIntscanProgressFile, progress);
  return run.maxima[0];
}

void write_block_header(const IntscanRun& run, const std::string& path, BlockKind kind,
                        int count) {
  OutputFile file(path, "a");
  if (!file) return;
  FILE* out = file.get();
  const params* P = run.P;
  // With offset 3 and whichtrait 2, scan results print trait 3 + 2 - 1 = 4, while the other kinds
  // print 2.
  const int printed_trait = (kind == BlockKind::kScanResults ? run.offset : 1) + P->whichtrait - 1;
  write_common_block_lines(out, run, printed_trait);
  switch (kind) {
    case BlockKind::kScanResults:
      write_column_titles(out, P);
      break;
    case BlockKind::kComparisonwisePermutations:
      put(out, "\n#Position is from the left telomere on the chromosome");
      put(out, "\n#Row Chrom Mark Position  LR(Samp)    P-Val     Count     ");
      break;
    case BlockKind::kExperimentwiseMaxima:
      if (P->rwd != 0) put(out, "\n#                -rwd          Chromosome");
      put(out, "\n#  Repetition    GlobalMax ");
      // The rwd test sits in the loop condition, so without it no chromosome titles are written
      // and only the genome maximum has a column.
      for (int c = 1; P->rwd != 0 && c <= run.map->chromosomes; ++c) put(out, "      %3d      ", c);
      put(out, " -start  ");
      break;
    case BlockKind::kResamplingSums:
      put(out, "\n#Position is from the left telomere on the chromosome");
      // The replicate count goes into the header line itself; the other kinds of block ignore
      // count.
      put(out, "\n#Chrom   Mark   Position    LR     LR2    A    A2     D    D2  -boots %d  -start",
          count);
      break;
  }
}

}  // namespace engine
