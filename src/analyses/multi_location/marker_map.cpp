/*
 * Turns a list of recombination fractions into chromosomes, interval lengths and whole-cM marker
 * positions, and prints the result as plain tables. BuildMarkerMap first checks and converts all
 * the fractions, then walks the markers once, extending the current chromosome or opening a new
 * one at each long distance. Limits are tested before the matching array element is written, and
 * exceeding one throws an InputError that points to the input line. Chromosomes and markers count
 * from 1, leaving index 0 of their arrays unused.
 */
#include "analyses/multi_location/marker_map.h"

#include "foundation/format_text.h"
#include "foundation/map_functions.h"

namespace multi_location {

namespace {

// + 0.0 turns the -0 of a fraction of 0 into 0.
double HaldaneDistance(double fraction) {
  // A fraction of 0.5 would give an infinite distance, so it is set to 100 cM. Others follow the
  // formula: 0.1 gives 11.16 cM and 0.45 gives 115.13 cM, which also reaches the 100 cM that
  // splits chromosomes.
  return fraction == 0.5 ? 100.0 : 100.0 * MapDistance(fraction, true) + 0.0;
}

// k indexes values and lines alike, so the message names the line the offending fraction was read
// from.
[[noreturn]] void Refuse(const NumberFile& recmap, int k, const std::string& problem) {
  throw InputError(FormatText("%s, line %d: %s", recmap.path.c_str(),
                              recmap.lines[static_cast<size_t>(k)], problem.c_str()));
}

}  // namespace

// Needs markers + 1 values, and no more markers than kMarkerSlots, the size of the per-marker
// arrays.
MarkerMap BuildMarkerMap(const NumberFile& recmap, int markers) {
  MarkerMap map;
  map.markers = markers;
  for (int k = 0; k <= markers; ++k) {
    const double r = recmap.values[static_cast<size_t>(k)];
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(r >= 0.0 && r <= 0.5)) {
      Refuse(recmap, k, FormatText("the recombination fraction %g is not between 0 and 0.5", r));
    }
    map.fraction.push_back(r);
    map.distance.push_back(HaldaneDistance(r));
  }
  map.length.assign(kMaxChromosomes + 1, 0.0);
  map.intervalLength.assign(kMaxChromosomes + 1, std::vector<double>(kMaxIntervals + 1, 0.0));
  map.intervalCount.assign(kMaxChromosomes + 1, 0);
  map.firstMarker.assign(kMaxChromosomes + 1, 0);
  map.lastMarker.assign(kMaxChromosomes + 1, 0);
  map.markerChromosome.assign(kMarkerSlots + 1, 0);
  map.markerPosition.assign(kMarkerSlots + 1, 0);

  int c = 1;
  int intervals = 0;
  map.firstMarker[1] = 1;
  map.markerChromosome[1] = 1;
  // Only the distances between two real markers shape the map; entries 0 and `markers` are
  // converted and reported but not used here.
  for (int m = 1; m < markers; ++m) {
    const double d = map.distance[static_cast<size_t>(m)];
    if (d >= 100.0) {
      map.lastMarker[static_cast<size_t>(c)] = m;
      // Checked before c is used as an index again, as the arrays end at kMaxChromosomes.
      if (++c > kMaxChromosomes)
        Refuse(recmap, m, FormatText("the map has more than %d chromosomes", kMaxChromosomes));
      intervals = 0;
      map.firstMarker[static_cast<size_t>(c)] = m + 1;
    } else {
      if (++intervals > kMaxIntervals) {
        Refuse(recmap, m, FormatText("chromosome %d has more than %d intervals", c, kMaxIntervals));
      }
      map.intervalLength[static_cast<size_t>(c)][static_cast<size_t>(intervals)] = d;
      map.length[static_cast<size_t>(c)] += d;
      // The truncated length is compared, so 200.9 cM passes as 200. This keeps every position
      // within 0..kMaxPosition.
      if (static_cast<int>(map.length[static_cast<size_t>(c)]) > kMaxPosition) {
        Refuse(recmap, m, FormatText("chromosome %d is longer than %d cM", c, kMaxPosition));
      }
    }
    map.markerChromosome[static_cast<size_t>(m + 1)] = c;
    // Truncates the running length, not each interval, so rounding does not build up: intervals of
    // 12.6 and 10.7 put the marker at 23, not 22.
    map.markerPosition[static_cast<size_t>(m + 1)] =
        static_cast<int>(map.length[static_cast<size_t>(c)]);
  }
  // No long distance follows the last chromosome, so it is closed here.
  map.lastMarker[static_cast<size_t>(c)] = markers;
  map.chromosomes = c;
  for (int chromosome = 1; chromosome <= kMaxChromosomes; ++chromosome) {
    int& count = map.intervalCount[static_cast<size_t>(chromosome)];
    // Stops at the first length that is not positive: 5, 0, 7 counts 1. The bound on count keeps
    // count + 1 inside the row.
    while (count < kMaxIntervals &&
           map.intervalLength[static_cast<size_t>(chromosome)][static_cast<size_t>(count + 1)] >
               0.0) {
      ++count;
    }
  }
  return map;
}

// Tables are written at full capacity, so unused chromosomes, intervals and marker slots appear as
// zeros.
void WriteMapReport(const MarkerMap& map, std::ostream& report) {
  report << "dismap\n";
  for (double d : map.distance) report << FormatText("%.4f  ", d);
  report << "\n\nsize\n";
  for (int c = 1; c <= kMaxChromosomes; ++c)
    report << FormatText("%.4f  ", map.length[static_cast<size_t>(c)]);
  report << "\n\nsizeint\n";
  // One row per interval number, with the chromosomes as columns.
  for (int j = 1; j <= kMaxIntervals; ++j) {
    for (int c = 1; c <= kMaxChromosomes; ++c) {
      report << FormatText("%.4f  ",
                           map.intervalLength[static_cast<size_t>(c)][static_cast<size_t>(j)]);
    }
    report << "\n\n";
  }
  report << "\n\nnumint\n";
  for (int c = 1; c <= kMaxChromosomes; ++c)
    report << FormatText("%d  ", map.intervalCount[static_cast<size_t>(c)]);
  report << "\n\nnchrom\n" << FormatText("%d\n", map.chromosomes);
  report << "\nmarkchro\n";
  for (int m = 1; m <= kMarkerSlots; ++m)
    report << FormatText("%d  ", map.markerChromosome[static_cast<size_t>(m)]);
  report << "\n\nmarkposi\n";
  for (int m = 1; m <= kMarkerSlots; ++m)
    report << FormatText("%d  ", map.markerPosition[static_cast<size_t>(m)]);
  report << "\n\nnmarkers,maxmarkm,maxc\n"
         << FormatText("%d  %d  %d\n", map.markers, kMaxIntervals, kMaxChromosomes);
}

}  // namespace multi_location
