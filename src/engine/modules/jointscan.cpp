/*
 * Fits several traits jointly along the genome: reads the map, the QTL model when needed and the
 * cross, picks traits and background points, then either scans the intervals or writes regression
 * input. A JointRun carries the shared state through the steps, while flags on the genome nodes
 * and the 'y' or 'n' on individuals record what was chosen. Order matters: the background points
 * must be counted before the workspace is sized, and the individuals marked before the design is
 * built. Each interval gets one background fit, which its test positions reuse.
 */
#include "engine/modules/jointscan.h"

#include <algorithm>

#include "engine/core/command_line.h"
#include "engine/core/console.h"
#include "engine/core/cross_readers.h"
#include "engine/core/engine_state.h"
#include "engine/core/file_access.h"
#include "engine/core/file_words.h"
#include "engine/core/genome_node.h"
#include "engine/core/genotype_probs.h"
#include "engine/core/individual.h"
#include "engine/core/map_making.h"
#include "engine/core/map_readers.h"
#include "engine/core/markermap.h"
#include "engine/core/module_run.h"
#include "engine/core/module_start.h"
#include "engine/core/module_type.h"
#include "engine/core/params.h"
#include "engine/core/qtl_model.h"
#include "engine/modules/category_codes.h"
#include "engine/modules/jointscan_cofactors.h"
#include "engine/modules/jointscan_design.h"
#include "engine/modules/jointscan_fits.h"
#include "engine/modules/jointscan_regression_input.h"
#include "engine/modules/jointscan_results.h"
#include "engine/modules/jointscan_workspace.h"
#include "engine/modules/mixture_classes.h"
#include "engine/modules/ranking_file.h"
#include "engine/modules/scan_models.h"
#include "engine/modules/test_positions.h"
#include "engine/modules/trait_qtl_marks.h"
#include "engine/modules/trait_selection.h"
#include "foundation/format_text.h"

namespace engine {
namespace {

constexpr const char* kJointscanPurpose = "Multitrait CIM";
constexpr const char* kJointscanProgressFile = "MIscan.t~t";

constexpr int kQtlModelHypotheses = 40;

// Everything one run works on.
struct JointRun {
  params* P;
  markermap* map;
  individual* individuals;
  genome_node* genome;
  // Null until traits and individuals are known to exist; jointscan_run allocates and frees it.
  jointscan_workspace* w;
  // Trait numbers; traits[k - 1] belongs to row k of the workspace, which counts from 1.
  std::vector<int> traits;
  std::vector<double> qtl_positions;  // [1..N] with model 7 or hypotheses from 40
  std::string stem;
};

bool uses_qtl_model(const params* P) {
  return P->Model == kQtlModel || P->Hypothesis >= kQtlModelHypotheses;
}

// Marks the QTL of the model that the background may take (mark_trait_qtl_nodes):
// a run of one trait takes that trait's QTL, as interval mapping does; a joint
// run of several traits takes every QTL of the model. The QTL of other traits
// stay unmarked, since the background choice turns negative marks back into
// positive ones, which it would read as QTL numbers.
std::vector<double> mark_background_qtl(const params* P, genome_node* genome) {
  if (!names_one_trait(P)) return mark_trait_qtl_nodes(P, genome, kEveryTrait);
  std::vector<double> positions = mark_trait_qtl_nodes(P, genome, P->whichtrait);
  for (genome_node* node = genome; node != nullptr; node = node->next) {
    if (node->qtl_flag < 0) node->qtl_flag = 0;
  }
  return positions;
}

// A map without trait names gets "+Trait_<i>" (all traits analysed) or
// "Trait_<i>".
void name_unnamed_traits(const params* P, markermap* map) {
  // Runs before the traits are selected, because the selection goes by the first character of the
  // names. An existing name table is left alone.
  if (map->trait_names != nullptr || map->traits < 1) return;
  map->trait_names = renew_name_table(nullptr, 0, map->traits);
  const char* format = P->whichtrait > P->traits ? "+Trait_%d" : "Trait_%d";
  for (int i = 1; i <= map->traits; ++i) {
    copy_to_cell(map->trait_names[i], FormatText(format, i));
  }
}

// The fits and rows of the test positions of one interval.
void test_joint_interval(JointRun& run, genome_node* node) {
  params* P = run.P;
  jointscan_workspace& w = *run.w;
  // The background fit in the workspace stays the same for the whole interval; C and D are
  // refilled at each offset, before the hypothesis test that needs them. The rows are written
  // inside the loop because the next offset reuses the same workspace.
  for_each_test_offset(node->distance, P->walk, [&](double x) {
    const FlankingDistances flanks = flanking_distances(node, run.map, x);
    qtl_genotype_probs(P, w.fit->C, w.fit->D, P->nn, run.individuals, node, flanks.left,
                       flanks.right);
    test_joint_hypothesis(w, P->Hypothesis, P);
    write_joint_rows(w, P, run.stem, node, x + node->position, run.map, run.traits);
  });
}

// Walks from first to last and, for each interval of positive length, chooses the background, fits
// it, derives the null likelihoods from its determinant and tests the positions. Each step reads
// what the one before left in the flags or the workspace, so they cannot be reordered.
void scan_joint(JointRun& run, genome_node* first, const genome_node* last) {
  params* P = run.P;
  const bool verbose = P->Verbosity == 1;
  FILE* progress = open_file(kJointscanProgressFile, "w");
  if (verbose) console_printf("\nThe Current Mapping Interval is \nchromosome after marker named ");
  for (genome_node* node = first; node != nullptr; node = node->next) {
    if (node->distance > 0.0) {
      if (verbose) {
        console_printf("\n %5d          %5d", node->chromosome, node->marker);
        write_marker_label(engine_stdout(), run.map, node->chromosome, node->marker);
      }
      if (progress != nullptr) {
        std::fprintf(progress, "Chromosome %d --- Marker %.3d\n", node->chromosome, node->marker);
        std::fflush(progress);
      }
      // Chosen anew for each interval, since the window that excludes nearby background points
      // moves with it.
      choose_joint_background(P, node, run.genome, run.qtl_positions);
      const double det = fit_joint_background(*run.w, P, run.individuals, run.map, run.genome);
      set_null_likelihoods(*run.w, det);
      test_joint_interval(run, node);
    }
    if (node == last) break;
  }
  if (verbose) console_printf("\n");
  if (progress != nullptr) close_file(kJointscanProgressFile, progress);
}

// Model 9: the multiple-regression input instead of a scan.
void write_regression_input(JointRun& run, const std::string& program, const std::string& start,
                            genome_node* first, const genome_node* last) {
  // The number of sites is known only after they have been written, so the header gets a
  // placeholder that is patched at the end.
  const long placeholder =
      start_regression_input(run.P, program, start, run.map, static_cast<int>(run.traits.size()));
  write_regression_data(run.P, run.map, run.individuals, *run.w, run.traits);
  const int sites = write_regression_sites(run.P, run.map, run.individuals, *run.w, first, last);
  patch_position_count(run.P, placeholder, sites);
}

// Model 6: the cofactors of the ranking file; interval mapping without a
// usable ranking. Returns the rank matrix (or none) and the cofactor count.
int** choose_ranked_cofactors(JointRun& run, int* cofactors) {
  params* P = run.P;
  *cofactors = 0;
  int** rank = read_rank_matrix(P, run.map);
  if (rank != nullptr) {
    *cofactors = choose_cofactors(P, run.map, run.genome, rank, run.traits);
    if (P->Verbosity == 1) {
      write_cofactor_table(engine_stdout(), P, run.map, run.genome, rank, run.traits);
    }
  }
  // Covers both a ranking that cannot be read and one in which no marker qualifies. In the second
  // case rank is still a matrix, and the caller has to free it.
  if (*cofactors == 0) P->Model = kIntervalMapping;
  return rank;
}

int jointscan_run(int argc, char** argv) {
  const ModuleStart setup = start_module_run(argc, argv, kJointscan, kJointscanPurpose);
  params* P = setup.P;
  const std::string& start = setup.start;
  check_output_file(P->error, P->zfile + "0");
  const std::string program = argv[0];
  // The walk goes from centiMorgans to Morgans for the run, 2 becoming 0.02, and is scaled back at
  // the end.
  P->walk *= 0.01;
  const int swq_method = P->swqM;
  // The two ranking models become the cofactor model with another section method, so later code
  // needs to test for one model only. The method set by the user is kept in swq_method and
  // restored at the end.
  if (P->Model == kIntscanRanksModel) {
    P->Model = kCofactorModel;
    P->swqM = kRankedFromIntscan;
  } else if (P->Model == kJointscanRanksModel) {
    P->Model = kCofactorModel;
    P->swqM = kRankedFromJointscan;
  }

  read_map(P, P->map);
  if (uses_qtl_model(P)) read_qtl_model(P, P->estsumfile);
  read_cross(P, P->ifile, 1);
  P->genome = map_to_genome(P->markermap);

  JointRun run{P, P->markermap, P->individuals, P->genome, nullptr, {}, {}, P->zfile};
  if (uses_qtl_model(P)) run.qtl_positions = mark_background_qtl(P, run.genome);
  name_unnamed_traits(P, run.map);
  require_selected_trait(P, run.map);
  run.traits = selected_traits(P, run.map);

  int** rank = nullptr;
  int background_points = 0;
  if (P->Model == kCofactorModel) rank = choose_ranked_cofactors(run, &background_points);
  if (P->Model == kQtlModel) background_points = qtl_model_size(P);
  const int t = static_cast<int>(run.traits.size());
  P->permutations = 0;
  P->bootstrap = 0;

  // Without traits or individuals the scan is skipped, but the settings are still restored and the
  // module closed.
  if (t > 0 && run.individuals != nullptr) {
    // Sized for every background point at once; an interval uses fewer columns when points fall
    // inside its window.
    const int columns = count_design_columns(P, run.map, run.individuals, background_points);
    run.w = alloc_jointscan_workspace(P->nn, columns, t, fit_class(P));
    collect_trait_matrix(P, run.individuals, *run.w, run.traits);
    build_base_design(P, run.map, run.individuals, *run.w);

    const ScanRange range = scan_range(run.genome, run.map, P->wchrom);
    if (P->Model == kRegressionModel) {
      write_regression_input(run, program, start, range.first, range.last);
    } else {
      write_joint_headers(run.stem, P, program, start, run.map, kHeaderStart, run.genome, rank,
                          run.traits);
      scan_joint(run, range.first, range.last);
      write_joint_headers(run.stem, P, program, start, run.map, kHeaderEnd, run.genome, rank,
                          run.traits);
    }
    free_jointscan_workspace(run.w);
  }
  if (rank != nullptr) free_rank_matrix(rank, run.map);

  P->walk *= 100.0;
  P->swqM = swq_method;
  P->reps = 0;
  end_module_run(setup);
  return 0;
}

}  // namespace

std::vector<int> selected_traits(const params* P, const markermap* map) {
  std::vector<int> traits;
  for (int i = 1; i <= map->traits; ++i) {
    if (selected_trait(P, map, i, P->whichtrait)) traits.push_back(i);
  }
  return traits;
}

// Individuals that lack a needed value are dropped and the rest packed closely: if 1 and 3 of
// three take part, their values land in y[k][1] and y[k][2] and n is 2. The design columns skip
// the same individuals through in_use, which keeps rows and values aligned.
void collect_trait_matrix(const params* P, individual* individuals, jointscan_workspace& w,
                          const std::vector<int>& traits) {
  linpakws_node& fit = *w.fit;
  const bool one_trait = names_one_trait(P);
  int n = 0;
  for (int i = 1; i <= P->nn; ++i) {
    individual& one = individuals[i];
    const bool present = std::all_of(traits.begin(), traits.end(), [&](int trait) {
      return one.trait_values[trait] > kTraitPresentAbove;
    });
    // With one trait named by number, that trait's value decides, whatever the list holds;
    // has_factor_values applies in both cases.
    const bool takes_part =
        (one_trait ? one.trait_values[P->whichtrait] > kTraitPresentAbove : present) &&
        has_factor_values(one, P->markermap);
    one.in_use = takes_part ? 'y' : 'n';
    if (!takes_part) continue;
    ++n;
    for (std::size_t k = 1; k <= traits.size(); ++k) fit.y[k][n] = one.trait_values[traits[k - 1]];
  }
  fit.n = n;
}

int jointscan_main(int argc, char** argv) { return run_module(argc, argv, jointscan_run); }

}  // namespace engine
