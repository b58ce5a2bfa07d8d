/*
 * Simulates crosses, writes them as input files for the modules, and computes reference results by
 * separate means. simulate_regression_data fills the genotypes, add_trait derives trait values
 * from them, and the two write functions turn the same data into a map and a cross file. Random
 * draws advance the caller's generator, so the order of calls decides the data a seed gives.
 */
#include "regression_fixtures.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cross_files.h"
#include "foundation/format_text.h"

namespace engine::testing {
namespace {

// One gamete's parental origin along a chromosome: 1 from the first parent.
std::vector<int> gamete(int markers, double r, std::mt19937& random) {
  // Markers are evenly spaced, so the callback ignores its argument and returns the same r each
  // time.
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  return f1_gamete(markers, [r](int) { return r; }, [&] { return uniform(random); });
}

}  // namespace

RegressionData simulate_regression_data(const std::string& cross, int n, int chromosomes,
                                        int markers, double spacing_cm, std::mt19937& random) {
  RegressionData result;
  result.cross = cross;
  result.chromosomes = chromosomes;
  result.markers = markers;
  result.spacing_cm = spacing_cm;
  // recombination() reads spacing_cm and index() reads markers, so both fields must be set before
  // this point.
  const double r = result.recombination();
  result.genotypes.assign(static_cast<std::size_t>(n), std::vector<int>(chromosomes * markers));
  for (int i = 0; i < n; ++i) {
    for (int c = 1; c <= chromosomes; ++c) {
      const std::vector<int> first = gamete(markers, r, random);
      // A backcross to the first parent gets one gamete of that parent.
      const std::vector<int> second = cross == "B1"
                                          ? std::vector<int>(static_cast<std::size_t>(markers), 1)
                                          : gamete(markers, r, random);
      for (int m = 1; m <= markers; ++m) {
        // Two first-parent alleles give 1 + 1 - 1 = 1 (AA), one gives 0 and none gives -1. In a B1
        // the second gamete is all ones, so the code is 1 or 0.
        result.genotypes[i][result.index(c, m)] = first[m - 1] + second[m - 1] - 1;
      }
    }
  }
  return result;
}

void add_trait(RegressionData& cross, const std::string& name, const std::vector<TraitQtl>& qtls,
               std::mt19937& random, double error_sd) {
  std::normal_distribution<double> error(0.0, error_sd);
  std::vector<double> values(static_cast<std::size_t>(cross.size()));
  for (int i = 0; i < cross.size(); ++i) {
    double value = 10.0;
    for (const TraitQtl& qtl : qtls) {
      const int x = cross.genotypes[i][cross.index(qtl.chromosome, qtl.marker)];
      // With additive 1 and dominance 0.4, code 0 adds 0 + 0.2 and code 1 adds 1 - 0.2. Add traits
      // before marking genotypes missing, since -9 would enter this sum as a number.
      value += qtl.additive * x + qtl.dominance * (0.5 - std::abs(x));
    }
    values[i] = value + error(random);
  }
  cross.trait_names.push_back(name);
  cross.traits.push_back(values);
}

void write_map_file(const RegressionData& cross, const std::string& path) {
  std::vector<IntervalMapChromosome> map(static_cast<std::size_t>(cross.chromosomes));
  for (int c = 1; c <= cross.chromosomes; ++c) {
    for (int m = 1; m <= cross.markers; ++m) {
      // The last marker has no interval after it, so its distance is 0.
      map[c - 1].markers.emplace_back(FormatText("c%dm%d", c, m),
                                      m < cross.markers ? cross.spacing_cm : 0.0);
    }
  }
  write_interval_map(path, map);
}

void write_cross_file(const RegressionData& cross, const std::string& path) {
  StandardCross data;
  data.cross = cross.cross;
  data.individuals = cross.size();
  for (int c = 1; c <= cross.chromosomes; ++c) {
    for (int m = 1; m <= cross.markers; ++m) {
      std::string scores;
      for (int i = 0; i < cross.size(); ++i) {
        // Codes 1, 0 and -1 become first-parent allele counts 2, 1 and 0.
        scores += score_of_allele_count(cross.genotypes[i][cross.index(c, m)] + 1);
      }
      // Marker names must match those of write_map_file, as they link the two files.
      data.markers.emplace_back(FormatText("c%dm%d", c, m), scores);
    }
  }
  for (std::size_t t = 0; t < cross.traits.size(); ++t) {
    data.traits.emplace_back(cross.trait_names[t], cross.traits[t]);
  }
  for (std::size_t t = 0; t < cross.other_names.size(); ++t) {
    data.other_traits.emplace_back(cross.other_names[t], cross.other_values[t]);
  }
  write_standard_cross(path, data);
}

double expected_value(const RegressionData& cross, int individual, int c, int m) {
  const int code = cross.genotypes[individual][cross.index(c, m)];
  if (code != kMissingGenotype) return code;
  // P(AA | flanks) in a backcross: prior 1/2 each for AA and Aa.
  const double r = cross.recombination();
  double weight_AA = 0.5;
  double weight_Aa = 0.5;
  for (const int neighbour : {m - 1, m + 1}) {
    if (neighbour < 1 || neighbour > cross.markers) continue;
    const int flank = cross.genotypes[individual][cross.index(c, neighbour)];
    // At 10 cM r is about 0.091: two AA flanks give about 0.99, while one AA and one Aa flank give
    // 0.5. An untyped flank multiplies both weights by r, which cancels for r above 0.
    weight_AA *= flank == 1 ? 1.0 - r : r;
    weight_Aa *= flank == 0 ? 1.0 - r : r;
  }
  return weight_AA / (weight_AA + weight_Aa);
}

double least_squares_rss(const std::vector<std::vector<double>>& columns,
                         const std::vector<double>& y, int* rank) {
  const std::size_t p = columns.size();
  const std::size_t n = y.size();
  // Normal equations [X'X | X'y].
  std::vector<std::vector<double>> a(p, std::vector<double>(p + 1, 0.0));
  for (std::size_t j = 0; j < p; ++j) {
    for (std::size_t l = 0; l < p; ++l) {
      for (std::size_t i = 0; i < n; ++i) a[j][l] += columns[j][i] * columns[l][i];
    }
    for (std::size_t i = 0; i < n; ++i) a[j][p] += columns[j][i] * y[i];
  }
  std::vector<double> diagonal(p);
  // Elimination overwrites the diagonal, so the original values are kept as the scale for the
  // pivot test.
  for (std::size_t j = 0; j < p; ++j) diagonal[j] = a[j][j];
  // Gauss-Jordan elimination in column order; a column whose pivot has
  // (almost) vanished depends on the earlier ones and is left out.
  std::vector<bool> used(p, false);
  int columns_used = 0;
  for (std::size_t j = 0; j < p; ++j) {
    // For columns (1,1) and (2,2) the second pivot falls from 8 to 8 - 4 * 2 = 0 and the column is
    // skipped. Written as a negation, the test also skips an all-zero column and a NaN pivot.
    if (!(a[j][j] > 1e-9 * diagonal[j])) continue;
    used[j] = true;
    ++columns_used;
    const double pivot = a[j][j];
    for (std::size_t l = 0; l <= p; ++l) a[j][l] /= pivot;
    for (std::size_t k = 0; k < p; ++k) {
      if (k == j || a[k][j] == 0.0) continue;
      const double factor = a[k][j];
      for (std::size_t l = 0; l <= p; ++l) a[k][l] -= factor * a[j][l];
    }
  }
  if (rank != nullptr) *rank = columns_used;
  double rss = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    double fitted = 0.0;
    // Skipped columns count as coefficient 0; for the used ones the last entry of the row is the
    // solution.
    for (std::size_t j = 0; j < p; ++j) {
      if (used[j]) fitted += a[j][p] * columns[j][i];
    }
    rss += (y[i] - fitted) * (y[i] - fitted);
  }
  return rss;
}

// F with 1 and nu degrees of freedom is the square of Student's t, so the tail is 1 minus twice
// the integral from 0 to sqrt(f). Simpson's weights 1, 4, 2, ..., 4, 1 need an even number of
// steps. Working with lgamma keeps the constant finite for large nu.
double f_tail_one_df(double f, double nu) {
  const double t = std::sqrt(f);
  const double constant =
      std::exp(std::lgamma((nu + 1.0) / 2.0) - std::lgamma(nu / 2.0)) / std::sqrt(nu * M_PI);
  auto density = [&](double u) { return constant * std::pow(1.0 + u * u / nu, -(nu + 1.0) / 2.0); };
  const int steps = 20000;
  const double h = t / steps;
  double sum = density(0.0) + density(t);
  for (int k = 1; k < steps; ++k) sum += (k % 2 == 1 ? 4.0 : 2.0) * density(k * h);
  return 1.0 - 2.0 * sum * h / 3.0;
}

std::vector<RankingFileSection> read_ranking_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<RankingFileSection> sections;
  std::size_t at = 0;
  while ((at = text.find("\n-", at)) != std::string::npos) {
    const std::size_t title_end = text.find('\n', at + 1);
    const std::string title = text.substr(at + 1, title_end - at - 1);
    // Stopping on the line break itself lets the next search for "\n-" match a title on the very
    // next line.
    at = title_end;
    // Rules also begin with a dash; the second character tells them from titles.
    if (title.size() < 2 || title[1] == '-' || title.find("analysis") == std::string::npos)
      continue;
    RankingFileSection section;
    section.title = title;
    std::istringstream lines(text.substr(title_end + 1));
    std::getline(lines, section.dof_line);
    std::string line;
    std::getline(lines, line);  // dashes
    std::getline(lines, line);  // dashes
    std::getline(lines, section.columns);
    const std::size_t start = text.find("-start", title_end);
    const std::size_t end = text.find("-end", start);
    std::istringstream rows(text.substr(start, end - start));
    std::getline(rows, line);  // the "-start" line
    while (std::getline(rows, line)) {
      RankingFileRow row{};
      // Blank or partial lines yield fewer than five values and are ignored.
      if (std::sscanf(line.c_str(), "%d %d %d %lf %d", &row.chromosome, &row.marker, &row.rank,
                      &row.statistic, &row.dof) == 5) {
        section.rows.push_back(row);
      }
    }
    sections.push_back(section);
    at = end;
  }
  return sections;
}

}  // namespace engine::testing
