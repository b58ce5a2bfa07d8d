#pragma once
// Intscan's genome scan: the walk over the test positions of the range, one
// background fit per interval and the mixture fits at every position, with
// the result blocks and rows of the output file.

#include <string>

#include "engine/core/genome_node.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine/modules/intscan_run.h"
#include "engine/modules/test_positions.h"

namespace engine {

// Where the result row of every test position goes.
class ScanSink {
 public:
  virtual ~ScanSink() = default;
  // The row results[1..18] of the position of `node` printed as `position`.
  virtual void position(const genome_node* node, double position, const double* row) = 0;
  // After the last position of the scan.
  virtual void finish() {}
};

// Appends the result rows to a file, then "\n-e\n".
class ResultRowSink : public ScanSink {
 public:
  explicit ResultRowSink(const std::string& path);
  ~ResultRowSink() override;
  ResultRowSink(const ResultRowSink&) = delete;
  ResultRowSink& operator=(const ResultRowSink&) = delete;
  void position(const genome_node* node, double position, const double* row) override;
  void finish() override;

 private:
  std::string path_;
  FILE* stream_;
};

// True for the nodes the scan tests: a marker of its chromosome (or the left
// telomere interval) with an interval of positive length.
bool scanned_node(const genome_node* node, const markermap* map);

// Walks the nodes of the range in order: seen(node) for every node,
// interval(node) for each node the scan tests and then at(node, x, position)
// for each test position x Morgans into its interval. The printed position
// starts at 0.0001 on each chromosome and grows by the walk inside an
// interval and to the next node's left end (plus 0.0001) between intervals.
template <class Seen, class Interval, class At>
void walk_scan(const IntscanRun& run, Seen&& seen, Interval&& interval, At&& at) {
  const double walk = run.P->walk;
  double position = kFirstTestOffset;
  for (genome_node* node = run.first; node != nullptr; node = node->next) {
    if (node == run.first || node->prev == nullptr || node->prev->chromosome != node->chromosome) {
      position = kFirstTestOffset;
    }
    seen(node);
    if (scanned_node(node, run.map)) {
      interval(node);
      const double end = for_each_test_offset(node->distance, walk, [&](double x) {
        at(node, x, position);
        position += walk;
      });
      position = position - end + node->distance + kFirstTestOffset;
    }
    if (node == run.last) break;
  }
}

// Scans the range with the response run.response of the individuals in use
// and hands each position's row to the sink (none: the rows go nowhere).
// Returns the largest likelihood ratio (result entry 1) of the scan, which
// is also run.maxima[0]; run.maxima[c] is the largest on chromosome c.
double scan_genome(IntscanRun& run, ScanSink* sink);

// The blocks of Intscan's files (the values are the kind codes the files carry).
enum class BlockKind : int {
  kScanResults = 0,                // the result block of a scan (with the trait-number offset)
  kComparisonwisePermutations = 1,  // the comparisonwise permutation table
  kExperimentwiseMaxima = 2,       // the experimentwise permutation maxima
  kResamplingSums = 3,             // the bootstrap or jackknife sums (with the replicate count)
};

// Appends the header of a block to the file; `count` is the replicate count
// of the resampling sums.
void write_block_header(const IntscanRun& run, const std::string& path, BlockKind kind,
                        int count = 0);

}  // namespace engine
