/*
 * Runs stepwise regression for the selected traits and appends one ranking per trait to the output
 * file. The run reads map and cross, builds the genome list, sizes a single workspace for the full
 * design and bounds the number of steps by the largest trait sample. For each trait it then loads
 * the rows, lets the chosen method leave flags and statistics on the genome nodes, and reads them
 * back from those nodes for the ranking. That ranking must be written before the next trait's
 * method overwrites the nodes. P carries the method code and current trait between the steps.
 */
#include "engine/modules/stepscan.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/command_line.h"
#include "engine/core/console.h"
#include "engine/core/cross_readers.h"
#include "engine/core/engine_state.h"
#include "engine/core/file_access.h"
#include "engine/core/file_types.h"
#include "engine/core/file_words.h"
#include "engine/core/genome_node.h"
#include "engine/core/linpak_workspace.h"
#include "engine/core/map_readers.h"
#include "engine/core/markermap.h"
#include "engine/core/module_run.h"
#include "engine/core/module_start.h"
#include "engine/core/module_type.h"
#include "engine/core/params.h"
#include "engine/modules/category_codes.h"
#include "engine/modules/marker_values.h"
#include "engine/modules/stepwise_methods.h"
#include "engine/modules/stepwise_regression.h"
#include "engine/modules/trait_selection.h"
#include "foundation/format_text.h"

namespace engine {
namespace {

constexpr const char* kStepscanPurpose = "Do Stepwise Linear Regression";
constexpr int kStepscanFileType = 51;

bool is_f2_type(const params* P) { return P->cross == kSelfed || P->cross == kRandomMated; }

// The largest number of individuals with a value over the traits.
int largest_sample_size(const params* P, TraitRange traits) {
  int largest = 0;
  for (int t = traits.first; t <= traits.last; ++t) {
    largest = std::max(largest, trait_sample_size(P, P->individuals, t));
  }
  return largest;
}

// The bound S on the number of markers a model can take: n_max - D - 3
// (halved in F2-type crosses), at most the number of markers and at most
// the user's bound.
int step_bound(const params* P, int n_max, int D, int M) {
  // With n_max = 100 and D = 2 this gives 95, halved to 47 in an F2-type cross, and 30 markers
  // would lower it to 30. A small sample can make it zero or negative, in which case forward
  // selection takes no step.
  int S = n_max - D - 3;
  if (is_f2_type(P)) S /= 2;
  S = std::min(S, M);
  if (P->Verbosity == 1)
    console_printf("\n\n\tMaximal number of markers that can be added is %d\n", S);
  // The user's bound can only lower S; a larger one has no effect.
  if (P->swqupper < S) {
    if (P->Verbosity == 1) {
      console_printf("\tResetting to your specified upper bound of %d\n", P->swqupper);
    }
    S = P->swqupper;
  }
  return S;
}

// Backward elimination needs a model of every marker; when the bound does
// not allow it, forward selection is run instead, with a note in the log.
void use_forward_when_backward_cannot_run(params* P, int S, int M, int n_max, int C) {
  // Only plain backward elimination is replaced. The subset method keeps its code and relies on
  // the column check in eliminate.
  if (S >= M || P->swqM != kBackwardElimination) return;
  // The change is made in P itself, so the output header, the dispatch and the section titles all
  // follow the method that really runs, for every trait of the run.
  P->swqM = kForwardSelection;
  append_text_file(
      P->error,
      "\n\nToo many variables to do backward stepwise regression...doing forward stepwise "
      "regression instead." +
          FormatText("\n\tMinimum sample size over selected traits: %10d", n_max) +
          FormatText("\n\tMarkers    in first step of regression:   %10d", M) +
          FormatText("\n\tParameters in first step of regression:   %10d", C) + "\n\n");
  if (P->Verbosity == 1) {
    console_printf(
        "\n\tSorry, there are too many parameters to do a backward stepwise regression...");
    console_printf("\n\tDoing forward stepwise regression instead.\n");
  }
}

void announce_trait(const params* P, int t) {
  if (P->Verbosity != 1) return;
  switch (P->swqM) {
    case kForwardBackward:
      console_printf("\n\tFB Stepwise regression analysis for trait %d", t);
      break;
    case kBackwardElimination:
      console_printf("\n\tBackward Stepwise regression analysis for trait %d", t);
      break;
    default:
      console_printf("\n\tForward Stepwise regression analysis for trait %d", t);
      break;
  }
}

void run_method(const params* P, StepwiseRegression& regression, int S) {
  switch (P->swqM) {
    case kForwardBackward:
      stepwise_fb(P, regression, P->genome, S);
      break;
    case kBackwardElimination:
      stepwise_backward(P, regression, P->genome, S);
      break;
    case kBackwardSubset:
      stepwise_backward_subset(P, regression, P->genome, S);
      break;
    // Also reached by kConvertedRanks, which selects exactly as forward selection does and differs
    // only in how write_ranking prints the result.
    default:
      stepwise_forward(P, regression, P->genome, S);
      break;
  }
}

// The returned text is used as a format and must keep its single %d for the trait number.
const char* section_title(int method) {
  switch (method) {
    case kConvertedRanks:
      return "\n#\n-Intscan  analysis converted to ranks for -trait %d";
    case kForwardBackward:
      return "\n#\n-FB Stepwise regression analysis for -trait %d";
    case kBackwardElimination:
      return "\n#\n-Backward Stepwise regression analysis for -trait %d";
    default:
      return "\n#\n-Forward Stepwise regression analysis for -trait %d";
  }
}

void put_dashes(FILE* stream) {
  for (int i = 0; i < 55; ++i) std::fputc('-', stream);
}

int stepscan_run(int argc, char** argv) {
  const ModuleStart run = start_module_run(argc, argv, kStepscan, kStepscanPurpose);
  params* P = run.P;
  const std::string& start = run.start;
  check_output_file(P->error, P->swqfile);
  read_map(P, P->map);
  read_cross(P, P->ifile, 1);
  markermap* map = P->markermap;
  if (map->other_traits > 0) code_other_traits(P->individuals, P->nn, map);
  const int D = dummy_column_count(map);
  P->genome = map_to_genome(map);
  const MarkerValues markers(P, P->individuals, P->nn, P->genome);
  const int M = markers.markers();
  // Intercept, dummy columns and marker columns: D = 3 and M = 40 in an F2-type cross need 1 + 3 +
  // 80 = 84. A tester cross may use one column per marker and leave some unused; the
  // StepwiseRegression constructor only refuses a workspace that is too small.
  const int C = 1 + D + M * (is_f2_type(P) ? 2 : 1);
  linpakworkspace* ws = cdlinpakws(nullptr, P->nn, C, 1);

  const TraitRange traits = trait_range(P);
  const int n_max = largest_sample_size(P, traits);
  const int S = step_bound(P, n_max, D, M);
  // Has to precede the header and the trait loop, since both work from the method code it may
  // change.
  use_forward_when_backward_cannot_run(P, S, M, n_max, C);
  write_output_header(argv[0], P->swqfile, start, 1, kStepscanFileType, P);

  StepwiseRegression regression(P, P->individuals, markers, D, ws);
  for (int t = traits.first; t <= traits.last; ++t) {
    // write_ranking takes the trait number for its title from here, not from an argument.
    P->whichtrait = t;
    announce_trait(P, t);
    // Fills the design and sets the sample size on which the method depends. The sum of squares it
    // returns is not needed here.
    regression.load_trait(t);
    run_method(P, regression, S);
    // Passes the sample size of this trait, which can be smaller than n_max, because the printed
    // degrees of freedom depend on it.
    write_ranking(P->genome, P, P->swqfile, regression.sample_size(), D);
  }

  // The regression object still points to this workspace, so the call must stay after its last
  // use.
  cdlinpakws(ws, 0, 0, 0);
  end_module_run(run);
  return 0;
}

}  // namespace

void write_ranking(genome_node* first, const params* P, const std::string& path, int n, int D) {
  OutputFile file(path, "a");
  if (!file) return;
  FILE* stream = file.get();
  const int k = params_per_marker(P);
  const bool converted = P->swqM == kConvertedRanks;
  put(stream, section_title(P->swqM), P->whichtrait);
  put(stream, "\n# %d DOF in the numerator: The given DOF is for the denominator...\n", k);
  put_dashes(stream);
  put(stream, "\n");
  put_dashes(stream);
  put(stream, converted ? "\nChromosome    Marker      WhichQTL     LRStat      Model\n"
                        : "\nChromosome    Marker      Rank         F-Stat      DOF\n");
  put_dashes(stream);
  put(stream, converted ? "              -start ranks" : "              -start");
  for (genome_node* node = first; node != nullptr; node = node->next) {
    const int rank = step_flag(node);
    // Zero means not in the model and a negative flag means dropped. After forward-backward
    // selection the printed ranks can therefore have gaps, such as 1, 2, 4.
    if (rank <= 0) continue;
    // For n = 100, D = 2, k = 2 and rank 3 the last column is 100 - 2 - 6 - 1 = 91.
    put(stream, "\n%10d%10d%10d%15.5f%10d", node->chromosome, node->marker, rank,
        step_statistic(node), converted ? n : n - D - k * rank - 1);
  }
  put(stream, converted ? "              -end  ranks\n" : "              -end\n");
  put_dashes(stream);
  put(stream, "\n");
  put_dashes(stream);
  put(stream, "\n");
}

int stepscan_main(int argc, char** argv) { return run_module(argc, argv, stepscan_run); }

}  // namespace engine
