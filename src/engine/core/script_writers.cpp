// The writers of a data set as an R script and as a SAS program.

#include <string>

#include "engine/core/cross_writer_support.h"
#include "engine/core/cross_writers.h"
#include "engine/core/file_words.h"
#include "engine/core/individual.h"
#include "engine/core/map_making.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine/core/work_dir.h"
#include "foundation/format_text.h"

namespace engine {
namespace {

using cross_writing::in_use;
using cross_writing::line_break;

// Names of the map, or the default patterns where it has none.
std::string marker_label(const markermap* map, int i, int j) {
  // A map without names gives c2m5 for marker 5 of chromosome 2. Vectors, data frames and models
  // all take their labels from these helpers, so a changed pattern stays consistent across the
  // script.
  if (map->marker_names != nullptr) return marker_name(map, i, j);
  return FormatText("c%dm%d", i, j);
}

std::string trait_label(const markermap* map, int t) {
  if (map->trait_names != nullptr) return map->trait_names[t];
  return FormatText("t%d", t);
}

std::string other_label(const markermap* map, int o) {
  if (map->other_trait_names != nullptr) return map->other_trait_names[o];
  return FormatText("o%d", o);
}

// The values of one variable: each individual in use through `value`, ", "
// after every individual but the last.
template <class Value>
void write_r_vector(FILE* out, int n, int step, const char* text, const individual* individuals,
                    Value value) {
  for (int k = 1; k <= n; ++k) {
    line_break(out, k, step, text);
    if (in_use(individuals[k])) value(individuals[k]);
    if (k < n) put(out, ", ");
  }
}

// The columns are the vectors written earlier under the same labels, so this must follow them in
// the script. `label` maps a number from 1 to `count` to a column name; the comma is left out
// after the last one.
template <class Label>
void write_r_frame(FILE* out, const char* frame, int count, int step, Label label) {
  put(out, "\n%s <- data.frame(", frame);
  for (int k = 1; k <= count; ++k) {
    line_break(out, k, step, "\n     ");
    put(out, "%s", label(k).c_str());
    if (k < count) put(out, ", ");
  }
  put(out, ")\n");
}

void write_r_markers(FILE* out, const markermap* map, const individual* individuals, int n) {
  for (int i = 1; i <= map->chromosomes; ++i) {
    for (int j = 1; j <= map->markers_per_chrom[i]; ++j) {
      put(out, "\n%s <- c( ", marker_label(map, i, j).c_str());
      write_r_vector(out, n, 10, "\n               ", individuals, [&](const individual& one) {
        put(out, "%s", cross_writing::r_symbol(one.genotypes[i][j]));
      });
      put(out, ") \n");
    }
  }
  put(out, "\nMarkers <- data.frame(");
  for (int i = 1; i <= map->chromosomes; ++i) {
    const int n_i = map->markers_per_chrom[i];
    for (int j = 1; j <= n_i; ++j) {
      line_break(out, j, 8, "\n     ");
      put(out, "%s", marker_label(map, i, j).c_str());
      // The comma after a chromosome's last marker is left to the outer loop, which adds a line
      // break with it. Two chromosomes with 2 and 1 unnamed markers give c1m1,c1m2, and then c2m1
      // on a new line.
      if (j < n_i) put(out, ",");
    }
    if (i < map->chromosomes) put(out, ",\n     ");
  }
  put(out, ")\n");
}

void write_r_other_traits(FILE* out, const markermap* map, const individual* individuals, int n) {
  for (int o = 1; o <= map->other_traits; ++o) {
    put(out, "\n%s <- c(  ", other_label(map, o).c_str());
    write_r_vector(out, n, 20, "\n        ", individuals, [&](const individual& one) {
      // Other traits are text, hence the quotes; an individual without these values gets an empty
      // string, which keeps its place in the vector.
      put(out, "\"%s\"", one.other_values != nullptr ? one.other_values[o] : "");
    });
    put(out, ")\n");
  }
  write_r_frame(out, "OTraits", map->other_traits, 8, [&](int o) { return other_label(map, o); });
}

void write_r_traits(FILE* out, const markermap* map, const individual* individuals, int n) {
  for (int t = 1; t <= map->traits; ++t) {
    put(out, "\n%s <- c( ", trait_label(map, t).c_str());
    write_r_vector(out, n, 6, "\n     ", individuals, [&](const individual& one) {
      // The count is tested first, since the map's number of traits may exceed the individual's
      // and trait_values[t] would then be out of range. NA is R's missing value.
      if (t <= one.trait_count && cross_writing::present(one.trait_values[t])) {
        put(out, "%s", cross_writing::value_text(one.trait_values[t]).c_str());
      } else {
        put(out, "NA");
      }
    });
    put(out, ")\n");
  }
  write_r_frame(out, "Traits", map->traits, 6, [&](int t) { return trait_label(map, t); });
}

// Writes one single-factor model for each pairing of a trait with an other trait or a marker: 2
// traits, 1 other trait and 10 markers give 2 * (1 + 10) = 22. Variables are reached through the
// frames Traits, OTraits and Markers, so those must stand earlier in the script. The results are
// named by number, as in result.t1c2m5, whatever the labels are.
void write_r_models(FILE* out, const markermap* map) {
  for (int t = 1; t <= map->traits; ++t) {
    const std::string trait = trait_label(map, t);
    for (int o = 1; o <= map->other_traits; ++o) {
      put(out, "\nout <- lm( Traits$%s", trait.c_str());
      put(out, " ~ OTraits$%s", other_label(map, o).c_str());
      put(out, " )\nprint(result.t%do%d   <- anova(out))\n", t, o);
    }
    for (int c = 1; c <= map->chromosomes; ++c) {
      for (int k = 1; k <= map->markers_per_chrom[c]; ++k) {
        put(out, "\nout <- lm( Traits$%s", trait.c_str());
        put(out, " ~ Markers$%s", marker_label(map, c, k).c_str());
        put(out, " )\nprint(result.t%dc%dm%d   <- anova(out))\n", t, c, k);
      }
    }
  }
}

void write_sas_block(FILE* out, bool glm, const std::string& trait, const std::string& klass) {
  put(out, glm ? "\n\nPROC GLM;" : "\n\nPROC ANOVA;");
  put(out, "\n\tCLASS %s;", klass.c_str());
  put(out, "\n\tMODEL %s=%s;", trait.c_str(), klass.c_str());
  put(out, "\n\tMEANS %s;", klass.c_str());
}

}  // namespace

void write_rsplus_data(params* P, individual* individuals, int n, const std::string& path) {
  OutputFile file(path, "a");
  if (!file) return;
  FILE* out = file.get();
  const markermap* map = P->markermap;
  write_r_markers(out, map, individuals, n);
  // Without other traits no OTraits frame exists, and write_r_models then writes no model that
  // names it, because its loop over them is empty.
  if (map->other_traits > 0) write_r_other_traits(out, map, individuals, n);
  write_r_traits(out, map, individuals, n);
  write_r_models(out, map);
}

// SAS reads the data lines by position, so the INPUT list and the rows under CARDS must keep the
// same order: other traits, markers by chromosome, traits. An existing file is overwritten, and
// P->stem is changed on the way.
void write_sas_data(params* P, individual* individuals, int n, const std::string& path) {
  OutputFile file(path, "w");
  if (!file) return;
  FILE* out = file.get();
  const markermap* map = n >= 1 ? individuals[1].markermap : P->markermap;
  std::string stem = P->stem;
  strip_dir(stem);
  put(out, "DATA %s;\nINPUT ", stem.c_str());
  if (!P->workdir.empty()) {
    // A copy goes to the path helpers, so P->workdir keeps its value. With no working directory,
    // the stripped stem is what ends up in P->stem.
    std::string directory = P->workdir;
    add_backslash(directory);
    prefix_path(directory, stem);
  }
  P->stem = stem;
  // The $ marks a character variable in SAS; markers and traits go without it and are read as
  // numbers.
  for (int o = 1; o <= map->other_traits; ++o) put(out, "%s $ ", other_label(map, o).c_str());
  for (int i = 1; i <= map->chromosomes; ++i) {
    for (int j = 1; j <= map->markers_per_chrom[i]; ++j)
      put(out, "%s ", marker_label(map, i, j).c_str());
    put(out, "\n");
  }
  for (int t = 1; t <= map->traits; ++t) put(out, "%s ", trait_label(map, t).c_str());
  put(out, ";\nCARDS;");
  for (int k = 1; k <= n; ++k) {
    const individual& one = individuals[k];
    if (!in_use(one)) continue;
    put(out, "\n");
    for (int o = 1; o <= map->other_traits; ++o) {
      put(out, "%2s ", one.other_values != nullptr ? one.other_values[o] : ".");
    }
    for (int i = 1; i <= map->chromosomes; ++i) {
      for (int j = 1; j <= map->markers_per_chrom[i]; ++j) {
        put(out, "%s", cross_writing::sas_symbol(one.genotypes[i][j]));
      }
    }
    for (int t = 1; t <= map->traits; ++t) {
      if (t <= one.trait_count && cross_writing::present(one.trait_values[t])) {
        put(out, "%s ", cross_writing::value_text(one.trait_values[t]).c_str());
      } else {
        // A lone period is the SAS missing value; it must be written, or the values after it would
        // shift to the wrong variables.
        put(out, ". ");
      }
    }
  }
  // The lone semicolon ends the data lines that CARDS opened.
  put(out, "\n;\n");
  const bool glm = P->gout == 4;
  for (int t = 1; t <= map->traits; ++t) {
    const std::string trait = trait_label(map, t);
    for (int o = 1; o <= map->other_traits; ++o)
      write_sas_block(out, glm, trait, other_label(map, o));
    for (int i = 1; i <= map->chromosomes; ++i) {
      for (int j = 1; j <= map->markers_per_chrom[i]; ++j) {
        write_sas_block(out, glm, trait, marker_label(map, i, j));
      }
    }
  }
  put(out, "\n\nRUN;\n\n");
}

}  // namespace engine
