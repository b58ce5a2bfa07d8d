#pragma once
// Simulated crosses for the Intscan tests: a backcross (B1) or an F2 (SF2)
// with fully typed markers, one or two QTL, the engine's map and data files
// written from it, and the result rows read back from an Intscan output file.

#include <optional>
#include <string>
#include <vector>

#include "engine_test_support.h"
#include "haldane.h"

namespace engine::testing {

// Runs of the Intscan entry on the test's console.
class IntscanTest : public EngineTest {
 protected:
  // Calls the entry with "Intscan" and the arguments, and the trait-number
  // offset behind them when given.
  int intscan(std::vector<std::string> args, std::optional<std::string> offset = std::nullopt);
};

namespace scan {

// A chromosome of the simulated map: marker positions in Morgans from the
// chromosome's start (a first marker beyond 0 leaves a telomere to its left)
// and the length of the telomere right of the last marker (0 for none).
struct ScanChromosome {
  std::vector<double> markers;
  double right_telomere = 0.0;
};

struct ScanQtl {
  int chromosome;
  double position;  // Morgans from the chromosome's start
  double additive;  // QQ - qq = 2 additive in the F2, QQ - Qq in the backcross
  double dominance;
};

struct ScanCross {
  bool intercross = false;  // SF2, else B1
  std::vector<ScanChromosome> chromosomes;
  // genotypes[i][c][m]: QTL-allele count of marker m (0-based) of chromosome
  // c of individual i: 2 QQ, 1 Qq, 0 qq.
  std::vector<std::vector<std::vector<int>>> genotypes;
  std::vector<double> trait;  // the trait "weight"; missing values are NaN
  // 0 or 1 for the categorical other trait "+sex" (-1 unknown, written "."),
  // or empty.
  std::vector<int> category;
  // Traits written after "weight": name and values.
  std::vector<std::pair<std::string, std::vector<double>>> more_traits;

  int size() const { return static_cast<int>(trait.size()); }
};

// Simulates n individuals with Haldane recombination, the QTL's effects, a
// unit normal error and, with `category_effect` other than 0, a categorical
// other trait that shifts the trait by that amount.
ScanCross simulate_scan_cross(bool intercross, const std::vector<ScanChromosome>& map,
                              const std::vector<ScanQtl>& qtls, int n, unsigned seed,
                              double category_effect = 0.0);

// Writes the map (map.inp by intervals, Haldane, cM, markers "c<i>m<j>").
void write_scan_map(const ScanCross& cross, const std::string& path);

// Writes the data set in the standard cross format ("weight", then the
// other traits).
void write_scan_cross(const ScanCross& cross, const std::string& path);

// A result row: chromosome, marker, printed position and entries 1..18
// (entry[0] unused).
struct ResultRow {
  int chromosome;
  int marker;
  double position;
  double entry[19];
};

// The rows of the first result block after `skip_blocks` others.
std::vector<ResultRow> read_result_rows(const std::string& path, int skip_blocks = 0);

// The test positions of the map at the walking speed (Morgans), in scan
// order: the interval (chromosome, 0-based marker index of its left marker,
// -1 for a left telomere), the offset x into the interval and the interval's
// length.
struct ScanPosition {
  int chromosome;
  int left_marker;  // -1: left telomere interval
  double x;
  double length;
};
std::vector<ScanPosition> scan_positions(const ScanCross& cross, double walk);

// The QTL genotype probabilities of individual i at a test position, from
// its flanking markers: (QQ, Qq, qq).
std::vector<double> flanking_probabilities(const ScanCross& cross, int i, const ScanPosition& at);

}  // namespace scan
}  // namespace engine::testing
