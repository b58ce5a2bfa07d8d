/*
 * Chooses the background columns of a test interval and regresses the trait on them.
 * read_cofactor_ranks and read_marker_lr load the evidence for the choice, as rank flags on the
 * genome list and as a table of statistics. choose_background turns it into the list in
 * `run.background`, which fit_background expands into a design matrix, decomposes and reduces to
 * residuals and a log-likelihood. The list must therefore be chosen before the fit, and the basis
 * formed while the workspace still holds that fit's factors.
 */
#include "engine/modules/intscan_background.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/file_words.h"
#include "engine/core/genome_node.h"
#include "engine/core/genotype_probs.h"
#include "engine/core/individual.h"
#include "engine/core/linpak_workspace.h"
#include "engine/core/map_function.h"
#include "engine/core/markermap.h"
#include "engine/core/number_text.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/core/qtl_record.h"
#include "engine/core/text_reader.h"
#include "engine/modules/background_projection.h"
#include "engine/modules/category_codes.h"
#include "engine/modules/cofactor_window.h"
#include "engine/modules/intscan_run.h"
#include "engine/modules/ranking_file.h"
#include "engine/modules/scan_models.h"
#include "foundation/linpack.h"

namespace engine {
namespace {

void say(const params* P, const char* text) {
  if (P->Verbosity == 1) console_printf("%s", text);
}

// The count is raised first, so entries run from 1 and slot 0 stays unused. There is no bounds
// check: choose_background must have sized the arrays. A `qtl` of 0 marks an entry that is a
// marker.
void add_background(BackgroundList& background, int chromosome, int marker, int qtl = 0) {
  ++background.count;
  background.chromosome[background.count] = chromosome;
  background.marker[background.count] = marker;
  background.qtl[background.count] = qtl;
}

// Model 1: every marker except the two flanking the interval.
void all_but_flanking(BackgroundList& background, const markermap* map, int c, int m) {
  for (int k = 1; k <= map->chromosomes; ++k) {
    for (int j = 1; j <= map->markers_per_chrom[k]; ++j) {
      // For the interval behind marker 3, markers 3 and 4 are left out; in a left telomere
      // interval, where m is 0, only marker 1 is.
      if (k == c && (j == m || j == m + 1)) continue;
      add_background(background, k, j);
    }
  }
}

// Model 2: every marker of the other chromosomes.
void other_chromosomes(BackgroundList& background, const markermap* map, int c) {
  for (int k = 1; k <= map->chromosomes; ++k) {
    if (k == c) continue;
    for (int j = 1; j <= map->markers_per_chrom[k]; ++j) add_background(background, k, j);
  }
}

// The marker of chromosome k with the largest single-marker statistic in
// magnitude (the first of equals).
int strongest_marker(double** statistics, const markermap* map, int k) {
  return IndexOfMaxAbs(map->markers_per_chrom[k], statistics[k], 1);
}

// The strongest marker of chromosome k with the statistic of marker `first`
// counted as 0 (the first of equals). The statistics are only read: scans on
// several threads share them.
int strongest_marker_but(double* const* statistics, const markermap* map, int k, int first) {
  if (map->markers_per_chrom[k] <= 0) return 0;
  // For statistics 3, -7 and 5 with `first` 2, the magnitudes compared are 3, 0 and 5, so marker 3
  // is returned.
  auto magnitude = [&](int j) { return j == first ? 0.0 : std::fabs(statistics[k][j]); };
  int best = 1;
  double largest = magnitude(1);
  for (int j = 2; j <= map->markers_per_chrom[k]; ++j) {
    if (magnitude(j) > largest) {
      largest = magnitude(j);
      best = j;
    }
  }
  return best;
}

// Model 4: the strongest marker of every other chromosome.
void strongest_elsewhere(BackgroundList& background, double** statistics, const markermap* map,
                         int c) {
  for (int k = 1; k <= map->chromosomes; ++k) {
    if (k != c) add_background(background, k, strongest_marker(statistics, map, k));
  }
}

// Model 5: the markers of the test chromosome outside the window, then the
// two strongest markers of every other chromosome.
void window_and_two_strongest(BackgroundList& background, double** statistics, const markermap* map,
                              genome_node* genome, const CofactorWindow& window) {
  // The genome list is walked here instead of the map because the window test needs positions;
  // nodes without a marker are passed over.
  for (const genome_node* node = genome; node != nullptr; node = node->next) {
    if (node->chromosome == window.chromosome && node->marker > 0 &&
        outside_window(window, node->chromosome, node->position)) {
      add_background(background, node->chromosome, node->marker);
    }
  }
  for (int k = 1; k <= map->chromosomes; ++k) {
    if (k == window.chromosome) continue;
    const int first = strongest_marker(statistics, map, k);
    const int second = strongest_marker_but(statistics, map, k, first);
    add_background(background, k, first);
    add_background(background, k, second);
  }
}

// Model 6: the markers ranked 1..nbp outside the window.
void ranked_outside_window(BackgroundList& background, const genome_node* genome, int nbp,
                           const CofactorWindow& window) {
  for (const genome_node* node = genome; node != nullptr; node = node->next) {
    // `qtl_flag` holds the rank set by read_cofactor_ranks, 0 meaning unranked. With nbp 5, rank 5
    // is used and rank 6 is not, and a marker lost to the window is not replaced by the next rank.
    if (node->marker > 0 && node->qtl_flag > 0 && node->qtl_flag <= nbp &&
        outside_window(window, node->chromosome, node->position)) {
      add_background(background, node->chromosome, node->marker);
    }
  }
}

// Model 7: the trait's QTL outside the window, in QTL order.
void qtl_outside_window(BackgroundList& background, const IntscanRun& run,
                        const genome_node* genome, const CofactorWindow& window) {
  // Here `qtl_flag` is a QTL number, not a rank. Marking first and adding afterwards gives the
  // columns in QTL order even when the genome list meets the QTL in another order.
  std::vector<char> used(static_cast<std::size_t>(run.qtl_count) + 1, 0);
  for (const genome_node* node = genome; node != nullptr; node = node->next) {
    const int i = node->qtl_flag;
    if (i < 1 || i > run.qtl_count) continue;
    // The window is tested against the QTL's own position, not that of the node in front of it.
    if (outside_window(window, node->chromosome, run.qtl_positions[i])) used[i] = 1;
  }
  for (int i = 1; i <= run.qtl_count; ++i) {
    if (used[i] == 0) continue;
    const qtl_record& qtl = run.P->qtls[i];
    add_background(background, qtl.chromosome, qtl.marker, i);
    if (run.P->Verbosity == 2) {
      console_printf("\n Chrom %d, Marker %d, Trait %d", qtl.chromosome, qtl.marker, qtl.trait);
    }
  }
}

// Fills column `col` with the values of the individuals in use.
void fill_column(IntscanRun& run, int col, const double* values, double shift) {
  double* column = run.ws->X[col];
  // Rows are packed: with individuals 1, 3 and 4 in use, their values go to rows 1, 2 and 3. The
  // response must be collected under the same `in_use` marks, or rows and trait values no longer
  // belong together.
  for (int i = 1, k = 0; i <= run.nn; ++i) {
    if (run.individuals[i].in_use == 'y') column[++k] = values[i] + shift;
  }
}

// The dummy columns of the categorical other traits from column `col` on.
void fill_dummy_columns(IntscanRun& run, int col) {
  // The column number moves on with each trait and code visited, so the visits must number
  // `run.dummy_columns`, which fit_background adds to its column count.
  for_each_dummy_column(run.map, [&](int t, int code) {
    double* column = run.ws->X[col++];
    for (int i = 1, k = 0; i <= run.nn; ++i) {
      const individual& one = run.individuals[i];
      if (one.in_use == 'y') column[++k] = one.other_codes[t] == code ? 1.0 : 0.0;
    }
  });
}

}  // namespace

int read_cofactor_ranks(params* P, genome_node* genome) {
  // Clearing first keeps the ranks of a previously scanned trait from entering this one's model.
  clear_qtl_flags(genome);
  std::vector<RankingSection> sections;
  if (!read_ranking_sections(P->swqfile, sections)) {
    say(P, "\nNo Stepscan output file found...Will do interval mapping\n");
    // The fallback changes P->Model itself, and a short ranking lowers P->nbp further down; a
    // caller that goes through several traits has to restore both before each call, as
    // scan_selected_traits does.
    P->Model = kIntervalMapping;
    return 0;
  }
  int count = 0;
  bool found = false;
  for (const RankingSection& section : sections) {
    if (section.method != P->swqM || section.trait != P->whichtrait) continue;
    found = true;
    for (const RankingRow& row : section.rows) {
      genome_node* node = find_genome_node(genome, row.chromosome, row.marker);
      if (node != nullptr) node->qtl_flag = row.rank;
      ++count;
    }
  }
  if (!found) {
    say(P, "\nStepscan file has no results...Will do interval mapping\n");
    P->Model = kIntervalMapping;
  } else if (count <= 0) {
    say(P, "\nStepscan file has no ranking markers...Will do interval mapping\n");
    P->Model = kIntervalMapping;
  } else {
    // With 3 ranked rows and 5 requested, nbp becomes 3.
    if (count < P->nbp) P->nbp = count;
    if (P->Verbosity == 1) {
      console_printf("\nWe could use up to %d markers, but will use %d.\n", count, P->nbp);
    }
  }
  return count;
}

// Returns nullptr when the file cannot be opened or has no block for the trait, which
// choose_background answers with interval mapping. Otherwise the caller owns the matrix and must
// free it with the same bounds.
double** read_marker_lr(const std::string& file, int chromosomes, int max_markers, int trait) {
  InputFile input(file);
  if (!input) return nullptr;
  std::string line;
  bool found = false;
  while (next_line(input.get(), line)) {
    if (starts_with(line, "-t") && to_int32(nth_word(2, line)) == trait) {
      found = true;
      break;
    }
  }
  if (!found) return nullptr;
  double** statistics = dmatrix(1, chromosomes, 1, max_markers);
  int rules = 0;
  // Lines that start with a dash divide the block: rows are read between the third and the fourth
  // of them, and the fourth ends the table before another trait's block can be reached.
  while (rules < 4 && next_line(input.get(), line)) {
    if (starts_with(line, "-")) {
      ++rules;
      continue;
    }
    if (rules != 3) continue;
    const int c = to_int32(nth_word(1, line));
    const int m = to_int32(nth_word(2, line));
    // A row outside the given dimensions is skipped, since it would be stored beyond the matrix.
    if (c >= 1 && c <= chromosomes && m >= 1 && m <= max_markers) {
      statistics[c][m] = to_double(nth_word(5, line));
    }
  }
  return statistics;
}

void choose_background(IntscanRun& run, const genome_node* node) {
  const params* P = run.P;
  const markermap* map = run.map;
  BackgroundList& background = run.background;
  // Room for every marker or every QTL, whichever is more, plus the unused slot 0.
  const std::size_t capacity =
      static_cast<std::size_t>(std::max(map->total_markers, run.qtl_count)) + 1;
  background.chromosome.resize(capacity);
  background.marker.resize(capacity);
  background.qtl.resize(capacity);
  background.count = 0;
  int model = P->Model;
  // Models 4 and 5 cannot choose markers without the statistics. The change is local: P->Model
  // stays, and `background.model` records what was really used.
  if ((model == kStrongestElsewhereModel || model == kWindowAndStrongestModel) &&
      run.marker_lr == nullptr) {
    model = kIntervalMapping;
  }
  const int c = node->chromosome;
  const CofactorWindow window = cofactor_window(node, P->window);
  genome_node* genome = P->genome;
  switch (model) {
    case kAllButFlankingModel:
      all_but_flanking(background, map, c, node->marker);
      break;
    case kOtherChromosomesModel:
      other_chromosomes(background, map, c);
      break;
    case kStrongestElsewhereModel:
      strongest_elsewhere(background, run.marker_lr, map, c);
      break;
    case kWindowAndStrongestModel:
      window_and_two_strongest(background, run.marker_lr, map, genome, window);
      break;
    case kCofactorModel:
      ranked_outside_window(background, genome, P->nbp, window);
      break;
    case kQtlModel:
      qtl_outside_window(background, run, genome, window);
      break;
    // Interval mapping arrives here with an empty list, so its fit has just the intercept and the
    // dummy columns.
    default:
      model = kIntervalMapping;
      break;
  }
  background.model = model;
}

namespace {

// The values of background column j (1..B).
const double* background_values(IntscanRun& run, int j) {
  const BackgroundList& background = run.background;
  return background.qtl[j] > 0
             ? run.values->qtl(background.qtl[j])
             : run.values->marker(background.chromosome[j], background.marker[j]);
}

}  // namespace

void compute_background_values(IntscanRun& run) {
  // The returned pointers are dropped, so this pass matters only through what the lookups do to
  // `run.values`.
  for (int j = 1; j <= run.background.count; ++j) background_values(run, j);
}

double fit_background(IntscanRun& run) {
  linpakworkspace* ws = run.ws;
  const BackgroundList& background = run.background;
  // Adding a constant to a column leaves the residuals as they are, because the intercept column
  // absorbs it.
  const double shift = fit_class(run.P) == kClassIntercross ? 1.0 : 0.0;
  const int n = run.n;
  double* intercept = ws->X[1];
  for (int k = 1; k <= n; ++k) intercept[k] = 1.0;
  for (int j = 1; j <= background.count; ++j) {
    fill_column(run, 1 + j, background_values(run, j), shift);
  }
  fill_dummy_columns(run, 2 + background.count);
  // Column 1 is the intercept, then come the background and the dummy columns: 3 cofactors and 2
  // dummies fill columns 2 to 4 and 5 to 6, so p is 6.
  run.p = 1 + background.count + run.dummy_columns;

  // The decomposition overwrites the design matrix with its factors, which is why the columns are
  // filled again for each fit. Job 0 means no pivoting, so they keep their order.
  QrDecompose(ws->X, n, n, run.p, ws->qraux, ws->jpvt[1], 0, ws->work);
  double* residuals = ws->rsd[1];
  // Job 10 asks for the residuals alone, without coefficients or fitted values. Q'y is needed on
  // the way and may share the residual array.
  QrSolve(ws->X, n, n, run.p, std::min(n, run.p), ws->qraux, run.response, nullptr, residuals,
          nullptr, residuals, nullptr, 10);
  // With as many columns as individuals or more, no residual space is left to project onto.
  if (run.p < n) form_background_basis(run);
  const double variance = DotProduct(n, residuals, 1, residuals, 1) / n;
  run.background_variance = variance;
  // The normal log-likelihood at its maximum, with the variance taken over n and without the
  // constant in 2 pi, which cancels between fits on the same individuals. For n = 100 and variance
  // 1 it is -50.
  return -0.5 * n * (std::log(std::fabs(variance)) + 1.0);
}

// Reads the factors that QrDecompose left in the workspace, so it must run before anything refills
// those columns.
void form_background_basis(IntscanRun& run) {
  form_projection_basis(run.ws->X, run.ws->qraux, run.n, run.p, run.z, run.basis.data(), run.nn);
}

}  // namespace engine
