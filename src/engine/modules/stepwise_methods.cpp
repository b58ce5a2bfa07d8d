/*
 * Chooses the markers of a stepwise model and records the outcome on the genome nodes, where the
 * caller reads it. Forward selection flags a marker with the step at which it entered; elimination
 * writes negative flags that are turned into ranks at the end. The loops here decide which marker
 * moves, while the StepwiseRegression object holds the fit and supplies the residual sums of
 * squares. Its trait must be loaded beforehand, and after each choice the flag and the fit have to
 * be changed together, or the two would describe different models.
 */
#include "engine/modules/stepwise_methods.h"

#include <cstdio>
#include <limits>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_access.h"
#include "engine/core/file_words.h"
#include "engine/core/params.h"
#include "engine/core/special_functions.h"
#include "engine/modules/stepwise_regression.h"

namespace engine {
namespace {

// The progress file of one method call: one line per step, flushed so that
// the workbench's timer can show it while the run goes on.
class ProgressFile {
 public:
  // Opening with "w" discards the steps of an earlier call. The stream may be null, in which case
  // step() does nothing and the selection runs on without a progress file.
  ProgressFile() : stream_(open_file(kStepscanProgressFile, "w")) {}
  ~ProgressFile() { close_file(kStepscanProgressFile, stream_); }
  ProgressFile(const ProgressFile&) = delete;
  ProgressFile& operator=(const ProgressFile&) = delete;

  void step(int number) {
    if (stream_ == nullptr) return;
    put(stream_, "Regression Step --- %.3d\n", number);
    std::fflush(stream_);
  }

 private:
  FILE* stream_;
};

// The console's step line and spinner (verbosity 1 only).
class StepConsole {
 public:
  explicit StepConsole(const params* P) : shown_(P->Verbosity == 1) {}

  void start(const char* line, int step) {
    if (!shown_) return;
    console_printf(line, step);
    state_ = 0;
  }
  void start_recheck() {
    if (!shown_) return;
    console_printf("\nRechecking all variables previously entered   ");
    state_ = 0;
  }
  void advance() {
    if (shown_) state_ = spin_progress(state_);
  }

 private:
  bool shown_;
  int state_ = 0;
};

void set_flags(genome_node* first, int flag) {
  for (genome_node* node = first; node != nullptr; node = node->next) step_flag(node) = flag;
}

void clear_work_values(genome_node* first) {
  for (genome_node* node = first; node != nullptr; node = node->next) step_work_value(node) = 0.0;
}

void negate_flags(genome_node* first) {
  for (genome_node* node = first; node != nullptr; node = node->next)
    step_flag(node) = -step_flag(node);
}

// The markers (1..M) whose flag satisfies the test, in list order.
template <class Test>
std::vector<int> markers_where(const StepwiseRegression& regression, Test test) {
  // Walks the regression's numbering and not the node list, so flags on nodes that are no marker
  // are ignored. The result is in ascending order.
  std::vector<int> model;
  for (int m = 1; m <= regression.markers(); ++m) {
    if (test(step_flag(regression.node(m)))) model.push_back(m);
  }
  return model;
}

// F already contains the factor k, so x needs no k of its own. With nu = 10, k = 2 and F = 10, x
// is 0.5 and the p-value is 0.5 to the 5th power, 0.03125.
double p_value(double nu, int k, double F) { return BETAI(nu / 2.0, k / 2.0, nu / (nu + F)); }

// Forward selection of at most S markers; with `test_entry` a marker enters
// only when its p-value is at most p(Fin). Returns true when all S steps
// entered a marker.
bool forward_selection(const params* P, StepwiseRegression& regression, genome_node* first, int S,
                       const char* step_line, bool test_entry) {
  ProgressFile progress;
  StepConsole console(P);
  set_flags(first, 0);
  regression.start_forward();
  std::vector<double> rss_with;
  for (int s = 1; s <= S; ++s) {
    // Without denominator degrees of freedom no marker can have a statistic above 0.
    const int nu = regression.denominator_dof(s);
    if (nu <= 0) return false;
    // The number counts down: with S = 10 the first step writes 010 and the last 001.
    progress.step(S - s + 1);
    console.start(step_line, s);
    clear_work_values(first);
    const double rss0 = regression.forward_rss();
    regression.rss_with_each(rss_with);
    int chosen = 0;
    double largest = 0.0;
    for (int m = 1; m <= regression.markers(); ++m) {
      genome_node* node = regression.node(m);
      // Needed for two reasons: rss_with_each does not refresh the entries of entered markers, and
      // their nodes must keep the statistic with which they entered.
      if (step_flag(node) != 0) continue;
      step_work_value(node) = rss_with[m];
      step_statistic(node) = step_f_statistic(nu, rss0, rss_with[m]);
      // The strict comparison keeps the first of several equal markers, and starting from 0 leaves
      // chosen at 0 when no marker improves the fit.
      if (step_statistic(node) > largest) {
        largest = step_statistic(node);
        chosen = m;
      }
      console.advance();
    }
    if (chosen == 0) return false;
    // The test comes before the flag is set, so a marker that fails stays at 0 although its node
    // keeps the statistic just computed.
    if (test_entry && p_value(nu, regression.per_marker(), largest) > P->swqF) return false;
    step_flag(regression.node(chosen)) = s;
    regression.enter(chosen);
  }
  return true;
}

// The final check of forward-backward selection: each entered marker is
// tested against the model of all entered markers; its work value becomes its
// p-value, and markers above p(Fout) are dropped.
void recheck_entered(const params* P, StepwiseRegression& regression) {
  StepConsole console(P);
  console.start_recheck();
  const std::vector<int> model = markers_where(regression, [](int flag) { return flag > 0; });
  if (model.empty()) return;
  std::vector<double> rss_without;
  // Loads the backward model into the workspace columns that forward selection was using, so no
  // forward step may follow without a new start_forward.
  regression.start_backward(model);
  regression.rss_without_each(rss_without);
  const double rss = regression.backward_rss();
  const double nu = regression.denominator_dof(static_cast<int>(model.size()));
  for (std::size_t j = 0; j < model.size(); ++j) {
    const double F = step_f_statistic(nu, rss_without[j], rss);
    const double x = nu / (F + nu);
    step_work_value(regression.node(model[j])) =
        (x <= 0.0 || x >= 1.0) ? 1.0 : p_value(nu, regression.per_marker(), F);
    console.advance();
  }
  // A separate pass, so that all p-values refer to the same full model and dropping one marker
  // does not affect the test of another. Negating keeps the entry step readable in the dropped
  // flag.
  for (const int m : model) {
    genome_node* node = regression.node(m);
    if (step_work_value(node) > P->swqB) step_flag(node) = -step_flag(node);
  }
}

// Backward elimination of the markers whose flag is 1 (`count` of them): the
// marker dropped at step s gets the flag s - count - 1.
void eliminate(const params* P, StepwiseRegression& regression, genome_node* first, int S,
               int count) {
  ProgressFile progress;
  StepConsole console(P);
  const int n = regression.sample_size();
  int c = regression.model_columns(count);
  // The statistic uses n - c as denominator degrees of freedom, which must be positive from the
  // first step on. Later steps only increase it.
  if (c >= n) {
    if (P->Verbosity == 1)
      console_printf("\n\n\tToo many parameters in the model...Now exiting\n\n");
    fatal_error("Too many parameters in the model...Now exiting");
  }
  std::vector<double> rss_without;
  regression.start_backward(markers_where(regression, [](int flag) { return flag == 1; }));
  for (int s = 1; s <= count; ++s) {
    progress.step(S - s + 1);
    console.start("\nStep %d   ", s);
    clear_work_values(first);
    const std::vector<int>& model = regression.backward_model();
    regression.rss_without_each(rss_without);
    const double rss = regression.backward_rss();
    std::size_t chosen = 0;
    for (std::size_t j = 0; j < model.size(); ++j) {
      genome_node* node = regression.node(model[j]);
      step_work_value(node) = rss_without[j];
      step_statistic(node) = step_f_statistic(n - c, rss_without[j], rss);
      // At j = 0 the node is compared with itself, which is harmless because its statistic has
      // just been set. The strict comparison keeps the first of equal markers.
      if (step_statistic(node) < step_statistic(regression.node(model[chosen]))) chosen = j;
      console.advance();
    }
    // With count = 4 the flags run -4, -3, -2, -1, so negating them later gives rank 1 to the
    // marker dropped last. Being negative, they cannot be mistaken for the 1 that marks a model
    // member.
    step_flag(regression.node(model[chosen])) = s - count - 1;
    c -= regression.per_marker();
    regression.drop(chosen);
  }
}

}  // namespace

// With nu = 20 and sums of squares 150 and 100 the result is 20 * 50 / 100 = 10. A larger model
// without residual would divide by zero, hence the separate return.
double step_f_statistic(double nu, double rss_small, double rss_large) {
  const double difference = rss_small - rss_large;
  if (rss_large > 0.0) return nu * difference / rss_large;
  return difference > 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
}

void stepwise_forward(const params* P, StepwiseRegression& regression, genome_node* first, int S) {
  forward_selection(P, regression, first, S, "\nStep %d    ", false);
}

void stepwise_fb(const params* P, StepwiseRegression& regression, genome_node* first, int S) {
  // A true result means the step bound ended the selection, and the entered markers are then kept
  // without a recheck.
  if (!forward_selection(P, regression, first, S, "\nStep %d     ", true)) {
    recheck_entered(P, regression);
  }
}

void stepwise_backward(const params* P, StepwiseRegression& regression, genome_node* first, int S) {
  set_flags(first, 1);
  eliminate(P, regression, first, S, regression.markers());
  // Nodes that are no marker still carry the 1 from set_flags; negation makes it -1, which keeps
  // them out of the ranking.
  negate_flags(first);
}

void stepwise_backward_subset(const params* P, StepwiseRegression& regression, genome_node* first,
                              int S) {
  int position = 0;
  for (genome_node* node = first; node != nullptr; node = node->next) {
    // In a list of 12 nodes, the 5th and 10th start at 0. They stay at 0 through the elimination
    // and the negation.
    step_flag(node) = (++position % 5 == 0) ? 0 : 1;
  }
  // Counts markers and not nodes, because set flags on nodes outside the regression would make the
  // elimination run too many steps.
  const int count =
      static_cast<int>(markers_where(regression, [](int flag) { return flag == 1; }).size());
  eliminate(P, regression, first, S, count);
  const int n = regression.sample_size();
  const int D = regression.dummy_columns();
  write_test_table(first, P, n, D);
  negate_flags(first);
  write_test_table(first, P, n, D);
}

void write_test_table(genome_node* first, const params* P, int n, int D) {
  FILE* stream = open_file(kStepscanTestTable, "w");
  if (stream == nullptr) return;
  const int k = params_per_marker(P);
  for (genome_node* node = first; node != nullptr; node = node->next) {
    put(stream, "\n%10d%10d%10d%15.5f%10d", node->chromosome, node->marker, step_flag(node),
        step_statistic(node), n - k * step_flag(node) - D - 1);
  }
  close_file(kStepscanTestTable, stream);
}

}  // namespace engine
