/*
 * Writes a gnuplot command file that draws each chromosome as a horizontal line with its markers
 * as points. Interval lengths are first summed into positions in Morgans, then the settings and
 * labels are written, then one plot command followed by the coordinates as inline data. Chromosome
 * i is drawn at height i, and whether telomeres are shown is decided once for the whole map.
 */
#include "engine/modules/map_gnuplot.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/file_types.h"
#include "engine/core/file_words.h"
#include "engine/core/map_making.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine/core/unlinked_intervals.h"

namespace engine {
namespace {

constexpr int kPlotFileType = 13;

// The points of one chromosome in Morgans: its start, its markers and its end.
struct ChromosomePoints {
  double start = 0.0;
  std::vector<double> markers;
  double end = 0.0;
};

// With telomeres a chromosome spans its entries 0 .. n and its first marker
// lies one left telomere from the start; without, it spans the intervals
// 1 .. n - 1 and its first marker sits at 0.
ChromosomePoints chromosome_points(const markermap* map, int i, bool telomeres) {
  ChromosomePoints points;
  const int n = map->markers_per_chrom[i];
  // x is the running position of the next marker. With entries 0.1, 0.2, 0.3, 0.15 and n = 3, the
  // markers lie at 0.1, 0.3 and 0.6 and the end at 0.75; without telomeres they lie at 0, 0.2 and
  // 0.5, and the end is 0.5.
  double x = telomeres ? interval_morgans(map, i, 0) : 0.0;
  for (int j = 1; j <= n; ++j) {
    points.markers.push_back(x);
    // Entry n is the right telomere, not a gap between markers, so it is left to the end position.
    if (j < n) x += interval_morgans(map, i, j);
  }
  // With no markers, entry n is entry 0, which x already includes; the test on n keeps it from
  // being added twice.
  points.end = telomeres && n > 0 ? x + interval_morgans(map, i, n) : x;
  return points;
}

void write_labels(FILE* out, const markermap* map, int i, const ChromosomePoints& points,
                  bool telomeres) {
  // Lifts the rotated labels a little above the chromosome's line.
  const double y = i + 0.1;
  if (telomeres) put(out, "\nset label \"Telomere\" at %f,%f rotate", 0.0, y);
  for (std::size_t j = 0; j < points.markers.size(); ++j) {
    put(out, "\nset label \"%s\" at %f,%f rotate", marker_name(map, i, static_cast<int>(j) + 1),
        points.markers[j], y);
  }
  if (telomeres) put(out, "\nset label \"Telomere\" at %f,%f rotate", points.end, y);
  if (map->chromosome_names != nullptr) {
    put(out, "\n set label \"%s\" at %f,%f", map->chromosome_names[i], 1.01 * points.end,
        static_cast<double>(i));
  } else {
    put(out, "\n set label \"Chromosome %d\" at %f,%f", i, 1.01 * points.end,
        static_cast<double>(i));
  }
}

void write_points(FILE* out, int i, const ChromosomePoints& points, bool telomeres) {
  std::vector<double> x;
  // Adds the chromosome ends as points, so that the line extends over the telomeres.
  if (telomeres) x.push_back(points.start);
  x.insert(x.end(), points.markers.begin(), points.markers.end());
  if (telomeres) x.push_back(points.end);
  put(out, "#  This is marker position data for chromosome %d\n", i);
  for (std::size_t k = 0; k < x.size(); ++k) {
    // The last point also writes the "e" line with which gnuplot ends an inline data block.
    put(out, k + 1 < x.size() ? "%9.4f %9.4f\n" : "%9.4f %9.4f\ne\n", x[k],
        static_cast<double>(i));
  }
}

}  // namespace

void write_map_gnuplot(const params* P, const markermap* map) {
  OutputFile file(P->stem + "map.plt", "w");
  if (!file) return;
  FILE* out = file.get();
  const bool telomeres = map->mean_telomere > 0.0;
  const int c = map->chromosomes;
  std::vector<ChromosomePoints> chromosomes(c + 1);
  double longest = 0.0;
  for (int i = 1; i <= c; ++i) {
    // All positions are computed before any output, because the x range needs the longest
    // chromosome.
    chromosomes[i] = chromosome_points(map, i, telomeres);
    longest = std::max(longest, chromosomes[i].end);
  }
  put(out, "# For use in gnuplot.");
  put(out, "\n#  This will plot the markers at their positions on the chromosomes.");
  put(out, "\n#  All the data to be plotted are now in this file.");
  write_file_type(kPlotFileType, out);
  put(out, "\nset term %s", P->terminal.c_str());
  put(out, "\n#Delete the above line and uncomment the next two for postscript");
  put(out, "\n#set term postscript\n#set output \"veltrixmap.ps\"");
  put(out, "\nset autoscale");
  put(out, "\nset data style linespoints\nset noyzeroaxis");
  put(out, "\nset noytics\nset noborder\nset nokey\nset yrange[0:%d]", c + 1);
  // The margin leaves room for the chromosome names, which start just past each end: for a longest
  // chromosome of 2.0 the range is 2.3 and the name starts at 2.02.
  put(out, "\nset xrange[0:%f]", 1.15 * longest);
  put(out, "\nset title \"Molecular Map\"");
  put(out, "\nset xlabel \"Position in Morgans\"");
  // Labels must precede the plot command, since gnuplot reads the lines after it as data.
  for (int i = c; i >= 1; --i) write_labels(out, map, i, chromosomes[i], telomeres);
  put(out, "\nplot ");
  // Each "-" consumes one inline block, so there must be as many as write_points produces below.
  for (int i = 1; i <= c; ++i) put(out, i > 1 ? ", \"-\"" : "\"-\"");
  for (int i = c; i >= 1; --i) write_points(out, i, chromosomes[i], telomeres);
  put(out, "\npause -1 \"Hit return to continue\" \n");
}

}  // namespace engine
