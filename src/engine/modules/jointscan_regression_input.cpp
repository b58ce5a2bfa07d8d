/*
 * Writes one text file, named by P->mrinput, with the trait values, the categorical covariates and
 * the expected genotype values at each test site, as input for a later regression run. The calls
 * must come in file order: start_regression_input writes the header and returns the file offset of
 * a blank count field, write_regression_data appends the phenotypes, write_regression_sites
 * appends the sites and returns their number, and patch_position_count puts that number into the
 * blank field. Each of these opens and closes the file itself, so only the offset and the site
 * count pass between them. The genotype probabilities go through the C and D arrays of the
 * workspace, which every site overwrites.
 */
#include "engine/modules/jointscan_regression_input.h"

#include <string>
#include <type_traits>

#include "engine/core/file_access.h"
#include "engine/core/file_types.h"
#include "engine/core/genome_node.h"
#include "engine/core/genotype_probs.h"
#include "engine/core/individual.h"
#include "engine/core/map_making.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine/modules/category_codes.h"
#include "engine/modules/jointscan_results.h"
#include "engine/modules/jointscan_workspace.h"
#include "engine/modules/test_positions.h"
#include "foundation/format_text.h"

namespace engine {
namespace {

constexpr int kRegressionInput = 66;
// The leading blanks reserve room for the count. They must stay wider than any int, so that
// patching it in later overwrites blanks only and leaves the label intact.
constexpr const char* kPositionPlaceholder = "                             Number of positions";

// Uses the same predicate as the -Otrait loop in write_regression_data, so the count announced in
// the header matches the blocks that follow.
int categorical_other_traits(const markermap* map) {
  int count = 0;
  for (int k = 1; k <= map->other_traits; ++k) {
    if (is_categorical_other_trait(map, k)) ++count;
  }
  return count;
}

// Writes value(1) .. value(n) in the format (a number, or "%s" for a text),
// with a newline after every `per_line` values when more follow.
template <class Value>
void write_values(FILE* out, int n, int per_line, const char* format, Value&& value) {
  for (int i = 1; i <= n; ++i) {
    // Strings need c_str() to pass through the variadic call; the temporary lives until fprintf
    // returns. The test matches only a callable that returns std::string by value, not by
    // reference.
    if constexpr (std::is_same_v<decltype(value(i)), std::string>) {
      std::fprintf(out, format, value(i).c_str());
    } else {
      std::fprintf(out, format, value(i));
    }
    if (i % per_line == 0 && i < n) std::fprintf(out, "\n");
  }
}

// The expected additive genotype value of the cross's coding pattern.
double additive_site_value(int crosspattern, double p1, double p2) {
  // Patterns 1 and 2 differ only in sign: p1 = 0.9 and p2 = 0.1 give 0.4 and -0.4. In the other
  // patterns p2 is the middle class with value 0, so p1 = 0.5 and p2 = 0.3 give 0.5 - 0.2 = 0.3.
  if (crosspattern == 1) return 0.5 * p1 - 0.5 * p2;
  if (crosspattern == 2) return 0.5 * p2 - 0.5 * p1;
  return p1 - (1.0 - p1 - p2);
}

bool next_on_other_chromosome(const genome_node* node) {
  return node->next == nullptr || node->next->chromosome != node->chromosome;
}

}  // namespace

long start_regression_input(const params* P, const std::string& program, const std::string& start,
                            const markermap* map, int t) {
  write_output_header(program, P->mrinput, start, 1, kRegressionInput, P);
  FILE* out = open_file(P->mrinput, "a");
  if (out == nullptr) return -1;
  std::fprintf(out, "\n#  This output of Jointscan is meant to be used with Multifit ");
  std::fprintf(out, "\n-walk       %6.2f      Interval distance in cM", P->walk * 100.0);
  std::fprintf(out, "\n-cross      %6s      Cross", P->Thecross.c_str());
  std::fprintf(out, "\n-otraits    %6d      Number of explanatory variables",
               categorical_other_traits(map));
  std::fprintf(out, "\n-traits     %6d      Number of Traits ", t);
  std::fprintf(out, "\n-positions ");
  // The offset is taken after the option name and before the blanks, exactly where the digits will
  // go.
  const long placeholder = std::ftell(out);
  std::fprintf(out, "%s", kPositionPlaceholder);
  close_file(P->mrinput, out);
  return placeholder;
}

void write_regression_data(const params* P, const markermap* map, const individual* individuals,
                           const jointscan_workspace& w, const std::vector<int>& traits) {
  FILE* out = open_file(P->mrinput, "a");
  if (out == nullptr) return;
  const int n = w.fit->n;
  std::fprintf(out, "\n-n          %6d      Sample Size", n);
  for (std::size_t k = 1; k <= traits.size(); ++k) {
    // The list of trait numbers starts at 0, while the rows of fit->y start at 1 in the same
    // order.
    const int trait = traits[k - 1];
    std::fprintf(out, "\n-Trait %d   %s\n", trait,
                 map->trait_names != nullptr ? map->trait_names[trait] : "");
    // The trait values with all their digits, the regressions' inputs.
    const double* y = w.fit->y[k];
    write_values(out, n, 5, " %s ",
                 [&](int i) { return FormatGeneralNumber(y[i], 12, 4, KeptDigits::kAll); });
  }
  for (int k = 1; k <= map->other_traits; ++k) {
    if (!is_categorical_other_trait(map, k)) continue;
    std::fprintf(out, "\n-Otrait %d   %s\n", k, map->other_trait_names[k]);
    std::vector<int> codes;
    for (int i = 1; i <= P->nn; ++i) {
      if (individuals[i].in_use == 'y') codes.push_back(individuals[i].other_codes[k]);
    }
    write_values(out, static_cast<int>(codes.size()), 15, " %4d ",
                 [&](int i) { return codes[static_cast<std::size_t>(i - 1)]; });
  }
  close_file(P->mrinput, out);
}

int write_regression_sites(const params* P, const markermap* map, const individual* individuals,
                           jointscan_workspace& w, genome_node* first, const genome_node* last) {
  FILE* out = open_file(P->mrinput, "a");
  if (out == nullptr) return 0;
  int site = 0;
  double x = kFirstTestOffset;
  for (genome_node* node = first; node != nullptr; node = node->next) {
    // An interval that ends at or before x holds no site; its length is taken off x, which then
    // counts from the next node. A site falling exactly on the boundary is thus written once, at
    // offset 0 of the next interval.
    if (node->distance > x) {
      x = write_interval_sites(out, P, map, individuals, w, node, x, &site);
    } else {
      x -= node->distance;
    }
    // Each chromosome starts its sites afresh.
    if (next_on_other_chromosome(node)) x = kFirstTestOffset;
    // The test comes after the node's own sites are written, so the interval of last is included.
    if (node == last) break;
  }
  close_file(P->mrinput, out);
  return site;
}

// Writes the sites at x, x + walk and so on below the interval's length, and returns the offset of
// the next site within the following interval. With length 0.05, walk 0.02 and x = 0.02, sites
// fall at 0.02 and 0.04, and 0.06 - 0.05 = 0.01 is returned. The walk must be positive for the
// loop to end.
double write_interval_sites(FILE* out, const params* P, const markermap* map,
                            const individual* individuals, jointscan_workspace& w,
                            genome_node* node, double x, int* site) {
  const int n = w.fit->n;
  const double* p1 = w.fit->C;
  const double* p2 = w.fit->D;
  const double d = node->distance;
  for (; x < d; x += P->walk) {
    const FlankingDistances flanks = flanking_distances(node, map, x);
    // Refills the arrays that p1 and p2 point to, so this must precede the value blocks of the
    // site.
    qtl_genotype_probs(P, w.fit->C, w.fit->D, P->nn, individuals, node, flanks.left, flanks.right);
    ++*site;
    const double position = x + node->position;
    if (node->marker == 0) {
      std::fprintf(out,
                   "\n-Site %d -parameter additive -chromosome %d  -marker %d -name Telomere%dL "
                   "-position %f  -values\n",
                   *site, node->chromosome, node->marker, node->chromosome, position);
    } else {
      std::fprintf(out,
                   "\n-Site %d -parameter additive -chromosome %d  -marker %d -name %s -position "
                   "%f  -values\n",
                   *site, node->chromosome, node->marker,
                   marker_name(map, node->chromosome, node->marker), position);
    }
    write_values(out, n, 5, " %12.4g ",
                 [&](int i) { return additive_site_value(P->crosspattern, p1[i], p2[i]); });
    // Only these two patterns get a dominance block. It repeats the site number of the additive
    // block, so the position count rises once per site, not once per block.
    if (P->crosspattern != 3 && P->crosspattern != 4) continue;
    std::fprintf(out, "\n-Site %d -parameter dominance -chromosome %d  -marker %d -name ", *site,
                 node->chromosome, node->marker);
    write_marker_label(out, map, node->chromosome, node->marker);
    std::fprintf(out, "-position %f -values\n", position);
    write_values(out, n, 5, " %12.4g ", [&](int i) { return p2[i] - 0.5; });
  }
  return next_on_other_chromosome(node) ? kFirstTestOffset : x - d;
}

void patch_position_count(const params* P, long placeholder, int sites) {
  // A negative offset means that the header could not be reopened, so there is no field to fill.
  if (placeholder < 0) return;
  // Append mode would send the write to the end of the file whatever the seek, and "w" would empty
  // it; "r+" overwrites in place.
  FILE* out = open_file(P->mrinput, "r+");
  if (out == nullptr) return;
  std::fseek(out, placeholder, SEEK_SET);
  std::fprintf(out, "%d", sites);
  close_file(P->mrinput, out);
}

}  // namespace engine
