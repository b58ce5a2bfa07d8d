#include "engine/modules/linkgen.h"

#include <algorithm>
#include <string>

#include "engine/core/command_line.h"
#include "engine/core/engine_state.h"
#include "engine/core/file_types.h"
#include "engine/core/file_words.h"
#include "engine/core/heapsort.h"
#include "engine/core/map_function.h"
#include "engine/core/map_making.h"
#include "engine/core/map_readers.h"
#include "engine/core/map_writers.h"
#include "engine/core/markermap.h"
#include "engine/core/module_run.h"
#include "engine/core/module_start.h"
#include "engine/core/module_type.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/core/random_deviates.h"
#include "engine/core/run_setup.h"
#include "engine/core/uniform_generator.h"
#include "engine/core/unlinked_intervals.h"
#include "engine/modules/map_gnuplot.h"
#include "foundation/input_numbers.h"
#include "foundation/map_function_parameters.h"

namespace engine {
namespace {

constexpr const char* kLinkgenPurpose = "Create or translate a genetic linkage map";

// Output flags of the module.
constexpr int kTextMap = 1;
constexpr int kGnuplot = 2;
constexpr int kTextMapAndGnuplot = 3;
constexpr int kPositionsMap = 4;

// Stores a length of x Morgans as entry j of chromosome i: its fraction, and
// the length itself where the fraction does not give it back.
void store_length(markermap* map, int i, int j, double x) {
  map->intervals[i][j] = mapfunc_convert(x, kMorgansToFraction);
  keep_interval_length(map, i, j, x);
}

// A normal draw around `mean`; draws outside (0, 0.5) Morgans give the mean.
double draw_length(double mean, double sd, std::int32_t* seed) {
  const double x = gauss_deviate(seed) * sd + mean;
  return x <= 0.0 || x >= 0.5 ? mean : x;
}

void write_map_outputs(params* P, const markermap* map) {
  if (P->gout == kTextMap || P->gout == kTextMapAndGnuplot) write_linkgen_map(map, P->map);
  if (P->gout == kGnuplot || P->gout == kTextMapAndGnuplot) write_map_gnuplot(P, map);
  if (P->gout == kPositionsMap) write_map_positions(map, P->map);
}

int linkgen_run(int argc, char** argv) {
  const ModuleStart run = start_module_run(argc, argv, kLinkgen, kLinkgenPurpose);
  params* P = run.P;
  const std::string& start = run.start;
  check_output_file(P->error, P->map);
  write_output_header(argv[0], P->map, start, 0, kLinkgenMapType, P);
  engine_state().map_parameter = P->mapparam;
  if (!P->mapin.empty()) {
    read_map(P, P->mapin);
  } else {
    P->markermap = simulate_map(P);
    make_default_names(P, P->markermap);
  }
  if (P->markermap == nullptr) {
    create_params(P, 0, nullptr);
    return 0;
  }
  write_map_outputs(P, P->markermap);
  P->Rmode = 0;  // a simulation mode never carries over to the next run
  end_module_run(run);
  return 1;
}

}  // namespace

int linkgen_main(int argc, char** argv) { return run_module(argc, argv, linkgen_run); }

double linkgen_interval_morgans(double centimorgans, MapFunctionChoice function) {
  // Linkgen keeps the length of an interval whose fraction loses it.
  const double length = 0.01 * centimorgans;
  const double fraction = mapfunc_convert(length, kMorgansToFraction, function);
  const double written = fraction_loses_length(fraction, length, function)
                             ? 100.0 * length
                             : mapfunc_convert(fraction, kFractionToCentiMorgans, function);
  const std::string cell = linkgen_interval_cell(written);
  // The scan reads the cell in cM as Morgans, then as a fraction, under the
  // function with the parameter of the map's "-p" line, and keeps the
  // length read where that fraction loses it.
  const double read = 0.01 * TypedNumber(cell).value_or(-1.0);
  const MapFunctionChoice scanned{function.code, ParameterAsTheEngineMapHoldsIt(function.parameter)};
  const double scanned_fraction = mapfunc_convert(read, kMorgansToFraction, scanned);
  if (fraction_loses_length(scanned_fraction, read, scanned)) return read;
  return mapfunc_convert(scanned_fraction, kFractionToMorgans, scanned);
}

int draw_marker_count(int mean, double sd, std::int32_t* seed) {
  if (sd <= 0.0) return mean;
  int n = 0;
  do {
    n = static_cast<int>(gauss_deviate(seed) * sd + mean);
  } while (n < 1);
  return n;
}

markermap* simulate_map(params* P) {
  markermap* map = allocate_markermap();
  map->traits = 1;
  map->qtls_per_trait = ivector(1, 1);
  const int c = P->chrom;
  map->chromosomes = c;
  map->mean_markers = P->mark;
  map->sd_markers = P->vmark;
  map->mean_interval = P->dist * 0.01;
  map->sd_interval = P->vdist * 0.01;
  map->markers_per_chrom = ivector(1, c);
  if (P->vmark > 0.0) {
    map->total_markers = 0;
    map->max_markers = 0;
    for (int i = 1; i <= c; ++i) {
      const int n = draw_marker_count(P->mark, P->vmark, &P->seed);
      map->markers_per_chrom[i] = n;
      map->total_markers += n;
      map->max_markers = std::max(map->max_markers, n);
    }
  } else {
    std::fill(map->markers_per_chrom + 1, map->markers_per_chrom + c + 1, P->mark);
    map->total_markers = P->mark * c;
    map->max_markers = P->mark;
  }
  map->intervals = dmatrix(1, c, 0, map->max_markers);
  map->mean_telomere = P->tail * 0.01;
  if (P->Rmode == 0) {
    simulate_intervals_normal(map, &P->seed);
  } else {
    simulate_intervals_uniform(map, &P->seed);
  }
  map_statistics(map);
  return map;
}

void simulate_intervals_normal(markermap* map, std::int32_t* seed) {
  const double d = map->mean_interval;
  const double v = map->sd_interval;
  const double t = map->mean_telomere;
  // The telomeres vary in proportion to their length relative to an interval.
  const double s = t > 0.0 ? (t / d) * (t / d) : 0.0;
  for (int i = 1; i <= map->chromosomes; ++i) {
    const int n = map->markers_per_chrom[i];
    if (v > 0.0) {
      if (t > 0.0) {
        store_length(map, i, 0, draw_length(t, v * s, seed));
        store_length(map, i, n, draw_length(t, v * s, seed));
      }
      for (int j = 1; j < n; ++j) store_length(map, i, j, draw_length(d, v, seed));
    } else {
      if (t > 0.0) {
        store_length(map, i, 0, t);
        store_length(map, i, n, t);
      }
      for (int j = 1; j < n; ++j) store_length(map, i, j, d);
    }
    if (t <= 0.0) map->intervals[i][0] = map->intervals[i][n] = 0.0;
  }
}

void simulate_intervals_uniform(markermap* map, std::int32_t* seed) {
  const double d = map->mean_interval;
  const double v = map->sd_interval;
  const double t = map->mean_telomere;
  const int top = map->max_markers + 1;
  double* p = dvector(0, top);
  for (int i = 1; i <= map->chromosomes; ++i) {
    const int n = map->markers_per_chrom[i];
    const int k = t > 0.0 ? n + 1 : n - 1;
    double length = 0.0;
    do {
      length = gauss_deviate(seed) * v + d;
    } while (length <= 0.0);
    p[0] = 0.0;
    for (int j = 1; j <= k; ++j) p[j] = length * uniform_deviate(*seed);
    sort_dvector(k, p);
    for (int j = k; j >= 1; --j) p[j] -= p[j - 1];
    // With telomeres the k spacings run from the left telomere (entry 0) to
    // the right one (entry n); without, they are the intervals 1 .. n - 1.
    const int first_entry = t > 0.0 ? 0 : 1;
    for (int j = 1; j <= k; ++j) store_length(map, i, j - 1 + first_entry, p[j]);
  }
  free_dvector(p, 0, top);
}

}  // namespace engine
