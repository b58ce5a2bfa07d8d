#include "engine/modules/intscan.h"

#include <string>

#include "engine/core/command_line.h"
#include "engine/core/console.h"
#include "engine/core/cross_readers.h"
#include "engine/core/engine_state.h"
#include "engine/core/file_words.h"
#include "engine/core/genome_node.h"
#include "engine/core/individual.h"
#include "engine/core/linpak_workspace.h"
#include "engine/core/map_readers.h"
#include "engine/core/markermap.h"
#include "engine/core/module_run.h"
#include "engine/core/module_start.h"
#include "engine/core/module_type.h"
#include "engine/core/number_text.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/core/permutation_limit.h"
#include "engine/core/qtl_model.h"
#include "engine/core/qtl_record.h"
#include "engine/modules/category_codes.h"
#include "engine/modules/intscan_background.h"
#include "engine/modules/intscan_resampling.h"
#include "engine/modules/intscan_run.h"
#include "engine/modules/intscan_scan.h"
#include "engine/modules/ranking_file.h"
#include "engine/modules/scan_models.h"
#include "engine/modules/test_positions.h"
#include "engine/modules/trait_qtl_marks.h"
#include "engine/modules/trait_selection.h"

namespace engine {
namespace {

constexpr const char* kIntscanPurpose = "Do (Composite) Interval Mapping";

// The trait-number offset a caller may place behind the last argument.
int trait_offset(int argc, char** argv) { return argv[argc] != nullptr ? to_int32(argv[argc]) : 1; }

int trait_qtl_count(const params* P) {
  const markermap* map = P->markermap;
  if (P->qtls == nullptr || map->qtls_per_trait == nullptr || !names_one_trait(P) ||
      P->whichtrait > map->traits) {
    return 0;
  }
  return map->qtls_per_trait[P->whichtrait];
}

// The design columns the workspace holds for the model.
int design_columns(const params* P, int dummy_columns) {
  const markermap* map = P->markermap;
  int cols;
  switch (P->Model) {
    case kIntervalMapping:
      cols = 1;
      break;
    case kStrongestElsewhereModel:
      cols = map->chromosomes;
      break;
    case kWindowAndStrongestModel:
      cols = map->max_markers + 2 * map->chromosomes - 2;
      break;
    case kCofactorModel:
      cols = 2 * P->nbp + 1;
      break;
    case kQtlModel:
      cols = trait_qtl_count(P) + 1;
      break;
    default:
      cols = map->total_markers;
      break;
  }
  return cols + 2 * dummy_columns;
}

void release_workspace(IntscanRun& run) {
  release_fit_workspace(run);
  if (run.marker_lr != nullptr) {
    free_dmatrix(run.marker_lr, 1, run.map->chromosomes, 1, run.map->max_markers);
  }
}

// Marks the individuals with a value of the trait and of every explanatory
// factor as in use, sets the trait's sample variance (0 for a trait without
// variance) and collects the values as the response.
void copy_trait_values(IntscanRun& run) {
  params* P = run.P;
  const int t = P->whichtrait;
  double sum = 0.0;
  double squares = 0.0;
  int n = 0;
  bool constant = true;
  double first = 0.0;
  for (int i = 1; i <= run.nn; ++i) {
    individual& one = run.individuals[i];
    const double y = one.trait_values[t];
    if (y > kTraitPresentAbove && has_factor_values(one, run.map)) {
      one.in_use = 'y';
      if (n == 0) first = y;
      constant = constant && y == first;
      sum += y;
      squares += y * y;
      ++n;
    } else {
      one.in_use = 'n';
    }
  }
  // A trait whose values are all equal has no variance (the sums would leave
  // a rounding residue): every fit of its scan fails.
  P->traitvar = n > 1 && !constant ? (squares - sum * sum / n) / (n - 1) : 0.0;
  collect_response(run);
}

// The plain scans: one result block per selected trait.
void scan_selected_traits(IntscanRun& run, int nbp_before_ranks) {
  params* P = run.P;
  const int requested = P->whichtrait;
  const int model = P->Model;
  for (int t = 1; t <= P->traits; ++t) {
    if (!selected_trait(P, run.map, t, requested)) continue;
    if (P->Verbosity == 1) {
      console_printf("\n\tNow analyzing trait %d named %s\n", t, trait_name(run.map, t));
    }
    P->nbp = nbp_before_ranks;
    P->Model = model;
    P->whichtrait = t;
    copy_trait_values(run);
    if (P->Model == kCofactorModel) read_cofactor_ranks(P, P->genome);
    write_block_header(run, P->zfile, BlockKind::kScanResults);
    ResultRowSink rows(P->zfile);
    scan_genome(run, &rows);
  }
}

int intscan_run(int argc, char** argv) {
  IntscanRun run;
  run.offset = trait_offset(argc, argv);
  run.program = argc > 0 && argv[0] != nullptr ? argv[0] : "Intscan";
  const ModuleStart setup = start_module_run(argc, argv, kIntscan, kIntscanPurpose);
  params* P = setup.P;
  run.P = P;
  run.start = setup.start;
  check_output_file(P->error, P->zfile);

  P->walk *= 0.01;
  const int swqM = P->swqM;
  if (P->Model == kIntscanRanksModel) {
    P->Model = kCofactorModel;
    P->swqM = kRankedFromIntscan;
  }

  read_map(P, P->map);
  run.map = P->markermap;
  if (P->Model == kStrongestElsewhereModel || P->Model == kWindowAndStrongestModel) {
    run.marker_lr =
        read_marker_lr(P->lrfile, run.map->chromosomes, run.map->max_markers, P->whichtrait);
  }
  read_cross(P, P->ifile, 1);
  require_selected_trait(P, P->markermap);
  // After the data: the data reader starts the map's QTL counts afresh when
  // the data set's trait count differs from the model's.
  if (P->Model == kQtlModel) read_qtl_model(P, P->estsumfile);
  run.individuals = P->individuals;
  run.nn = P->nn;
  // The resampling runs work on one trait, and only models 3 and 6 serve
  // several traits in one run.
  if (!names_one_trait(P)) {
    P->permutations = 0;
    P->bootstrap = 0;
    if (P->Model != kIntervalMapping && P->Model != kCofactorModel) P->Model = kIntervalMapping;
  }

  if (run.map->other_traits > 0) code_other_traits(run.individuals, run.nn, run.map);
  run.dummy_columns = dummy_column_count(run.map);
  run.cols = design_columns(P, run.dummy_columns);
  allocate_fit_workspace(run);
  const int nbp = P->nbp;

  if (names_one_trait(P)) copy_trait_values(run);
  P->genome = map_to_genome(run.map);
  run.qtl_count = qtl_model_size(P);
  if (P->Model == kQtlModel) run.qtl_positions = mark_trait_qtl_nodes(P, P->genome, P->whichtrait);
  if (P->Model == kCofactorModel && names_one_trait(P)) read_cofactor_ranks(P, P->genome);
  run.values->reset(P, P->genome, run.qtl_count);
  const ScanRange range = scan_range(P->genome, run.map, P->wchrom);
  run.first = range.first;
  run.last = range.last;

  if (P->permutations >= 1 && P->permutations <= kMostPermutations) {
    run_permutation_test(run);
  } else if (P->bootstrap == 1) {
    run_bootstrap(run);
  } else if (P->bootstrap == 2) {
    run_jackknife(run);
  } else {
    scan_selected_traits(run, nbp);
  }

  P->walk *= 100.0;
  P->swqM = swqM;
  P->nbp = nbp;
  release_workspace(run);
  end_module_run(setup);
  return 0;
}

}  // namespace

int intscan_main(int argc, char** argv) { return run_module(argc, argv, intscan_run); }

}  // namespace engine
