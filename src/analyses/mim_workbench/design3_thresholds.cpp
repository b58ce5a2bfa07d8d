/*
 * Finds the largest LR of a one-QTL genome scan in each permuted data set, and later picks five
 * thresholds from the saved maxima. The two halves meet in the file, whose first line gives the
 * count that the reader holds the rest against. A run borrows the table's one-QTL model, so a
 * guard object puts its trait values back on each way out.
 */
#include "analyses/mim_workbench/design3_thresholds.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "analyses/mim_workbench/design3_first_qtl_walk.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/random_numbers.h"
#include "results/profile_peak.h"

namespace {

constexpr int kThresholdPercents[5] = {1, 5, 10, 20, 30};

// Puts back what a permutation run changes, however it ends.
class PermutationRestore {
 public:
  // The record and model are held by reference but the trait values are copied, so the copies keep
  // the original order while the model is permuted.
  explicit PermutationRestore(D3JobRecord& record)
      : record_(record),
        model_(record.Model(1)),
        qtlCount_(record.d3QtlCount),
        b1_(model_.b1values),
        b2_(model_.b2values) {}
  ~PermutationRestore() {
    model_.b1values = b1_;
    model_.b2values = b2_;
    record_.d3QtlCount = qtlCount_;
  }
  const std::vector<double>& B1() const { return b1_; }
  const std::vector<double>& B2() const { return b2_; }

 private:
  // Members are initialised in this order, and b1_ and b2_ are copied from model_, which must
  // therefore stay above them.
  D3JobRecord& record_;
  CMimDesign3Model& model_;
  int qtlCount_;
  std::vector<double> b1_;
  std::vector<double> b2_;
};

}  // namespace

int RunD3Permutation(D3JobRecord& record, const std::string& fileName) {
  record.d3PermutationDone = 0;
  if (record.table == nullptr) return 0;
  // Must follow the null check, as it fetches a model from the record, and precede the change of
  // d3QtlCount, whose old value it saves.
  const PermutationRestore restore(record);
  record.d3QtlCount = 1;
  CMimDesign3Model& model = record.Model(1);
  const int n = model.indnum;
  const int times = std::max(record.d3PermutationTimes, 0);
  std::FILE* file = std::fopen(fileName.c_str(), "w");
  if (file == nullptr) return 0;
  std::fprintf(file, "D3PermTimes= %d\n", times);
  std::fflush(file);

  // A copy, so that the places used by the scan do not reach the working layout.
  CD3ModelSpec spec = record.d3WorkSpec;
  spec.chromosome[0] = 0;
  spec.position[0] = 1.0;
  CMimDesign3Model* const* models = record.table->pointers.data();
  const std::atomic<bool>* stop = &record.d3StopFlag;
  std::vector<int> order(std::max(n, 1));
  std::vector<double> maxima(times);
  std::int32_t state = kD3PermutationSeed;
  const CMimData& markers = record.table->markers;
  int iterations = 0;
  double max = 0.0;
  double lnL0 = 0.0;
  auto fit = [&] { return FitDesign3Spec(stop, 1, models, spec, iterations, 0); };
  auto beginChromosome = [&](int c) {
    // A chromosome with fewer than two markers has no interval to scan, so it is not shown as
    // progress.
    if (markers.mkpos[c].size() >= 2) record.d3ScanChromosome = c;
  };
  // Reads the current lnL0 by reference: a null fit of -250 and a QTL fit of -244 give an LR of
  // 12.
  auto fitted = [&](int, double, double lnL1) { max = std::max(max, 2.0 * (lnL1 - lnL0)); };
  bool stopped = false;
  for (int r = 0; r < times && !stopped; ++r) {
    record.d3ProgressCount = r;
    if (n > 0) RandomPermutation(order.data(), n, &state);
    for (int j = 0; j < n; ++j) {
      // Draws from the saved originals and not from the previous permutation, with one order for
      // both traits.
      model.b1values[j] = restore.B1()[order[j]];
      model.b2values[j] = restore.B2()[order[j]];
    }
    // The null model is fitted again for each permutation, before the walk, because the fitted
    // callback subtracts its log-likelihood.
    lnL0 = FitDesign3Spec(stop, 0, models, spec, iterations, 0);
    max = -1e38;
    WalkD3FirstQtl(record, spec, fit, beginChromosome, fitted);
    maxima[r] = max;
    // Checked after the walk, so a permutation cut short is dropped along with the finished ones.
    stopped = stop->load();
  }
  if (stopped) {
    std::fclose(file);
    return 0;
  }
  std::sort(maxima.begin(), maxima.end(), std::greater<double>());
  // At 4.605 per LOD, an LR of 9.21 is written as 2.000000.
  for (int r = 1; r <= times; ++r) std::fprintf(file, "%4d  %f\n", r, maxima[r - 1] / kLrPerLod);
  // Buffered output can still fail on closing, so success is decided here.
  const bool written = std::fclose(file) == 0;
  record.d3PermutationDone = written ? 1 : 0;
  return record.d3PermutationDone;
}

std::optional<std::array<double, 5>> ReadD3Thresholds(const std::string& fileName,
                                                      std::string* problem) {
  std::ifstream in(fileName);
  // A file that does not open leaves `problem` untouched, unlike one refused for its contents.
  if (!in) return std::nullopt;
  int lineNumber = 1;
  const auto refuse = [&](const std::string& what) -> std::optional<std::array<double, 5>> {
    if (problem != nullptr) *problem = InputProblem(fileName, lineNumber, what);
    return std::nullopt;
  };
  std::string line;
  std::getline(in, line);
  std::istringstream head(line);
  std::string word;
  std::string countWord;
  head >> word >> countWord;
  const std::optional<int> count = WholeNumber(countWord);
  if (word != "D3PermTimes=" || !count || *count <= 0) {
    return refuse("the file does not begin with \"D3PermTimes=\" and a positive count");
  }
  std::vector<double> values;
  // The cap keeps a huge count in the first line from reserving memory before any value is read;
  // the vector can still grow past it.
  values.reserve(static_cast<size_t>(std::min(*count, 1 << 20)));
  while (static_cast<int>(values.size()) < *count && std::getline(in, line)) {
    ++lineNumber;
    std::istringstream words(line);
    std::string rank;
    std::string valueWord;
    words >> rank >> valueWord;
    const std::optional<double> value = FiniteNumber(valueWord);
    // The maxima are LODs in descending order.
    if (!value || *value < 0.0) {
      return refuse(FormatText("the maximum \"%s\" is not a finite number from 0 up",
                               valueWord.c_str()));
    }
    // Equal neighbours are accepted, since two permutations may share a maximum.
    if (!values.empty() && *value > values.back()) {
      return refuse(FormatText("the maximum %s is above the one before it (%g); the maxima run "
                               "in descending order",
                               valueWord.c_str(), values.back()));
    }
    values.push_back(*value);
  }
  if (static_cast<int>(values.size()) < *count) {
    return refuse(FormatText("the file ends after %zu of its %d maxima", values.size(), *count));
  }
  std::array<double, 5> thresholds{};
  for (int k = 0; k < 5; ++k) {
    // For 1000 maxima the positions are 10, 50, 100, 200 and 300; for 10 they are 0, 0, 1, 2 and
    // 3, so small runs repeat a threshold.
    thresholds[k] = values[static_cast<size_t>(*count * kThresholdPercents[k] / 100)];
  }
  return thresholds;
}
