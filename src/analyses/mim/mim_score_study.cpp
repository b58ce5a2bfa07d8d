/*
 * Searches for QTL forward, one per step, and writes the results as text. RunScoreStudy reads each
 * replicate into the study's data, rebuilds the records and calls RunScoreReplicate, which runs
 * the search on the data and then on the bootstrap repetitions. ScanScoreReplicate does one step:
 * it fits and tests a new QTL at the free positions and holds the best statistic against resampled
 * maxima. The steps of a search share one MimScoreQtl list, in which step q fills slot q - 1 and
 * relies on the slots before it, so they must run in ascending q.
 */
#include "analyses/mim/mim_score_study.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>

#include "analyses/mim/mim_replicate_reader.h"
#include "analyses/mim/mim_scan_positions.h"
#include "analyses/mim/mim_search_steps.h"
#include "dataset/dataset_statistics.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/random_numbers.h"
#include "platform/clock.h"

namespace {

// The generation the study's models are built with (the two-genotype model
// only keeps it).
constexpr int kModelGeneration = 2;

// Minutes west of UTC of the local time.
int TimeZoneMinutes() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff counts seconds east of UTC, hence the sign: one hour east is 3600 and gives -60.
  return static_cast<int>(-local.tm_gmtoff / 60);
}

}  // namespace

MimScoreStudy::MimScoreStudy(const CSourceData& current)
    : data_(std::make_unique<CSourceData>(current.m_sampleSize, current.m_chromosomeCount,
                                          current.m_maxMarkers)) {
  // The order matters: the records are built from the copied data, and the models are made on A
  // after it is filled.
  current.CopyTo(*data_);
  BuildRecords();
  models_ = MakeTwoGenotypeModels(kMimScoreStudyModels, kModelGeneration, &a_);
}

void MimScoreStudy::BuildRecords() {
  BuildMimData(0, *data_, a_);
  BuildMimData(0, *data_, b_);
}

int ScoreStudyPercentileIndex(int k, int replications) {
  // Rounds in tenths of a place first: R = 1000 and k = 5 give 500 and then index 50, the 51st
  // largest maximum. R = 0 still gives index 0, so the caller must check for an empty list itself.
  const int index = static_cast<int>(static_cast<int>(replications * k * 0.1 + 0.5) * 0.1);
  return std::clamp(index, 0, std::max(replications - 1, 0));
}

std::int32_t ScoreStudySeed() {
  const auto milliseconds = static_cast<std::uint32_t>(platform::NowMs() % 1000);
  // Going through 16 bits keeps a negative offset inside the high half: -60 becomes 65476, which
  // makes the whole word negative.
  const auto zone = static_cast<std::uint32_t>(static_cast<std::uint16_t>(TimeZoneMinutes()));
  const auto word = static_cast<std::int32_t>((zone << 16) | milliseconds);
  constexpr std::int64_t kStates = 2147483646;
  // The second remainder lifts a negative quotient into range. At 250 ms, offset 0 gives 25 and
  // seed 26, while offset -60 gives -393191 and seed 2147090456. Because of the division by 10,
  // steps started within the same ten milliseconds can share a seed.
  const std::int64_t seed = (static_cast<std::int64_t>(word / 10) % kStates + kStates) % kStates;
  return static_cast<std::int32_t>(seed + 1);
}

// Needs q from 1 to kMimScoreStudyModels - 1. The best position goes into slot q - 1 even when the
// QTL is refused, so the caller has to keep its own count of the accepted ones.
MimScoreStep ScanScoreReplicate(int q, int replicate, int repetition, MimScoreQtl& qtl,
                                MimScoreStudy& study, const MimScoreStudySettings& settings,
                                std::ostream& detail) {
  const CSourceData& source = study.Data();
  CMimTwoGenotypeModel& model = *study.Models()[q];
  MimSearchModel search;
  search.qtlCount = q;
  // Slot q - 1 is copied along with the found QTL but holds no result of this step yet; each
  // candidate overwrites it in its own copy.
  for (int j = 0; j < q; ++j) {
    search.additive[j] = 1;
    search.chromosomes[j] = qtl.chromosomes[j];
    search.positions[j] = qtl.positions[j];
  }
  std::vector<MimWalkPosition> free;
  for (const MimWalkPosition& at : GenomeWalk(source, 0.01, 1.0)) {
    // Only the q - 1 QTL already found are compared, as the new one has no position yet.
    if (IsQtlPositionFree(at.chromosome, at.position, q - 1, qtl.chromosomes.data(),
                          qtl.positions.data(), settings.window, settings.extend, source)) {
      free.push_back(at);
    }
  }
  MimProgressPage page;
  std::int32_t seed = ScoreStudySeed();
  // Without this, a deviate kept from an earlier draw could enter the new stream.
  ResetRandomNormal();
  const MimResamplingWeights weights(settings.replications, source.m_sampleSize, &seed, [&](int r) {
    if (r > 0 && r % 20 == 0) {
      WriteProgress(page, "Repl: %d - Bootstrap: %d - Score Repl: %d", replicate, repetition, r);
    }
  });
  const int count = static_cast<int>(free.size());
  // One entry per candidate, written at index c, so that the values of the winner can be picked
  // after the scan without fitting it again.
  std::vector<double> effect(static_cast<size_t>(count), 0.0);
  std::vector<double> mean(static_cast<size_t>(count), 0.0);
  std::vector<double> sigma(static_cast<size_t>(count), 0.0);
  MimSearchSettings threads;
  threads.cancel = settings.cancel;
  threads.threads = settings.threads;
  const MimCandidateScan scan = RunCandidatesOnModel<CMimTwoGenotypeModel>(
      model, search, count, 1, &weights, 1, {}, threads,
      [&](CMimTwoGenotypeModel& own, int c, MimScoreScratch& scratch) {
        WriteProgress(page, "Repl: %d - Bootstrap: %d - QTLs: %d - ch: %d  pos: %5.1f", replicate,
                      repetition, q, free[c].chromosome + 1, free[c].position);
        MimSearchModel placed = search;
        placed.chromosomes[q - 1] = free[c].chromosome;
        placed.positions[q - 1] = free[c].position;
        own.SetQtlPositions(placed.chromosomes.data(), placed.positions.data());
        own.Fit(1, 3, -1, -1);
        // The new QTL's effect is the last parameter. Its estimate is saved before it is set to
        // zero, because the score test is evaluated with that effect absent and the other
        // parameters as fitted.
        const int last = own.paramnum - 1;
        effect[c] = own.beta[last];
        mean[c] = own.mean;
        sigma[c] = own.sigma;
        own.beta[last] = 0.0;
        const double score = own.ScoreTestNewQtl(scratch.Rows()[0]);
        scratch.TakeWeight(own);
        return MimCandidateTest{0.0, score};
      });
  // Result 0 marks the cancelled step, and the QTL list is left untouched.
  if (scan.cancelled) return {};

  MimScoreStep step;
  const int best = MimCandidateScan::FirstGreatest(scan.score, -1e38);
  const double maxW = best >= 0 ? scan.score[best] : -1e38;
  // A negative best means that no candidate was chosen; the slot then gets zeros and the step
  // keeps its zero mean and sigma.
  qtl.chromosomes[q - 1] = best >= 0 ? free[best].chromosome : 0;
  qtl.positions[q - 1] = best >= 0 ? free[best].position : 0.0;
  qtl.effects[q - 1] = best >= 0 ? effect[best] : 0.0;
  if (best >= 0) {
    step.mean = mean[best];
    step.sigma = sigma[best];
  }
  const std::vector<double>& maxima = scan.maxima[0];
  const int replications = settings.replications;
  // Without replicates there is no threshold, and no QTL is accepted.
  const auto percentile = [&](int k) {
    return maxima.empty() ? std::numeric_limits<double>::quiet_NaN()
                          : maxima[ScoreStudyPercentileIndex(k, replications)];
  };
  const double ws1 = percentile(1);
  const double ws5 = percentile(5);
  const double ws10 = percentile(10);
  detail << FormatText("Replication = %d  Bootstrap = %d QTLs = %d\n", replicate, repetition, q);
  detail << FormatText(
      "maxW = %7.2f (%d,%.1f) :  WS(%%1) = %.2f, WS(%%5) = %.2f, WS(%%10) = %.2f\n", maxW,
      qtl.chromosomes[q - 1], qtl.positions[q - 1], ws1, ws5, ws10);
  detail.flush();
  // Any significance other than 0 and 2 selects the 5 percent threshold.
  const double threshold =
      settings.significance == 0 ? ws1 : (settings.significance == 2 ? ws10 : ws5);
  // The comparison is strict: a statistic equal to the threshold is refused, and so is any
  // statistic against a NaN threshold.
  if (maxW > threshold) {
    step.result = q;
    return step;
  }
  detail << "\n";
  step.result = -q;
  return step;
}

// The return value follows the last step: a search that ends with QTL 3 refused has r = -3 and
// returns -4, one that accepts all eleven returns 10.
int RunScoreReplicate(std::ostream& result, int replicate, MimScoreStudy& study,
                      const MimScoreStudySettings& settings, std::ostream& detail, int trait) {
  if (trait < 0 || trait > 10000) trait = 0;
  BuildMimData(trait, study.Data(), study.A());
  // Text that is no number counts as 0 and leaves only the pass on the data as they are; a
  // negative number runs no pass at all.
  const int repetitions = std::atoi(settings.bootstrap.c_str());
  int r = 0;
  for (int i = 0; i <= repetitions; ++i) {
    MimScoreQtl qtl;
    MimScoreStep step;
    int accepted = 0;
    for (int q = 1; q < kMimScoreStudyModels; ++q) {
      CMimTwoGenotypeModel& model = *study.Models()[q];
      model.SetData(&study.A());
      if (i > 0) model.Resample(&study.B());
      step = ScanScoreReplicate(q, replicate, i, qtl, study, settings, detail);
      r = step.result;
      // Checked before the step's result is used, so a cancelled search writes no result line.
      if (settings.cancel && settings.cancel->load()) return r - 1;
      if (r <= 0) break;
      accepted = q;
    }
    result << FormatText("%d  ", accepted);
    for (int q = 0; q < accepted; ++q) {
      // Chromosomes are written 0-based here and in the detail file, whereas the progress text
      // adds 1.
      result << FormatText("%3d  %6.2f  ", qtl.chromosomes[q], qtl.positions[q]);
    }
    for (int q = 0; q < accepted; ++q) result << FormatText("%f ", qtl.effects[q]);
    // Mean and sigma come from the last step run, which is the refused one unless all eleven QTL
    // were accepted.
    result << FormatText(" %f  %f  %d\n", step.mean, step.sigma, i);
    result.flush();
  }
  return r - 1;
}

std::string RunScoreStudy(MimScoreStudy& study, std::istream& replicates, const std::string& name,
                          int first, int last, const MimScoreStudySettings& settings,
                          std::ostream& result, std::ostream& detail) {
  if (settings.replications < 1) {
    return FormatText("The number of score replications must be at least 1, not %d",
                      settings.replications);
  }
  // A start below 1 is raised to 1, so 0 to 3 searches replicates 1 to 3, while 0 to 0 is refused.
  const int from = std::max(first, 1);
  if (from > last) {
    return FormatText("The replications from %d to %d name no replicate. ", first, last);
  }
  CSourceData& data = study.Data();
  const bool halfSib = data.m_halfSib == 1;
  ReplicateBlocks blocks(replicates, name);
  // Declared before points so that the stream outlives the reader built on it.
  std::ifstream probabilities;
  std::string probabilityFile;
  std::unique_ptr<ReplicateBlocks> points;
  for (int i = from; i <= last; ++i) {
    MimReplicateBlock block;
    std::string problem = blocks.Read(i, block);
    if (!problem.empty() && !blocks.Started() && blocks.NotTextRefusal().empty()) {
      return halfSib ? "Wrong simulation data filename format or lack of data! "
                     : "Wrong simulation data filename format! ";
    }
    // An empty optional does not compare greater than 0, so Held() is dereferenced only when it
    // has a value.
    if (blocks.Held() > 0) {
      // The file ends before replicate i: say what From and To may ask for.
      return problem + FormatText(
                           "; Replications From and To count the file's replicates from 1, "
                           "here 1 to %d",
                           *blocks.Held());
    }
    if (problem.empty()) problem = ParseReplicateData(block, name, data);
    if (!problem.empty()) return problem;
    // Must follow the parse: until then A and B still describe the previous data.
    study.BuildRecords();
    if (halfSib) {
      // The probability file that the replicate names holds its
      // probabilities in its block of the same place and number.
      if (!points || data.m_probFileName != probabilityFile) {
        probabilityFile = data.m_probFileName;
        probabilities.close();
        // Closing does not reset an end-of-file or failure state left by the previous file.
        probabilities.clear();
        probabilities.open(probabilityFile, std::ios::binary);
        if (!probabilities.is_open()) {
          return FormatText("The probability file <%s> cannot be opened", probabilityFile.c_str());
        }
        points =
            std::make_unique<ReplicateBlocks>(probabilities, probabilityFile, blocks.FirstNumber());
      }
      MimReplicateBlock grid;
      problem = points->Read(i, grid);
      if (problem.empty()) {
        // Takes A as rebuilt for this replicate, so it has to come after BuildRecords.
        problem = ParseReplicateProbabilities(grid, probabilityFile, study.A(), data);
      }
      if (!problem.empty()) return problem;
    }
    result << FormatText("\n=== Replication %d ===\n", i);
    RunScoreReplicate(result, i, study, settings, detail, 0);
    // A cancelled study returns no message and leaves out the closing line.
    if (settings.cancel && settings.cancel->load()) return {};
  }
  result << "\n=== End ===\n";
  return {};
}
