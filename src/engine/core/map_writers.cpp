/*
 * Writes genetic maps as text, from a finished markermap or straight from a list of genome nodes.
 * Three writers open a path themselves and return without a message when it does not open: the
 * Linkgen and positions writers append, while the map.inp writer replaces the file. The other two
 * print to a stream the caller supplies, and the Linkgen writer ends by calling one of them for
 * its name tables. Distances are converted to centiMorgans on the way out. The appending writers
 * take the map function for their headers from the engine state, the map.inp writer from its
 * params.
 */
#include "engine/core/map_writers.h"

#include <algorithm>

#include "engine/core/engine_state.h"
#include "engine/core/file_words.h"
#include "engine/core/genome_node.h"
#include "engine/core/map_function.h"
#include "engine/core/map_making.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine/core/unlinked_intervals.h"
#include "foundation/format_text.h"

namespace engine {
namespace {

// Sized to the Linkgen table: a row label such as "-l      3 | " takes 12 characters and each
// chromosome column 8, so 3 chromosomes give 36 dashes.
void rule(FILE* stream, int c) {
  for (int k = 0; k < 8 * c + 12; ++k) std::fputc('-', stream);
}

// Chromosomes are numbered from 1, and a map with none gives 0. The result sets the last row of
// the Linkgen table and the "-maximum" value of the positions map.
int largest_count(const markermap* map) {
  int largest = 0;
  for (int i = 1; i <= map->chromosomes; ++i)
    largest = std::max(largest, map->markers_per_chrom[i]);
  return largest;
}

// Methods are grouped by tens, but the first group takes everything up to 19, zero and negatives
// included. Above 49 the result is nullptr and the caller leaves the line out.
const char* method_line(int method) {
  if (method <= 19) {
    return "\n# This map was genereated using the Rapid Chain Delineation Method with ";
  }
  if (method <= 29) return "\n# This map was genereated using the Seriation Method with ";
  if (method <= 39) return "\n# This map was genereated using the Simulated Annealing Method with ";
  if (method <= 49) return "\n# This map was genereated using the Branch and Bound Method with ";
  return nullptr;
}

}  // namespace

void write_linkgen_map(const markermap* map, const std::string& path) {
  OutputFile file(path, "a");
  if (!file) return;
  FILE* out = file.get();
  const EngineState& engine = engine_state();
  const int c = map->chromosomes;
  put(out, "\n#\n#    Here is the Map of Markers...\n-s");
  put(out, "\n-f  %2d  Map function [1,8]:  Haldane is 1", engine.map_function);
  put(out, "\n-p  %8.4f  Extra parameter for map functions [4-8]", engine.map_parameter);
  put(out, "\n-u  c    The units of measurement is centiMorgans.\n#\n# Markermap parameters\n#");
  int total = 0;
  for (int i = 1; i <= c; ++i) total += map->markers_per_chrom[i];
  put(out, "\n-c  %8d  Number of chromosomes.", c);
  put(out, "\n-i  %8d  Total number of markers.", total);
  put(out, "\n-m  %8d  Mean, and...", map->mean_markers);
  put(out, "\n-vm %8.4f  ...standard deviation for Markers/Chromosome.", map->sd_markers);
  put(out, "\n-d  %8.4f  Mean, and...", map->mean_interval);
  put(out, "\n-vd %8.4f  ...standard deviation for the intermarker distance.", map->sd_interval);
  put(out, "\n-t  %8.4f  Mean length of material outside the flanking markers.",
      map->mean_telomere);
  put(out, "\n#\n          |   Chromosome---->\n");
  rule(out, c);
  put(out, "\nMarker    |");
  for (int i = 1; i <= c; ++i) put(out, " %7d", i);
  put(out, "\n");
  rule(out, c);
  // Row 0 holds the interval before the first marker and row j the one after marker j, so the loop
  // runs through the largest count inclusive. A chromosome with 2 markers fills rows 0, 1 and 2.
  const int rows = largest_count(map);
  for (int j = 0; j <= rows; ++j) {
    put(out, "\n-l %6d | ", j);
    for (int i = 1; i <= c; ++i) {
      if (map->markers_per_chrom[i] < j) {
        // Eight blanks, the width of a normal cell, keep the later chromosomes in their columns
        // once this one has run out of markers.
        put(out, "        ");
      } else {
        put(out, "%s", linkgen_interval_cell(interval_centimorgans(map, i, j)).c_str());
      }
    }
  }
  put(out, "\n");
  rule(out, c);
  put(out, "\n-Number   |");
  for (int i = 1; i <= c; ++i) put(out, " %7d", map->markers_per_chrom[i]);
  put(out, "\n\n");
  write_marker_names(map, out);
}

// The leading space keeps neighbouring cells apart even when a value of 100 or more outgrows the
// seven-character field.
std::string linkgen_interval_cell(double centimorgans) {
  return FormatText(" %7.4f", centimorgans);
}

// The two tables are independent: each is written only if the map carries those names, so a map
// with neither adds nothing to the stream.
void write_marker_names(const markermap* map, FILE* stream) {
  if (map->marker_names != nullptr) {
    put(stream, "\n\nNames and positions of the markers \n\n");
    put(stream, " Chrom  Mark  Name \n-b MarkerNames    ");
    for (int i = 1; i <= map->chromosomes; ++i) {
      for (int j = 1; j <= map->markers_per_chrom[i]; ++j) {
        put(stream, "\n %5d %5d %s", i, j, marker_name(map, i, j));
      }
    }
    put(stream, "\n-e MarkerNames\n\n");
  }
  if (map->chromosome_names != nullptr) {
    put(stream, "\n\nNames of the Chromosomes\n\n-b  ChromosomeNames    ");
    for (int i = 1; i <= map->chromosomes; ++i) {
      put(stream, "\n %5d            %s", i, map->chromosome_names[i]);
    }
    put(stream, "\n-e ChromosomeNames\n");
  }
}

void write_map_positions(const markermap* map, const std::string& path) {
  OutputFile file(path, "a");
  if (!file) return;
  FILE* out = file.get();
  const EngineState& engine = engine_state();
  put(out, "\n#\n#    Here is the Map of Markers...\n#");
  put(out, "\n-type       positions");
  put(out, "\n-function          %2d   Map function [1,8]:  Haldane is 1", engine.map_function);
  put(out, "\n-parameter   %8.4f   Extra parameter for map functions [4-8]", engine.map_parameter);
  put(out, "\n-Units             cM   The units of measurement is centiMorgans. ");
  put(out, "\n-chromosomes %8d   Number of chromosomes", map->chromosomes);
  put(out, "\n-maximum     %8d   Max. number of markers per chromosome", largest_count(map));
  put(out, "\n-named            yes   Markers have names");
  put(out, "\n-start");
  for (int i = 1; i <= map->chromosomes; ++i) {
    if (map->chromosome_names != nullptr) {
      put(out, "\n-Chromosome %s", map->chromosome_names[i]);
    } else {
      put(out, "\n-Chromosome c%d", i);
    }
    const int n = map->markers_per_chrom[i];
    // Positions are running sums that start at the interval before the first marker. Each marker
    // is printed before the interval after it is added: intervals of 5, 10 and 3 cM around two
    // markers print 5 and 15, leaving 18 for the telomere.
    double position = interval_centimorgans(map, i, 0);
    for (int j = 1; j <= n; ++j) {
      put(out, "\n%s %7.4f", marker_name(map, i, j), position);
      position += interval_centimorgans(map, i, j);
    }
    // The count is tested first so that a negative one never indexes the intervals. With no
    // markers, the telomere stands at the length of interval 0.
    if (n >= 0 && map->intervals[i][n] > 0.0) put(out, "\nTelomere %7.4f", position);
  }
  put(out, "\n-stop\n\n---------------------------------------------------");
}

void write_map_inp(const genome_node* genome, const params* P, const std::string& path,
                   const std::string& program, const std::string& time) {
  OutputFile file(path, "w");
  if (!file) return;
  FILE* out = file.get();
  int chromosomes = 0;
  int maximum = 0;
  // The header precedes the markers, so the list is walked once for its limits. These are the
  // highest numbers found, not counts: nodes on chromosomes 1 and 3 alone give 3. read_map_inp
  // rejects a chromosome or block that exceeds them.
  for (const genome_node* node = genome; node != nullptr; node = node->next) {
    chromosomes = std::max(chromosomes, node->chromosome);
    maximum = std::max(maximum, node->marker);
  }
  // The word "bychromosome" must stay on the first line, because detect_map_type looks for it
  // there to recognise the format.
  put(out, "# %ld    bychromosome  -filetype map.inp", static_cast<long>(P->seed));
  put(out, "\n# This file created by %s ", program.c_str());
  put(out, "\n# on %s#", time.c_str());
  if (const char* line = method_line(P->orderermeth)) put(out, "%s", line);
  put(out, "\n# Segregation test size %f and linkage threshold %f.", P->ordererseg, P->ordererlink);
  put(out, "\n-type intervals ");
  put(out, "\n-function     %d  ", P->mapfunc);
  put(out, "\n-parameter    %f  ", P->mapparam);
  put(out, "\n-Units        cM  ");
  put(out, "\n-chromosomes  %4d  ", chromosomes);
  put(out, "\n-maximum      %4d ", maximum);
  put(out, "\n-named        yes  ");
  put(out, "\n-start ");
  int previous = 0;
  for (const genome_node* node = genome; node != nullptr; node = node->next) {
    // Nodes without a positive chromosome number are left out and do not touch `previous`, so one
    // lying between two markers of chromosome 2 does not cause a second heading.
    if (node->chromosome <= 0) continue;
    // A heading is written at each change of chromosome, so the list must keep the nodes of a
    // chromosome together. Starting `previous` at 0 guarantees one before the first marker
    // written.
    if (node->chromosome != previous) put(out, "\n-Chromosome %d", node->chromosome);
    previous = node->chromosome;
    put(out, "\n   %15s  %f", node->name != nullptr ? node->name : "",
        centimorgans(node->distance));
  }
  put(out, "\n-stop\n-end\n");
}

void write_mapmaker_map(const markermap* map, FILE* stream) {
  for (int i = 1; i <= map->chromosomes; ++i) {
    if (map->chromosome_names != nullptr) {
      put(stream, "\n*%s", map->chromosome_names[i]);
    } else {
      put(stream, "\n*chrom%d", i);
    }
    const int n = map->markers_per_chrom[i];
    put(stream, " %d", n);
    // Only intervals between markers are written, each beside the marker on its left. With 3
    // markers, two lines carry a distance and the third has the name alone; the stretches outside
    // the end markers are dropped.
    for (int j = 1; j <= n - 1; ++j) {
      put(stream, "\n%s %f", marker_name(map, i, j), interval_centimorgans(map, i, j));
    }
    if (n >= 1) put(stream, "\n%s ", marker_name(map, i, n));
  }
  put(stream, "\n");
}

}  // namespace engine
