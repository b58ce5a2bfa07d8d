/*
 * Builds the text report of a data set by reading the map and the cross, then appending one table
 * after another to the same file. For each trait the present values are packed into a 1-based
 * vector that feeds the moments and the histogram, followed by a per-marker count of scored
 * individuals. The missing-data and segregation tables come once, after the last trait. Each table
 * writer opens the report itself in append mode and returns quietly if that fails, so the order of
 * the calls is the order of the report. The marker codes change from bit codes to genotype codes
 * just before the segregation table, which makes that order binding.
 */
#include "engine/modules/tallyer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/command_line.h"
#include "engine/core/console.h"
#include "engine/core/cross_readers.h"
#include "engine/core/engine_state.h"
#include "engine/core/file_words.h"
#include "engine/core/heapsort.h"
#include "engine/core/individual.h"
#include "engine/core/map_making.h"
#include "engine/core/map_readers.h"
#include "engine/core/markermap.h"
#include "engine/core/module_run.h"
#include "engine/core/module_start.h"
#include "engine/core/module_type.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/modules/marker_segregation.h"
#include "engine/modules/trait_moments.h"

namespace engine {
namespace {

constexpr const char* kTallyerPurpose = "Calculate some Basic Statistics for the QTL";
// Also fixes the plot size: one character column per bin, and half as many rows as bins, so 50
// columns by 25 rows.
constexpr int kHistogramBins = 50;

// Missing trait values are stored as numbers at or below the threshold, so every count and
// statistic has to pass through this test first.
bool present(double value) { return value > kTraitPresentAbove; }

// A marker holding a bit code is scored when the code is not negative.
bool scored_bitcode(int code) { return code >= 0; }

// Each label is five characters wide, blanks included, so the columns after it stay aligned
// whatever the type. A map without types gives blanks.
const char* marker_type_label(const markermap* map, int i, int j) {
  if (map->marker_types == nullptr) return "     ";
  switch (map->marker_types[i][j]) {
    case 0:
      return " co  ";
    case 1:
      return " A-  ";
    case -1:
      return " a-  ";
    case -99:
      return "insuf";
    default:
      return "     ";
  }
}

// "\n chrom marker   name" of a marker row: the name through the name index
// (or by the running marker number when the map has no index), or blanks.
void write_marker_heading(FILE* out, const markermap* map, int i, int j, int running) {
  if (map->marker_names == nullptr) {
    put(out, "\n %5d %5d                     ", i, j);
    return;
  }
  // The fallback works only if the caller counts markers through all chromosomes without
  // restarting, raising the number before each call.
  const int index = map->name_index != nullptr ? map->name_index[i][j] : running;
  put(out, "\n %5d %5d   %-20s", i, j, map->marker_names[index]);
}

void rules(FILE* out, int count, int length) {
  for (int k = 0; k < count; ++k) print_rule(out, '-', length);
}

// An empty total gives 0 instead of a division by zero.
double percent(double part, double whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

// The quartile of the sorted values y[1 .. n]: the mean of y(floor(pn)) and
// y(ceil(pn)).
double quartile(const double* y, int n, double p) {
  // With n = 10 and p = 0.25 the position is 2.5, giving the mean of y[2] and y[3]; with n = 8 it
  // is 2, and y[2] is averaged with itself. p * n must be at least 1, or the floor would reach
  // index 0, which is outside the vector.
  const double position = p * n;
  return (y[static_cast<int>(std::floor(position))] + y[static_cast<int>(std::ceil(position))]) /
         2.0;
}

// Expects ascending values in sorted[1 .. n] with the last greater than the first; equal ends
// would make the bin width zero. print_histogram ensures both.
void write_histogram_rows(FILE* out, const double* sorted, int n, int bins) {
  const int half = bins / 2;
  const double low = sorted[1];
  const double high = sorted[n];
  const double width = (high - low) / bins;
  std::vector<int> counts(bins + 1, 0);
  for (int i = 1; i <= n; ++i) {
    // Bins are numbered from 1. For values from 0 to 10 in 50 bins the width is 0.2, so 5.1 gives
    // 25.5, cut to 25, and lands in bin 26.
    int k = static_cast<int>((sorted[i] - low) / width) + 1;
    // The maximum itself divides out to bins + 1 and is folded back into the last bin.
    if (k == bins + 1) k = bins;
    if (k >= 1 && k <= bins) ++counts[k];
  }
  const int largest = *std::max_element(counts.begin() + 1, counts.end());
  std::vector<int> heights(bins + 1, 0);
  for (int k = 1; k <= bins; ++k) {
    // Scales the fullest bin to the whole plot height. The added 1 pairs with the strict
    // comparison in the drawing loop: with half = 25, a count of 4 against a largest of 10 gives
    // 11, which draws rows 1 to 10. A bin whose scaled height is below 1 draws no star, even if it
    // is not empty.
    heights[k] = static_cast<int>(half * static_cast<double>(counts[k]) / largest) + 1;
  }
  put(out, "\n\nHere is a histogram for the quantitative trait...\n");
  // Text can only be written downwards, so the rows run from the top of the plot to the axis.
  for (int row = half; row >= 1; --row) {
    put(out, "\n  |");
    for (int k = 1; k <= bins; ++k) std::fputc(row < heights[k] ? '*' : ' ', out);
  }
  put(out, "\n  -+");
  // Starts at 2 because the prefix already holds the mark under bin 1; the other marks stand under
  // the middle and the last bin.
  for (int i = 2; i <= bins; ++i) std::fputc(i == half || i == bins ? '+' : '-', out);
  // The clamp to 0 matters for small bin counts: a negative length would convert to a huge
  // unsigned size in the string constructor.
  const std::string before_middle(std::max(half - 6, 0), ' ');
  const std::string after_middle(std::max(half - 5, 0), ' ');
  put(out, "\n %5.2f%s%5.2f%s%5.2f\n", low, before_middle.c_str(), (low + high) / 2.0,
      after_middle.c_str(), high);
  put(out, "  min %s  Y  %s max\n\n", before_middle.c_str(), after_middle.c_str());
}

void write_quartiles(FILE* out, const double* sorted, int n) {
  put(out, "\n--------------------");
  put(out, "\n      n = %9d", n);
  put(out, "\n Min(Y) = %9.6g", sorted[1]);
  put(out, "\n     Q1 = %9.6g", quartile(sorted, n, 0.25));
  put(out, "\n Median = %9.6g", quartile(sorted, n, 0.5));
  put(out, "\n     Q3 = %9.6g", quartile(sorted, n, 0.75));
  put(out, "\n Max(Y) = %9.6g", sorted[n]);
  put(out, "\n--------------------\n\n");
}

// The observed classes of one marker over the individuals, by genotype code:
// [0] the first class (1, 2), [1] the middle class (0), [2] the last (-1, -2).
// The individuals in the genotype classes +, 0 and - at marker j of
// chromosome i (dominant scores count in the class their symbol names).
struct Classes {
  // Filled in the order +, 0, -, which is the order handed on to segregation_test.
  int observed[3] = {0, 0, 0};
  int n = 0;
};

// Works on genotype codes, so it may run only after bitcodes_to_genotypes. A code outside -2 to 2
// enters no class and is therefore left out of n as well.
Classes count_classes(const individual* individuals, int count, int i, int j) {
  Classes c;
  for (int k = 1; k <= count; ++k) {
    const int code = individuals[k].genotypes[i][j];
    if (code == 1 || code == 2) ++c.observed[0];
    if (code == 0) ++c.observed[1];
    if (code == -1 || code == -2) ++c.observed[2];
  }
  c.n = c.observed[0] + c.observed[1] + c.observed[2];
  return c;
}

int tallyer_run(int argc, char** argv) {
  const ModuleStart run = start_module_run(argc, argv, kTallyer, kTallyerPurpose);
  params* P = run.P;
  check_output_file(P->error, P->tally);
  P->qtls = nullptr;
  read_map(P, P->map);
  read_cross(P, P->ifile, 0);
  const markermap* map = P->markermap;
  const int n = P->nn;
  // At least one element is allocated even without individuals; the release below must repeat the
  // same bounds.
  double* values = dvector(1, std::max(n, 1));
  double moments[kMomentVectorTop + 1];
  for (int t = 1; t <= map->traits; ++t) {
    if (P->Verbosity == 1) {
      if (map->trait_names != nullptr) {
        console_printf("\nNow processing trait %s", map->trait_names[t]);
      } else {
        console_printf("\nNow processing trait %d", t);
      }
    }
    int count = 0;
    for (int k = 1; k <= n; ++k) {
      // Packs the present values to the front: 3.1, missing, 4.0 becomes values[1] = 3.1 and
      // values[2] = 4.0 with count 2. The vector is reused for each trait, so entries beyond count
      // are leftovers.
      if (present(P->individuals[k].trait_values[t])) values[++count] = P->individuals[k].trait_values[t];
    }
    trait_moments(values, count, moments, kMomentVectorTop);
    write_trait_moments(moments, P, t, map);
    print_histogram(values, count, kHistogramBins, P->tally);
    write_marker_data_table(P->individuals, map, P, t);
    // A form feed separates the traits, with none after the last.
    if (t < map->traits) {
      OutputFile file(P->tally, "a");
      if (file) put(file.get(), "\f");
    }
  }
  free_dvector(values, 1, std::max(n, 1));
  write_missing_data_table(P->individuals, map, P);
  // Must stay after the two tables above and before the one below. Those tables take a negative
  // code as unscored, whereas -1 and -2 are real classes among genotype codes.
  for (int k = 1; k <= n; ++k) bitcodes_to_genotypes(P->individuals[k], map);
  write_segregation_summary(P->individuals, map, P);
  end_module_run(run);
  return 0;
}

}  // namespace

int tallyer_main(int argc, char** argv) { return run_module(argc, argv, tallyer_run); }

// Expects the vector filled by trait_moments, with the count stored among the doubles. Entries 1
// to 4 must arrive as sums, since the division by n happens here.
void write_trait_moments(const double* m, const params* P, int t, const markermap* map) {
  OutputFile file(P->tally, "a");
  if (!file) return;
  FILE* out = file.get();
  if (map->trait_names != nullptr) {
    put(out, "\n\tThis is for -trait %d called %s", t, map->trait_names[t]);
  } else {
    put(out, "\n\tThis is for -trait number %d", t);
  }
  print_rule(out, '-', 54);
  const int n = static_cast<int>(m[kMomentCount]);
  // A trait without values has no raw moments and no standard errors, a mean
  // of 0 no coefficient of variation: they are shown as 0.
  const double dn = n > 0 ? n : 1.0;
  // Large-sample standard errors of skewness and kurtosis under normality; n = 24 gives 0.5 and
  // 1.0.
  const double root6 = n > 0 ? std::sqrt(6.0 / n) : 0.0;
  const double root24 = n > 0 ? std::sqrt(24.0 / n) : 0.0;
  put(out, "\n\t\tSample Size................%14d", n);
  put(out, "\n\t\tM(1).......................%14.4f", m[1] / dn);
  put(out, "\n\t\tM(2).......................%14.4f", m[2] / dn);
  put(out, "\n\t\tM(3).......................%14.4f", m[3] / dn);
  put(out, "\n\t\tM(4).......................%14.4f", m[4] / dn);
  put(out, "\n\t\tMean Trait Value...........%14.4f", m[kMomentMean]);
  put(out, "\n\t\tVariance...................%14.4f", m[kMomentVariance]);
  put(out, "\n\t\tStandard Deviation.........%14.4f", m[kMomentSd]);
  // Printed as a plain ratio, not a percentage: a deviation of 2 on a mean of 8 shows 0.25.
  put(out, "\n\t\tCoefficient of Variation...%14.4f",
      m[kMomentMean] != 0.0 ? m[kMomentSd] / m[kMomentMean] : 0.0);
  put(out, "\n\t\tAverage Deviation..........%14.4f", m[kMomentAverageDeviation]);
  put(out, "\n\t\tSkw..LW(24)................%14.4f", m[kMomentSkewness]);
  put(out, "\n\t\t.....Sqrt(6/n).............%14.4f", root6);
  put(out, "\n\t\tKur..LW(29)................%14.4f", m[kMomentKurtosis]);
  put(out, "\n\t\t.....Sqrt(24/n)............%14.4f", root24);
  put(out, "\n\t\tk3...LW(24)................%14.4f", m[kMomentG1]);
  put(out, "\n\t\tk4...LW(28)................%14.4f", m[kMomentG2]);
  // The limits in the label are the chi-square critical values for 2 degrees of freedom.
  put(out, "\n\t\tS (5%%: 5.99, 1%%: 9.21).....%14.4f", m[kMomentNormality]);
  rules(out, 2, 54);
  put(out, "\n#\n#");
}

void print_histogram(const double* y, int n, int bins, const std::string& file_name) {
  // The lower limit of 4 keeps the first quartile inside the vector: with n = 3 its position would
  // be 0.75, whose floor is 0.
  if (n < 4 || bins < 1) return;
  double* sorted = dvector(1, n);
  // Sorting a copy leaves the caller's values in their order.
  std::copy(y + 1, y + n + 1, sorted + 1);
  sort_dvector(n, sorted);
  if (sorted[n] > sorted[1]) {
    OutputFile file(file_name, "a");
    if (file) {
      write_histogram_rows(file.get(), sorted, n, bins);
      write_quartiles(file.get(), sorted, n);
    }
  }
  free_dvector(sorted, 1, n);
}

void write_marker_data_table(const individual* individuals, const markermap* map,
                             const params* P, int t) {
  OutputFile file(P->tally, "a");
  if (!file) return;
  FILE* out = file.get();
  const int n = P->nn;
  int with_trait = 0;
  // Counted once for the whole table, as it is the denominator of the percentage in every row: 72
  // scored among 80 with the trait prints 90.00.
  for (int k = 1; k <= n; ++k) with_trait += present(individuals[k].trait_values[t]) ? 1 : 0;
  put(out, "\n-begin missmark  %d", t);
  put(out, "\nn(m) individuals have marker data, n(m+t) have trait and marker data\n");
  rules(out, 2, 65);
  put(out, "\n   Chrom  Mark     Name            type    n(m)    n(m+t)  %%(m+t)  ");
  rules(out, 1, 65);
  int running = 0;
  for (int i = 1; i <= map->chromosomes; ++i) {
    for (int j = 1; j <= map->markers_per_chrom[i]; ++j) {
      write_marker_heading(out, map, i, j, ++running);
      int marked = 0;
      int marked_with_trait = 0;
      for (int k = 1; k <= n; ++k) {
        if (!scored_bitcode(individuals[k].genotypes[i][j])) continue;
        ++marked;
        if (present(individuals[k].trait_values[t])) ++marked_with_trait;
      }
      put(out, "%s", marker_type_label(map, i, j));
      put(out, " %5d    %5d   %6.2f", marked, marked_with_trait,
          percent(marked_with_trait, with_trait));
    }
  }
  rules(out, 2, 65);
  put(out, "\n-end missmark   \n\n");
}

void write_missing_data_table(const individual* individuals, const markermap* map,
                              const params* P) {
  OutputFile file(P->tally, "a");
  if (!file) return;
  FILE* out = file.get();
  const int n = P->nn;
  // Testing n first keeps individuals[1] from being read when there are none. The first individual
  // decides the heading, while each row checks its own name.
  const bool named = n >= 1 && individuals[1].name != nullptr;
  put(out, "\n\n  Here is a summary of missing data for each individual.\n");
  put(out, "\nThere are %d markers, %d traits and %d categorical traits.\n", map->total_markers,
      map->traits, map->other_traits);
  put(out, "The table below lists the raw number and the percentage of data \n\tpoints for each "
           "individual.\n");
  rules(out, 2, 60);
  put(out, "\nIndividual      Markers         Traits         Cat. Traits");
  put(out, named ? "\n   #   Name     #      %%        #     %%        #     %% "
                 : "\n  Number        #      %%        #     %%        #     %% ");
  rules(out, 1, 60);
  put(out, "                  -begin missind");
  // The figures count what is present, not what is absent: 45 scored markers out of 50 print as 45
  // and 90.00.
  for (int k = 1; k <= n; ++k) {
    const individual& one = individuals[k];
    int markers = 0;
    for (int i = 1; i <= map->chromosomes; ++i) {
      for (int j = 1; j <= map->markers_per_chrom[i]; ++j) {
        markers += scored_bitcode(one.genotypes[i][j]) ? 1 : 0;
      }
    }
    int traits = 0;
    for (int t = 1; t <= map->traits; ++t) traits += present(one.trait_values[t]) ? 1 : 0;
    int others = 0;
    for (int o = 1; o <= map->other_traits; ++o) {
      // An empty string counts as a missing categorical value, and an individual without the array
      // has none present.
      others += one.other_values != nullptr && one.other_values[o][0] != '\0' ? 1 : 0;
    }
    // The marker and trait percentages are computed in single precision.
    const float marker_percent =
        map->total_markers > 0 ? 100.0f * static_cast<float>(markers) / map->total_markers : 0.0f;
    const float trait_percent =
        map->traits > 0 ? 100.0f * static_cast<float>(traits) / map->traits : 0.0f;
    const double other_percent = percent(others, map->other_traits);
    if (one.name != nullptr) {
      put(out, "\n %4d %7s %4d  %6.2f   %4d  %6.2f   %4d  %6.2f", k, one.name, markers,
          static_cast<double>(marker_percent), traits, static_cast<double>(trait_percent), others,
          other_percent);
    } else {
      put(out, "\n   %4d       %4d  %6.2f   %4d  %6.2f   %4d  %6.2f", k, markers,
          static_cast<double>(marker_percent), traits, static_cast<double>(trait_percent), others,
          other_percent);
    }
  }
  rules(out, 2, 60);
  put(out, "                  -end missind\n\n");
}

void write_segregation_summary(const individual* individuals, const markermap* map,
                               const params* P) {
  OutputFile file(P->tally, "a");
  if (!file) return;
  FILE* out = file.get();
  put(out, "\n                      Summary of marker segregation ");
  rules(out, 2, 80);
  put(out, "\n   Chrom  Mark     Name            type    n(m)           Chi2             LR ");
  rules(out, 1, 80);
  put(out, "                  -begin segregation ");
  int running = 0;
  for (int i = 1; i <= map->chromosomes; ++i) {
    for (int j = 1; j <= map->markers_per_chrom[i]; ++j) {
      write_marker_heading(out, map, i, j, ++running);
      const Classes classes = count_classes(individuals, P->nn, i, j);
      SegregationTest test;
      // Without marker types there is no ratio to test against, so the row prints the statistics
      // of a default SegregationTest beside the real class total.
      if (map->marker_types != nullptr) {
        test = segregation_test(P, map->marker_types[i][j], classes.observed);
      }
      put(out, "%s", marker_type_label(map, i, j));
      put(out, " %5d       %10.4f      %10.4f", classes.n, test.chi_square, test.likelihood_ratio);
    }
  }
  rules(out, 2, 80);
  put(out, "                  -end segregation\n\n");
}

}  // namespace engine
