// The chain's schedule and what its recorded states are summarised into, on
// a hand-made grid: one chromosome of 31 points (0 to 30 cM) in three marker
// intervals, ten backcross individuals.

#include <gtest/gtest.h>

#include <vector>

#include "analyses/bayesian/chain_run.h"
#include "analyses/bayesian/chain_summary.h"
#include "analyses/bayesian/model_priors.h"

namespace bayesian {
namespace {

MappingData HandMadeData() {
  MappingData data;
  data.trait = 1;
  data.chromosome = 1;
  for (int i = 0; i < 10; ++i) data.values.push_back(i % 3);
  for (int cm = 0; cm <= 30; ++cm)
    data.grid.push_back({1, cm, 0, 30, cm < 10 ? 0 : cm < 20 ? 1 : 2});
  data.interval_points = {10, 10, 11};
  data.coding = CodingOfFrequencies({0.5, 0.5, 0.0});
  data.probabilities.assign(31 * 10 * kClasses, 0.0f);
  for (std::size_t k = 0; k < data.probabilities.size(); k += kClasses) {
    data.probabilities[k] = 0.5f;
    data.probabilities[k + 1] = 0.5f;
  }
  return data;
}

// Stops the chain at its `stop_at`-th question; keeps the iterations asked at.
class CountingMonitor final : public ChainMonitor {
 public:
  explicit CountingMonitor(int stop_at) : stop_at_(stop_at) {}
  bool Continue(std::int64_t done, const ChainSettings&, int) override {
    asked_at.push_back(done);
    return static_cast<int>(asked_at.size()) != stop_at_;
  }
  std::vector<std::int64_t> asked_at;

 private:
  int stop_at_;
};

TEST(ChainRunTest, EveryNbyIterationsTheMonitorIsAskedAndAStateRecorded) {
  const MappingData data = HandMadeData();
  const ModelPriors priors = ResolvePriors(BimParameters{}, data, nullptr);
  ChainSettings settings;
  settings.burnin = 5;
  settings.niter = 20;
  settings.nby = 4;

  RjSampler whole(data, priors, {1.0, 1.0, {}}, 11);
  CountingMonitor patient(0);
  const ChainRecord all = RunChain(whole, settings, patient);
  EXPECT_FALSE(all.cancelled);
  EXPECT_EQ(patient.asked_at, (std::vector<std::int64_t>{4, 8, 12, 16, 20, 24}));
  std::vector<std::int64_t> recorded;
  for (const ChainSample& sample : all.samples) recorded.push_back(sample.iteration);
  EXPECT_EQ(recorded, (std::vector<std::int64_t>{4, 8, 12, 16, 20}));

  // A "no" ends the chain at once: at iteration 12 only the state of
  // iteration 9 (4 after the burn-in) has been recorded.
  RjSampler stopped(data, priors, {1.0, 1.0, {}}, 11);
  CountingMonitor cancelling(3);
  const ChainRecord part = RunChain(stopped, settings, cancelling);
  EXPECT_TRUE(part.cancelled);
  EXPECT_EQ(cancelling.asked_at, (std::vector<std::int64_t>{4, 8, 12}));
  ASSERT_EQ(part.samples.size(), 1u);
  EXPECT_EQ(part.samples[0].iteration, 4);
}

// Ten states: four with QTL at 5 and 20 cM, four with one at 6 cM, two with
// QTL at 5 and 20 cM again. The peaks are 5 cM (the middle of the plateau of
// the windowed counts, 1 to 10 cM) and 20 cM, each with its region and the
// posterior of the effects sampled there.
TEST(ChainSummaryTest, CountsIntensityPeaksAndIntervalsOfHandMadeStates) {
  const MappingData data = HandMadeData();
  const ModelPriors priors = ResolvePriors(BimParameters{}, data, nullptr);
  ChainRecord record;
  const auto add = [&record](std::vector<QtlState> qtl, double mean) {
    const int first = static_cast<int>(record.qtl.size());
    record.qtl.insert(record.qtl.end(), qtl.begin(), qtl.end());
    record.samples.push_back({static_cast<std::int64_t>(record.samples.size() + 1), first,
                              static_cast<int>(qtl.size()), mean, 1.0});
  };
  for (int s = 0; s < 4; ++s) add({{5, 1.0, 0.0}, {20, -0.5, 0.0}}, s);
  for (int s = 4; s < 8; ++s) add({{6, 2.0, 0.0}}, s);
  add({{5, 3.0, 0.0}, {20, -1.5, 0.0}}, 8);
  add({{5, 4.0, 0.0}, {20, -1.5, 0.0}}, 9);

  const ChainSummary summary = SummariseChain(data, priors, record);
  ASSERT_EQ(summary.count_posterior.size(), 4u);  // K: three intervals
  EXPECT_DOUBLE_EQ(summary.count_posterior[1], 0.4);
  EXPECT_DOUBLE_EQ(summary.count_posterior[2], 0.6);
  EXPECT_DOUBLE_EQ(summary.intensity[5], 0.6);
  EXPECT_DOUBLE_EQ(summary.intensity[6], 0.4);
  EXPECT_DOUBLE_EQ(summary.intensity[20], 0.6);
  // Quantiles at 1 + 9 p of the sorted means 0 .. 9.
  EXPECT_DOUBLE_EQ(summary.mean.mean, 4.5);
  EXPECT_DOUBLE_EQ(summary.mean.low, 0.225);
  EXPECT_DOUBLE_EQ(summary.mean.high, 8.775);

  ASSERT_EQ(summary.peaks.size(), 2u);
  const IntensityPeak& first = summary.peaks[0];
  EXPECT_EQ(first.peak_cm, 5);
  EXPECT_EQ(first.from_cm, 0);
  EXPECT_EQ(first.to_cm, 11);
  EXPECT_DOUBLE_EQ(first.expected_qtl, 1.0);
  EXPECT_DOUBLE_EQ(first.position.mean, 5.4);
  EXPECT_DOUBLE_EQ(first.position.low, 5.0);
  EXPECT_DOUBLE_EQ(first.position.high, 6.0);
  // Sorted effects 1 1 1 1 2 2 2 2 3 4.
  EXPECT_DOUBLE_EQ(first.additive.mean, 1.9);
  EXPECT_DOUBLE_EQ(first.additive.low, 1.0);
  EXPECT_DOUBLE_EQ(first.additive.high, 3.775);
  const IntensityPeak& second = summary.peaks[1];
  EXPECT_EQ(second.peak_cm, 20);
  EXPECT_EQ(second.from_cm, 15);
  EXPECT_EQ(second.to_cm, 25);
  EXPECT_DOUBLE_EQ(second.expected_qtl, 0.6);
  // Sorted effects -1.5 -1.5 -0.5 -0.5 -0.5 -0.5.
  EXPECT_DOUBLE_EQ(second.additive.mean, -5.0 / 6.0);
  EXPECT_DOUBLE_EQ(second.additive.low, -1.5);
  EXPECT_DOUBLE_EQ(second.additive.high, -0.5);
}

}  // namespace
}  // namespace bayesian
