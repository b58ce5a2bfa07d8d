/*
 * Reads the model file, fits it in process and writes the effect reports, or hands the fitted
 * effects back to the caller. One report takes its likelihood ratios from one library run per
 * effect; the other takes estimates and tests from the in-process fit and, on two-genotype data,
 * asks the library which types a pair has. The fit, the tests and the printed lines each have
 * their own order of effects, so much of the code converts between indexes. A library run that
 * fails or is cancelled ends the report, and its outcome goes to the caller.
 */
#include "analyses/mim_workbench/mim_effect_reports.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "analyses/mim/mim_data.h"
#include "analyses/mim/mim_effect_tests.h"
#include "analyses/mim/mim_model_report_files.h"
#include "analyses/mim/mim_model_text.h"
#include "analyses/mim/mim_pair_flags.h"
#include "analyses/mim/mim_search_steps.h"
#include "analyses/mim_library/library_model.h"
#include "analyses/mim_library/mulvix.h"
#include "analyses/mim_workbench/mim_library_drivers.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"

namespace {

constexpr const char* kTypeNames[kMimEpistasisKinds] = {"AA", "AD", "DA", "DD"};
// A library word of at most this magnitude names an effect the model lacks.
constexpr double kAbsentWord = 0.00001;

// The ending of a report run whose file cannot be created.
MimJobOutcome CannotCreateEffectReport() {
  // The ending is kDone with a message, not a failure, so a caller that tests Done() alone does
  // not notice the missing report.
  return {MimJobOutcome::Ending::kDone, CannotCreateFileMessage(kEffectReportFileName)};
}

// The model of "mimrlt.eqt" with its record and the model arrays that fit
// it (one more model than its QTL count).
class EffectModel {
 public:
  // The model makers are handed the address of this object's own data_, which would be the wrong
  // record for a copy.
  EffectModel() = default;
  EffectModel(const EffectModel&) = delete;
  EffectModel& operator=(const EffectModel&) = delete;

  // The empty text, or why the model cannot be fitted.
  std::string Load(MimJobRecord& job) {
    const CSourceData& source = *job.mimSourceData;
    f2_ = job.mimEffectsDominance == 1;
    // The reader fills plain arrays, so both vectors start at the row maximum and shrink
    // afterwards to the counts read.
    std::vector<CMimQtlRow> qtl(kMimMaxQtlRows);
    std::vector<CMimEpistasisRow> pairs(kMimMaxPairRows);
    int qtlCount = 0;
    int pairCount = 0;
    if (ReadMimModelFile(source, qtlCount, qtl.data(), pairCount, pairs.data()) == 0) {
      return FormatText("The model file %s holds no QTL.", kMimModelFileName);
    }
    qtl.resize(qtlCount);
    pairs.resize(pairCount);
    // The record gets the rows before the model is checked, so they are replaced even when the
    // model then proves unusable.
    job.mimWorkQtlRows = qtl;
    job.mimWorkPairs = pairs;
    const std::string unusable = mim_library::ModelFromRows(qtl, pairs, f2_, &search_);
    if (!unusable.empty()) return unusable;
    BuildMimData(job.mimTraitIndex, source, data_);
    // The models run from 0 QTL up to the full count, so 3 QTL need 4 models.
    const int models = search_.qtlCount + 1;
    if (f2_) {
      three_ = MakeThreeGenotypeModels(models, data_.generation, &data_);
    } else {
      two_ = MakeTwoGenotypeModels(models, data_.generation, &data_);
    }
    settings_.source = &source;
    settings_.trait = job.mimTraitIndex;
    return "";
  }

  // Gives the main effects first and the epistatic ones after them. On F2-type data each QTL has
  // two values, additive then dominance, so epistasis starts at 2n instead of n.
  std::vector<double> Fit(const std::string& reportName) {
    return f2_ ? FitAndReportModel3G(reportName, search_, data_, three_)
               : FitAndReportModel(reportName, search_, data_, two_);
  }
  // On F2-type data each QTL has three entries (additive, dominance, both together), so epistasis
  // starts at 3n. Otherwise a QTL has one entry and the flagged pairs start at n. These offsets
  // differ from those of Fit.
  MimEffectTests Test() {
    return f2_ ? TestModelEffects3G(search_, data_, three_, settings_)
               : TestModelEffects(search_, data_, two_, settings_);
  }

  bool F2() const { return f2_; }
  const MimSearchModel& Search() const { return search_; }
  int QtlCount() const { return search_.qtlCount; }

 private:
  bool f2_ = false;
  MimSearchModel search_;
  CMimData data_;
  MimTwoGenotypeModels two_;
  MimThreeGenotypeModels three_;
  MimSearchSettings settings_;
};

// The library's words of an effect test, or the outcome that ended it.
struct LibraryWords {
  std::vector<double> values;  // four numbers
  MimJobOutcome outcome;
};

// Here k selects the test: 1 for an additive effect, 2 for dominance, 3 for a pair. The QTL
// numbers i and j count from 1, and main effects pass 1 for j.
LibraryWords TestInLibrary(const std::string& command, int mode, int k, int i, int j) {
  const std::string words = RunMulscan(command, mode, FormatText("%d %d %d ", k, i, j));
  LibraryWords read;
  const Mulvix::Outcome outcome = Mulvix::LastOutcome();
  if (outcome.ending == Mulvix::Ending::kCancelled) {
    read.outcome = {MimJobOutcome::Ending::kCancelled, outcome.message};
  } else if (outcome.ending == Mulvix::Ending::kFailed) {
    read.outcome = MimJobOutcome::Failed(outcome.message);
  }
  // The words are parsed even after a cancelled or failed run, and atof turns text without a
  // number into 0. Callers must therefore check the outcome before they use the values.
  int position = -1;
  for (int w = 0; w < 4; ++w) read.values.push_back(std::atof(GetNextToken(position, words).c_str()));
  return read;
}

// Both forms are 12 characters wide, which keeps the column aligned. A p-value of 0.00005 would
// otherwise print as 0.0001 or 0.0000.
std::string PValueText(double p) { return p < 0.0001 ? "     <0.0001" : FormatText("%12.4f", p); }

// The line tail of an effect test: LR, score and p-value.
std::string TestTail(const char* format, const MimEffectTests& tests, int entry) {
  return FormatText(format, tests.lr[entry], tests.score[entry],
                    PValueText(tests.pvalue[entry]).c_str());
}

const std::string kRule117(117, '-');

// The place of pair (first, second) among the flagged pairs of the
// two-genotype model, in pair order; -1 when the model lacks it.
int FlaggedPairPlace(const MimSearchModel& search, int first, int second) {
  const int n = search.qtlCount;
  // The range test must come before the flags are read, since the numbers come from the window's
  // pairs and need not fit the model file.
  if (first < 0 || second < 0 || first >= n || second >= n || first == second) return -1;
  const int k = MimPairNumber(std::min(first, second), std::max(first, second), n);
  if (search.PairFlags()[k] != 1) return -1;
  // The place counts flagged pairs from 0. With 3 QTL and flags 1, 0, 1, the third pair has place
  // 1, so its estimate is at index 3 + 1 = 4.
  return GetZEqpos(n, search.PairFlags(), k);
}

}  // namespace

bool UsesDetailedEffectReport(const CSourceData& data) {
  return data.m_crossType.starts_with("SF") || data.m_crossType.starts_with("B");
}

std::string CollectModelEffects(MimJobRecord& job, MimModelEffects* effects,
                                const std::string& reportName) {
  // The model is loaded before `effects` is touched, so a refused model leaves the caller's
  // structure as it was.
  EffectModel model;
  const std::string unusable = model.Load(job);
  if (!unusable.empty()) return unusable;
  const MimSearchModel& search = model.Search();
  const int n = search.qtlCount;
  const std::vector<double> fitted = model.Fit(reportName);
  *effects = MimModelEffects{};
  effects->qtlCount = n;
  if (!model.F2()) {
    // Two-genotype models have one kind of epistasis, so the order of the fit already is the order
    // of the model text and the values pass through unchanged.
    effects->epistaticCount = CountFlagged(search.PairFlags(), n * (n - 1) / 2);
    effects->values = fitted;
    return "";
  }
  // The fit lists the epistatic effects kind by kind; the model text pair by
  // pair. Each value goes with its own effect.
  const int* kindFlags[kMimEpistasisKinds];
  for (int kind = 0; kind < kMimEpistasisKinds; ++kind) kindFlags[kind] = search.PairFlags(kind);
  effects->values.assign(fitted.begin(), fitted.begin() + std::min<size_t>(2 * n, fitted.size()));
  for (int k = 0; k < n * (n - 1) / 2; ++k) {
    int first = 0;
    int second = 0;
    PairNumberToQtls(k, n, first, second);
    for (int kind = 0; kind < kMimEpistasisKinds; ++kind) {
      // Suppose 3 QTL with AA on pairs 0 and 2 and AD on pair 0. The fit holds AA0, AA2, AD0 at 6,
      // 7, 8, while the text order is AA0, AD0, AA2, so the values are taken from 6, 8, 7.
      const int index = EpistasisIndex3G(n, kindFlags, kind, k);
      if (index < 0) continue;
      const size_t at = static_cast<size_t>(2 * n + index);
      // An effect that the fit has no value for still gets an entry of 0.0, so the values and the
      // QTL and type lists keep step.
      effects->values.push_back(at < fitted.size() ? fitted[at] : 0.0);
      effects->firstQtl.push_back(first + 1);
      effects->secondQtl.push_back(second + 1);
      effects->typeNames.push_back(kTypeNames[kind]);
      ++effects->epistaticCount;
    }
  }
  return "";
}

// Works from the QTL count and pairs in the record, without reading the model file. Each main
// effect and each pair costs one library run: 3 QTL with dominance and 2 pairs take 3 * 2 + 2 = 8
// runs. When a run is cancelled or fails, the lines written so far stay in the file.
MimJobOutcome WriteEffectLrReport(MimJobRecord& job, const std::string& command, int mode) {
  std::FILE* file = std::fopen(kEffectReportFileName, "w");
  if (file == nullptr) return CannotCreateEffectReport();
  std::fputs("Num   QTL1   QTL2       LR        Type\n--------------\n", file);
  std::fflush(file);
  job.mimEffectNumber = 0;
  MimJobOutcome outcome;
  for (int i = 1; i <= job.mimEffectsQtlCount && outcome.Done(); ++i) {
    job.mimProgressLabel.Set(FormatText("QTL-%.2d (A)", i));
    const LibraryWords additive = TestInLibrary(command, mode, 1, i, 1);
    outcome = additive.outcome;
    if (!outcome.Done()) break;
    ++job.mimEffectNumber;
    std::fprintf(file, "%2d     %2d      X   %10.4f   Additive\n", job.mimEffectNumber, i,
                 additive.values[0]);
    // The dominance line repeats the number of the additive line, because the counter moves once
    // per QTL.
    if (job.mimEffectsDominance != 1) continue;
    job.mimProgressLabel.Set(FormatText("QTL-%.2d (D)", i));
    const LibraryWords dominance = TestInLibrary(command, mode, 2, i, 1);
    outcome = dominance.outcome;
    if (!outcome.Done()) break;
    std::fprintf(file, "%2d     %2d      X   %10.4f   Dominant\n", job.mimEffectNumber, i,
                 dominance.values[0]);
  }
  for (size_t l = 0; l < job.mimEffectsPairs.size() && outcome.Done(); ++l) {
    const int q1 = job.mimEffectsPairs[l].first + 1;
    const int q2 = job.mimEffectsPairs[l].second + 1;
    job.mimProgressLabel.Set(FormatText("EPI-%.2d (E)", static_cast<int>(l) + 1));
    const LibraryWords pair = TestInLibrary(command, mode, 3, q1, q2);
    outcome = pair.outcome;
    if (!outcome.Done()) break;
    // All type lines of a pair share one number. A pair whose four words are all near 0 prints
    // nothing but still uses its number up.
    ++job.mimEffectNumber;
    for (int type = 0; type < kMimEpistasisKinds; ++type) {
      // The four words stand in the order AA, AD, DA, DD, the same as kTypeNames.
      if (std::fabs(pair.values[type]) <= kAbsentWord) continue;
      std::fprintf(file, "%2d     %2d     %2d   %10.4f      %s\n", job.mimEffectNumber, q1, q2,
                   pair.values[type], kTypeNames[type]);
    }
  }
  std::fclose(file);
  return outcome;
}

MimJobOutcome WriteEffectTestReport(MimJobRecord& job, const std::string& command, int mode) {
  EffectModel model;
  // Loading comes before the file is opened for writing, so an unusable model does not wipe out an
  // earlier report.
  const std::string unusable = model.Load(job);
  if (!unusable.empty()) return MimJobOutcome::Failed(unusable);
  std::FILE* file = std::fopen(kEffectReportFileName, "w");
  if (file == nullptr) return CannotCreateEffectReport();
  std::fputs(
      "Num   QTL1   QTL2     Type       Chromomsome  Position       Effect        LR    Score "
      "Statistics   Empirical P-Value\n",
      file);
  std::fputs((kRule117 + "\n").c_str(), file);
  std::fflush(file);
  const MimSearchModel& search = model.Search();
  const int n = search.qtlCount;
  // Passing the report name makes this fit write the genotype-prediction reports as well.
  const std::vector<double> values = model.Fit(kGenotypePredictionFileName);
  const MimEffectTests tests = model.Test();
  MimJobOutcome outcome;
  // The heading is already on disk here, so a failed fit leaves a report that holds the heading
  // alone.
  if (values.empty() || tests.lr.empty()) {
    std::fclose(file);
    return MimJobOutcome::Failed("The fit of the model failed.");
  }
  constexpr const char* kMainTail = "%10.4f   %10.4f        %s\n";
  job.mimEffectNumber = 0;
  for (int i = 1; i <= n; ++i) {
    job.mimProgressLabel.Set(FormatText("QTL-%.2d (A)", i));
    ++job.mimEffectNumber;
    // Index of the QTL's additive estimate. For QTL 3 on F2-type data it is 4, with dominance at
    // 5, while its tests are at 6, 7 and 8. On two-genotype data both the estimate and the test
    // are at 2.
    const int a = model.F2() ? 2 * (i - 1) : i - 1;
    std::fprintf(file, "%2d     %2d      X   Additive         %2d        %7.1f    %10.4f   ",
                 job.mimEffectNumber, i, search.chromosomes[i - 1] + 1, search.positions[i - 1],
                 values[a]);
    std::fputs(TestTail(kMainTail, tests, model.F2() ? 3 * (i - 1) : i - 1).c_str(), file);
    if (!model.F2()) continue;
    job.mimProgressLabel.Set(FormatText("QTL-%.2d (D)", i));
    std::fprintf(file, "%2d     %2d      X   Dominant                              %10.4f   ",
                 job.mimEffectNumber, i, values[a + 1]);
    std::fputs(TestTail(kMainTail, tests, 3 * (i - 1) + 1).c_str(), file);
    // The joint line leaves the effect column blank, since the fit gives separate additive and
    // dominance values and no combined one.
    std::fprintf(file, "%2d     %2d      X   ADD+DOM                                            ",
                 job.mimEffectNumber, i);
    std::fputs(TestTail(kMainTail, tests, 3 * (i - 1) + 2).c_str(), file);
  }
  if (model.F2()) {
    // Every epistatic effect of the model with its own estimate and test,
    // type by type (AA, AD, DA, DD), in pair order within a type.
    const std::vector<mim_library::ModelEffect> effects =
        mim_library::ListModelEffects(search, true);
    // Counts epistatic effects only, and serves estimates, tests and line numbers alike. With 3
    // QTL, j = 1 reads values[7] and test entry 10 and prints number 5. This holds only while
    // ListModelEffects lists the effects in the order of the fit.
    int j = 0;
    for (const mim_library::ModelEffect& effect : effects) {
      if (effect.IsMain()) continue;
      job.mimProgressLabel.Set(FormatText("EPI-%.2d (E)", j + 1));
      std::fprintf(file, "%2d     %2d     %2d      %s                                 %10.4f",
                   n + j + 1, effect.first + 1, effect.second + 1, kTypeNames[effect.type],
                   values[2 * n + j]);
      std::fputs(TestTail("   %10.4f   %10.4f        %s\n", tests, 3 * n + j).c_str(), file);
      ++j;
    }
  } else {
    // The pairs come from the window's record, while the estimates and tests belong to the model
    // file, so each pair must be looked up in the fitted model.
    for (size_t l = 0; l < job.mimEffectsPairs.size() && outcome.Done(); ++l) {
      const int q1 = job.mimEffectsPairs[l].first + 1;
      const int q2 = job.mimEffectsPairs[l].second + 1;
      job.mimProgressLabel.Set(FormatText("EPI-%.2d (E)", static_cast<int>(l) + 1));
      ++job.mimEffectNumber;
      const LibraryWords words = TestInLibrary(command, mode, 3, q1, q2);
      outcome = words.outcome;
      if (!outcome.Done()) break;
      // A pair that the fitted model does not flag has no estimate or test to print. It is passed
      // over after its library run and keeps its number, so the numbering can show a gap.
      const int place = FlaggedPairPlace(search, q1 - 1, q2 - 1);
      if (place < 0) continue;
      // The library word serves here just to tell whether the effect is present; the estimate
      // printed is that of the in-process fit.
      if (std::fabs(words.values[0]) > kAbsentWord) {
        std::fprintf(file, "%2d     %2d     %2d      AA                                 %10.4f ",
                     job.mimEffectNumber, q1, q2, values[n + place]);
      }
      for (int type = 1; type < kMimEpistasisKinds; ++type) {
        if (std::fabs(words.values[type]) <= kAbsentWord) continue;
        std::fprintf(file, "%2d     %2d     %2d      %s   %13.4f", job.mimEffectNumber, q1, q2,
                     kTypeNames[type], words.values[type]);
      }
      // The tests list the flagged pairs after the n main effects, so the place found above serves
      // for them too.
      std::fputs(TestTail("%12.4f   %10.4f        %s\n", tests, n + place).c_str(), file);
    }
  }
  // The closing rule is also written when a library run ended the loop early, so it does not prove
  // that the report is complete.
  std::fputs((kRule117 + "\n").c_str(), file);
  std::fclose(file);
  return outcome;
}
