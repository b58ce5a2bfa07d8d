// The writer of the old Popugen data format.

#include "engine/core/cross_writer_support.h"
#include "engine/core/cross_writers.h"
#include "engine/core/file_words.h"
#include "engine/core/four_way_cross.h"
#include "engine/core/individual.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "foundation/format_text.h"

namespace engine {
namespace {

using cross_writing::in_use;

// A marker value in the file: bit code 3 is written as 2 and 2 as 1; in the
// four-way cross, the allele of the tester's generation.
int marker_value(const params* P, int code) {
  if (P->cross == kFourWay) {
    // In the four-way cross only these two testers have their own rule; any other testcross goes
    // on to the 3 and 2 rule below. The second allele is written 3 lower, so a 4 becomes 1.
    if (P->testcross == kTesterP1) return genotype_first_allele(code);
    if (P->testcross == kTesterP2) return genotype_second_allele(code) - 3;
  }
  if (code == 3) return 2;
  if (code == 2) return 1;
  return code;
}

void write_names(FILE* out, char** names, int count) {
  for (int k = 1; k <= count; ++k) put(out, "\n %2d %s", k, names[k]);
}

}  // namespace

int write_popugen_data(params* P, individual* individuals, int n, const std::string& path) {
  // Appends, so text already in the file stays ahead of this data set.
  OutputFile file(path, "a");
  if (!file) return 0;
  FILE* out = file.get();
  const markermap* map = P->markermap;
  put(out, "\n-n       %4d   is the sample size", cross_writing::used_count(individuals, n));
  put(out, "\n-p       %4d   is one more than the number of markers", map->total_markers + 1);
  put(out, "\n-cross   %s   is the type of cross", P->Thecross.c_str());
  put(out, "\n-traits  %4d   is the number of traits", map->traits);
  if (map->trait_names != nullptr) {
    // The reader fills the table announced by the last "-t" or "-ot" line, so each list of names
    // has to follow its own count line.
    put(out, "\n-Names of the traits...");
    write_names(out, map->trait_names, map->traits);
  }
  if (map->parental_differences != nullptr) {
    put(out, "\n-ParentalDifferences \n");
    for (int t = 1; t <= map->traits; ++t)
      put(out, " %s ", cross_writing::value_text(map->parental_differences[t]).c_str());
  }
  put(out, "\n-otraits %4d   is the number of other traits", map->other_traits);
  if (map->other_trait_names != nullptr) {
    put(out, "\n-Names of the other traits...");
    write_names(out, map->other_trait_names, map->other_traits);
  }
  put(out, "\n#From here, the first number is the individual\n");
  put(out, "# the second is a 1 or 2 (for BC1, BC2 in Design III),\n");
  // Each row starts with a newline, and the first one ends the "-s" line; the reader takes its
  // words from the line after it.
  put(out, "# and then come the %3d marker values and finally the trait values.\n-s",
      map->total_markers);
  int number = 0;
  for (int k = 1; k <= n; ++k) {
    const individual& one = individuals[k];
    if (!in_use(one)) continue;
    // Numbers run over the individuals in use: with individual 2 out of use, 1, 3 and 4 are
    // written as 1, 2 and 3.
    put(out, "\n%3d %2d ", ++number, one.group);
    for (int i = 1; i <= map->chromosomes; ++i) {
      put(out, "\n    ");
      for (int j = 1; j <= map->markers_per_chrom[i]; ++j) {
        put(out, "%3d ", marker_value(P, one.genotypes[i][j]));
      }
    }
    for (int t = 1; t <= map->traits; ++t) {
      // A trait past the individual's trait_count gets "." too, so that each row has a word for
      // each of the map's traits.
      if (t <= one.trait_count && cross_writing::present(one.trait_values[t])) {
        put(out, "\n %s", FormatFixedNumber(one.trait_values[t], 24, 12, KeptDigits::kAll).c_str());
      } else {
        put(out, "\n  .  ");
      }
    }
    for (int t = 1; t <= map->other_traits; ++t) {
      put(out, "\n           %s", one.other_values != nullptr ? one.other_values[t] : ".");
    }
  }
  // The "-e" ends the reader's data block, being a word with '-' where a row would start.
  put(out, "\n-e\n-q\n\n");
  if (n >= 1 && individuals[1].name != nullptr && P->prunemode == 0) {
    put(out, "\n-IndividualNames ");
    // Counts again in the same way, nameless individuals included, so that the numbers match those
    // of the data rows.
    number = 0;
    for (int k = 1; k <= n; ++k) {
      const individual& one = individuals[k];
      if (!in_use(one)) continue;
      ++number;
      if (one.name != nullptr) put(out, "\n%3d   %s ", number, one.name);
    }
    put(out, "\n-unIndividualNames\n-q\n");
  }
  return file.close();
}

}  // namespace engine
