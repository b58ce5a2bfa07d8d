/*
 * Runs the MIM searches inside the program and writes the resulting model to the new-model file. A
 * job's QTL and pair rows become a search model, a scan or refinement works on it with models of
 * the matching genotype class, and the accepted finds go back into the rows before they are
 * written. The jobs that add something write the unchanged model first, so an exit without a find
 * still leaves a usable file. RunRefineInProcess picks the job by its code, and
 * MakeInProcessSearches packs both entry points for the worker.
 */
#include "analyses/mim_workbench/mim_in_process_searches.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "analyses/mim/mim_backward_refinement.h"
#include "analyses/mim/mim_data.h"
#include "analyses/mim/mim_epistasis_scan.h"
#include "analyses/mim/mim_epistatic_qtl_search.h"
#include "analyses/mim/mim_forward_search.h"
#include "analyses/mim/mim_model_text.h"
#include "analyses/mim/mim_new_qtl_scan.h"
#include "analyses/mim/mim_parameters.h"
#include "analyses/mim/mim_position_optimisation.h"
#include "analyses/mim/mim_result_table.h"
#include "analyses/mim/mim_score_resampling.h"
#include "analyses/mim_workbench/mim_model.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"

namespace {

constexpr const char* kPairEffectTypeNames[kMimEpistasisKinds] = {"AA", "AD", "DA", "DD"};
// Rows of the result table: enough for every step of any search here.
constexpr int kResultRows = 400;
// As read here, cell 1 holds the row code, 2 and 3 the chromosome and position or the two QTL of a
// pair, 4 the LR, 5 the score and 6 the value compared with the significance level.
constexpr int kResultCells = 7;


bool ThreeGenotype(const MimJobRecord& job) { return job.mimEffectsDominance == 1; }

// The record of the trait and the models of 0 .. count-1 QTL of the class
// that fits the data.
class SearchData {
 public:
  // `models` counts the model without QTL too, so a search that may reach n QTL must ask for n +
  // 1.
  SearchData(const MimJobRecord& job, int models) : f2_(ThreeGenotype(job)) {
    BuildMimData(job.mimTraitIndex, *job.mimSourceData, data_);
    if (f2_) {
      three_ = MakeThreeGenotypeModels(models, data_.generation, &data_);
    } else {
      two_ = MakeTwoGenotypeModels(models, data_.generation, &data_);
    }
    settings_.source = job.mimSourceData;
    settings_.trait = job.mimTraitIndex;
    settings_.step = job.mimWalkSpeed;
    settings_.window = job.mimExclusionWindow;
    settings_.widen = 1;
    settings_.replicates = kMimSearchReplicates;
    settings_.replication = 1;
    // The search gets the address of the job's own flag, so a stop request made while it runs can
    // reach it. The job must outlive this object.
    settings_.cancel = &job.mimCancel;
    settings_.threads = job.mimSearchThreads;
  }
  // The models are built with the address of data_, which a copy would not share.
  SearchData(const SearchData&) = delete;
  SearchData& operator=(const SearchData&) = delete;

  bool F2() const { return f2_; }
  CMimData& Data() { return data_; }
  MimTwoGenotypeModels& Two() { return two_; }
  MimThreeGenotypeModels& Three() { return three_; }
  const MimSearchSettings& Settings() const { return settings_; }

 private:
  bool f2_;
  CMimData data_;
  MimTwoGenotypeModels two_;
  MimThreeGenotypeModels three_;
  MimSearchSettings settings_;
};

// The search model of the job's QTL rows in their order: each QTL with its
// main effect (and dominance on F2-type data); a pair is epistatic when a
// pair row names its two QTL (the first such row counts), on F2-type data
// with that row's four effect flags.
MimSearchModel LoadSearchModel(const MimJobRecord& job) {
  MimSearchModel search;
  const int n = static_cast<int>(job.mimWorkQtlRows.size());
  search.qtlCount = n;
  for (int i = 0; i < n; ++i) {
    search.chromosomes[i] = job.mimWorkQtlRows[i].chromosome;
    search.positions[i] = job.mimWorkQtlRows[i].position;
    search.additive[i] = 1;
    if (ThreeGenotype(job)) search.dominance[i] = 1;
  }
  // One mark per pair number, n(n - 1)/2 of them, so that a later row for the same two QTL cannot
  // change the flags set by the first.
  std::vector<bool> seen(static_cast<size_t>(n * (n - 1) / 2 + 1), false);
  for (const CMimEpistasisRow& row : job.mimWorkPairs) {
    const int i = std::min(row.qtl1, row.qtl2);
    const int j = std::max(row.qtl1, row.qtl2);
    // Rows that name a QTL outside the model, or one QTL twice, have no pair number and must be
    // dropped before `seen` is indexed.
    if (i < 0 || j >= n || i == j) continue;
    const int k = MimPairNumber(i, j, n);
    if (seen[k]) continue;
    seen[k] = true;
    if (ThreeGenotype(job)) {
      const int flags[kMimEpistasisKinds] = {row.flagAA, row.flagAD, row.flagDA, row.flagDD};
      for (int kind = 0; kind < kMimEpistasisKinds; ++kind)
        search.epistasis[kind][k] = flags[kind] == 1 ? 1 : 0;
    } else {
      // On two-genotype data the row's mere presence makes the pair epistatic; its four flags are
      // not looked at.
      search.epistasis[kMimEpistasisAA][k] = 1;
    }
  }
  return search;
}

bool WriteNewModel(const MimJobRecord& job, const std::vector<CMimQtlRow>& qtl,
                   const std::vector<CMimEpistasisRow>& pairs) {
  return WriteMimModelFile(job.mimTraitIndex, static_cast<int>(qtl.size()), qtl.data(),
                           static_cast<int>(pairs.size()), pairs.data(), *job.mimSourceData, 0.0,
                           0.0, kNewModelFileName);
}

MimJobOutcome WriteWorkModel(const MimJobRecord& job) {
  if (WriteNewModel(job, job.mimWorkQtlRows, job.mimWorkPairs)) return {};
  return MimJobOutcome::Failed(CannotCreateFileMessage(kNewModelFileName));
}

// The effects are starting values, not estimates; the model has to be fitted before they mean
// anything.
CMimQtlRow NewQtlRow(int chromosome, double position) {
  CMimQtlRow row;
  row.chromosome = chromosome;
  row.position = position;
  row.additive = kMimStartEffect;
  row.dominance = kMimStartEffect;
  return row;
}

// The pair (first, second) with the effect of `kind` added: in the pair's
// row when the rows have one, else in a new row after them.
void AddEpistaticEffect(std::vector<CMimEpistasisRow>& pairs, int first, int second, int kind) {
  // The row may name its QTL in either order, but `first` must be the smaller index, or an
  // existing row is missed and a second one is added.
  auto row = std::find_if(pairs.begin(), pairs.end(), [&](const CMimEpistasisRow& pair) {
    return std::min(pair.qtl1, pair.qtl2) == first && std::max(pair.qtl1, pair.qtl2) == second;
  });
  if (row == pairs.end()) {
    pairs.push_back(NewPair(first, second));
    // push_back may move the rows in memory, so the iterator has to be taken again.
    row = pairs.end() - 1;
  }
  // The position in both tables is the kind number, so their order must stay AA, AD, DA, DD.
  int32_t* flags[kMimEpistasisKinds] = {&row->flagAA, &row->flagAD, &row->flagDA, &row->flagDD};
  double* values[kMimEpistasisKinds] = {&row->valueAA, &row->valueAD, &row->valueDA,
                                        &row->valueDD};
  *flags[kind] = 1;
  *values[kind] = kMimStartEffect;
}

// A cell that does not start with a number reads as 0, which in cell 6 would pass any significance
// level of 0 or more.
double Cell(const CMimResultTable& table, int row, int column) {
  return std::atof(table.rows[row][column].c_str());
}

// The QTL of result row r at its chromosome and position, with its LR and
// score.
CMimQtlRow QtlOfResultRow(const CMimResultTable& rows, int r) {
  CMimQtlRow row = NewQtlRow(std::atoi(rows.rows[r][2].c_str()), Cell(rows, r, 3));
  row.statistics[0] = Cell(rows, r, 4);
  row.statistics[1] = Cell(rows, r, 5);
  return row;
}

// The pair of result row r with the effect of `kind`, its LR and score.
CMimEpistasisRow PairOfResultRow(const CMimResultTable& rows, int r, int kind) {
  // Pair rows carry two QTL indexes in the cells where QTL rows carry chromosome and position, so
  // the row code must be checked before this is called.
  CMimEpistasisRow row =
      NewPair(std::atoi(rows.rows[r][2].c_str()), std::atoi(rows.rows[r][3].c_str()));
  int32_t* flags[kMimEpistasisKinds] = {&row.flagAA, &row.flagAD, &row.flagDA, &row.flagDD};
  *flags[kind] = 1;
  row.statistics[0] = Cell(rows, r, 4);
  row.statistics[1] = Cell(rows, r, 5);
  return row;
}

// The keep question of a find that is not significant.
std::string KeepQuestion(bool epistasis, const std::string& find) {
  return (epistasis ? " No new Epistasis has found according the searching criterion \r\n\r\n"
                    : " No new QTL has found according the searching criterion \r\n\r\n") +
         find +
         (epistasis ? "\r\n\r\n do you want to keep this Epistasis?  "
                    : "\r\n\r\n do you want to keep this QTL?  ");
}

// --- Job 333 ---

MimJobOutcome ScoreForwardSearch(MimJobRecord& job) {
  // Folder and name are joined as they stand, so the folder must end with its separator.
  const std::string path = job.mimScoreFolder + job.mimScoreCsvName;
  std::ofstream table(path);
  if (!table) return MimJobOutcome::Failed(CannotCreateFileMessage(path));
  WriteForwardSearchHeader(table, kMimPercentileColumns);
  table.flush();

  // The search starts from an empty model and may grow to the in-process maximum, so models for
  // every size up to it are made at once.
  SearchData search(job, kMimInProcessMaxQtl + 1);
  MimSearchModel model;
  CMimResultTable rows = NewCStringTable(kResultRows, kResultCells);
  const double level = job.mimSignificance;
  const MimSearchStatus status =
      search.F2() ? ForwardSearch3G(table, model, level, level, kMimPercentileColumns,
                                    search.Data(), search.Three(), search.Settings(), rows)
                  : ForwardSearchWithThresholds(table, model, level, level, kMimPercentileColumns,
                                                search.Data(), search.Two(), search.Settings(),
                                                rows);
  table.close();
  // Cancelling returns before the model is written: the table keeps what was written to it, and
  // the new-model file is not touched.
  if (status == MimSearchStatus::kCancelled) return MimJobOutcome::Cancelled();

  // The model of the significant rows: QTL rows (index 0 and up) and pair
  // rows (-1 .. -3 AA, AD, DA, any other negative code DD), each pair row a
  // pair of its own.
  std::vector<CMimQtlRow> qtl;
  std::vector<CMimEpistasisRow> pairs;
  for (int r = 0; r < rows.rowcount; ++r) {
    // A row exactly at the level is kept. If no row passes, a model without QTL is still written.
    if (Cell(rows, r, 6) > level) continue;
    const int code = std::atoi(rows.rows[r][1].c_str());
    if (code >= 0) {
      qtl.push_back(QtlOfResultRow(rows, r));
    } else {
      // Maps the row code to a kind: -1 gives 0 (AA), -2 gives 1 (AD), -3 gives 2 (DA), and -4 or
      // lower gives DD.
      pairs.push_back(PairOfResultRow(rows, r, code >= -3 ? -code - 1 : kMimEpistasisDD));
    }
  }
  if (!WriteNewModel(job, qtl, pairs)) {
    return MimJobOutcome::Failed(CannotCreateFileMessage(kNewModelFileName));
  }
  return {};
}

// --- Job 41 ---

MimJobOutcome OptimizePositions(MimJobRecord& job) {
  MimSearchModel model = LoadSearchModel(job);
  SearchData search(job, model.qtlCount + 1);
  // Every QTL gets the same mode, one entry per QTL in model order.
  const std::vector<int> moveModes(static_cast<size_t>(model.qtlCount), kMimMoveMainAndPairs);
  const bool done =
      search.F2()
          ? OptimizeQtlPositions3G(model, search.Data(), search.Three(), search.Settings(),
                                   moveModes)
          : OptimizeQtlPositionsByLR(model, search.Data(), search.Two(), search.Settings(),
                                     moveModes);
  // Neither the rows nor the new-model file have changed at this point, so a cancelled job leaves
  // both as they were.
  if (!done) return MimJobOutcome::Cancelled();
  // Only the places are copied back. Effects and statistics in the rows still belong to the old
  // positions until the model is estimated again.
  for (int i = 0; i < model.qtlCount; ++i) {
    job.mimWorkQtlRows[i].chromosome = model.chromosomes[i];
    job.mimWorkQtlRows[i].position = model.positions[i];
  }
  return WriteWorkModel(job);
}

// --- Job 51 ---

MimJobOutcome AddQtl(MimJobRecord& job, const MimKeepPrompt& ask) {
  MimSearchModel model = LoadSearchModel(job);
  const int n = model.qtlCount;
  // Written before the scan so that each later exit without a new QTL (model full, cancelled,
  // nothing found, find refused) leaves the current model in the file.
  if (MimJobOutcome unchanged = WriteWorkModel(job); !unchanged.Done()) return unchanged;
  if (n + 1 > kMimInProcessMaxQtl) return {};
  // The scan fits one QTL more than the model has. With n = 3 that takes 5 models, for 0 to 4 QTL.
  SearchData search(job, n + 2);
  const MimNewQtlScan scan =
      search.F2() ? ScanNewQtl3G(model, search.Data(), search.Three(), search.Settings())
                  : ScanNewQtl(model, search.Data(), search.Two(), search.Settings());
  if (scan.cancelled) return MimJobOutcome::Cancelled();
  if (scan.best < 0) return {};
  const double p = EmpiricalPValue(kMimSearchReplicates, scan.bestScore, scan.maxima.data());
  // The scan leaves the place of its best QTL in the model at index n, just behind the existing
  // ones.
  job.mimWorkQtlRows.push_back(NewQtlRow(model.chromosomes[n], model.positions[n]));
  // The user is asked only when the p-value is above the level, because || skips the question for
  // a significant find.
  const bool keep =
      p <= job.mimSignificance ||
      ask(KeepQuestion(false, FormatText(" The best QTL is at chromosome %d and position %.1f cM "
                                         "\n LR = %.2f, Score = %.2f, and Percentile = %.4f",
                                         model.chromosomes[n] + 1, model.positions[n],
                                         scan.bestLR, scan.bestScore, p)));
  if (!keep) {
    // The candidate was in the rows while the question was open; a refusal must take it out again
    // so that the job keeps its old model.
    job.mimWorkQtlRows.pop_back();
    return {};
  }
  return WriteWorkModel(job);
}

// --- Job 52 ---

// The best (pair, kind) of a three-genotype scan: the greatest score over the
// pairs in pair order and the kinds AA, AD, DA, DD within a pair, effects of
// the model left out; the first of equal scores wins.
void ChooseBestEffect3G(const MimSearchModel& model, MimEpistasisScan& scan) {
  const int n = model.qtlCount;
  // The same bound marks an empty result in the caller, so the two must be changed together.
  double best = -1e38;
  for (int i = 0, k = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j, ++k) {
      for (int kind = 0; kind < kMimEpistasisKinds; ++kind) {
        // k follows the pairs in step with i and j: for 4 QTL, 0 to 5 stand for (0,1), (0,2),
        // (0,3), (1,2), (1,3), (2,3). It must advance for each pair, including those whose effects
        // are all in the model.
        if (model.epistasis[kind][k] == 1) continue;
        const double score = scan.score[kind][k];
        // Written as a negated comparison so that a NaN score is passed over as well.
        if (!(score > best)) continue;
        best = score;
        scan.bestScore = score;
        scan.first = i;
        scan.second = j;
        scan.pair = k;
        scan.kind = kind;
      }
    }
  }
}

// Adds at most one epistatic effect between QTL that are already in the model, so the QTL rows do
// not change. On F2-type data a pair can gain one kind while it already has others.
MimJobOutcome EpistasisBetweenModelQtl(MimJobRecord& job, const MimKeepPrompt& ask) {
  MimSearchModel model = LoadSearchModel(job);
  if (MimJobOutcome unchanged = WriteWorkModel(job); !unchanged.Done()) return unchanged;
  if (model.qtlCount < 2) return {};
  SearchData search(job, model.qtlCount + 1);
  MimEpistasisScan scan =
      search.F2() ? ScanEpistasis3G(model, search.Data(), search.Three(), search.Settings())
                  : ScanEpistasis(model, search.Data(), search.Two(), search.Settings());
  if (scan.cancelled) return MimJobOutcome::Cancelled();
  // The three-genotype scan gives scores by pair and kind, and the choice made here sets the pair,
  // kind and best score that the lines below rely on.
  if (search.F2()) ChooseBestEffect3G(model, scan);
  if (scan.bestScore <= -1e38) return {};  // every pair is epistatic already
  const double p = EmpiricalPValue(kMimSearchReplicates, scan.bestScore, scan.maxima.data());
  const std::string find =
      search.F2() ? FormatText(" The best Epistasis is %d x %d (%s) and Score = %.2f with "
                               "Percentile = %.4f",
                               scan.first + 1, scan.second + 1, kPairEffectTypeNames[scan.kind],
                               scan.bestScore, p)
                  : FormatText(" The best Epistasis is %d x %d and Score = %.2f with Percentile "
                               "= %.4f",
                               scan.first + 1, scan.second + 1, scan.bestScore, p);
  // A refusal can return at once, because the pair has not been added yet and the file already
  // holds the unchanged model.
  if (p > job.mimSignificance && !ask(KeepQuestion(true, find))) return {};
  AddEpistaticEffect(job.mimWorkPairs, scan.first, scan.second,
                     search.F2() ? scan.kind : kMimEpistasisAA);
  return WriteWorkModel(job);
}

// Kinds 1 and 2: new QTL that enter together with epistasis (two-genotype
// data). The significant rows of the result table are appended to the
// model; pair rows naming a QTL the model does not get are left out.
MimJobOutcome NewEpistaticQtl(MimJobRecord& job) {
  if (MimJobOutcome unchanged = WriteWorkModel(job); !unchanged.Done()) return unchanged;
  // These searches exist here for two-genotype models alone; F2-type data end with the unchanged
  // model written and no error.
  if (ThreeGenotype(job)) return {};
  MimSearchModel model = LoadSearchModel(job);
  const int n = model.qtlCount;
  const bool pairOfNew = job.mimEpistasisSearchKind == 2;
  // Kind 2 brings in two QTL at once, so it needs two free places where the other needs one.
  if (n >= (pairOfNew ? kMimInProcessMaxQtl - 1 : kMimInProcessMaxQtl)) return {};
  // Room for the largest model tried: with n = 4, kind 2 takes 7 models for 0 to 6 QTL and the
  // other takes 6 for 0 to 5.
  SearchData search(job, n + (pairOfNew ? 3 : 2));
  CMimResultTable rows = NewCStringTable(kResultRows, kResultCells);
  const double level = job.mimSignificance;
  const MimStepOutcome outcome =
      pairOfNew ? SearchEpistaticQtlPair(model, search.Data(), search.Two(), search.Settings(),
                                         level, level, rows)
                : SearchQtlWithEpistasis(model, search.Data(), search.Two(), search.Settings(),
                                         level, level, rows);
  if (outcome == MimStepOutcome::kCancelled) return MimJobOutcome::Cancelled();
  if (outcome != MimStepOutcome::kAccepted) return {};
  // Pair rows wait here because a pair may name a QTL whose own row comes later in the table or
  // fails the level. The limit on indexes is known once all QTL rows are in.
  std::vector<CMimEpistasisRow> newPairs;
  for (int r = 0; r < rows.rowcount; ++r) {
    if (Cell(rows, r, 6) > level) continue;
    // Two-genotype data know one kind of epistasis, so "-1" is the one pair code looked for and
    // any other code is taken as a QTL.
    if (rows.rows[r][1] != "-1") {
      job.mimWorkQtlRows.push_back(QtlOfResultRow(rows, r));
    } else {
      newPairs.push_back(PairOfResultRow(rows, r, kMimEpistasisAA));
    }
  }
  const int qtlCount = static_cast<int>(job.mimWorkQtlRows.size());
  for (const CMimEpistasisRow& row : newPairs) {
    if (row.qtl1 != row.qtl2 && row.qtl1 >= 0 && row.qtl2 < qtlCount)
      job.mimWorkPairs.push_back(row);
  }
  return WriteWorkModel(job);
}

// --- Jobs 61 and 62 ---

MimJobOutcome TestBackward(MimJobRecord& job) {
  // Unlike the epistatic QTL search, this job reports F2-type data as a failure and writes no
  // model.
  if (ThreeGenotype(job))
    return MimJobOutcome::Failed(
        "The score-test refinement of a MIM model needs a two-genotype cross.");
  MimSearchModel model = LoadSearchModel(job);
  std::vector<MimQtlPair> pairs;
  // The refinement takes the pairs as a list beside the model and changes both, so the rows below
  // are rebuilt from the two together.
  for (const CMimEpistasisRow& row : job.mimWorkPairs) pairs.push_back({row.qtl1, row.qtl2});
  SearchData search(job, model.qtlCount + 1);
  CMimResultTable rows = NewCStringTable(kResultRows, kResultCells);
  // The epistasis job refines pairs whatever the backward mode says; that setting chooses between
  // the two forms of the main-QTL job.
  const MimRefineMode mode = job.mimJobCode == kMimTestEpistasis ? kMimRefineEpistasis
                             : job.mimBackwardMode == 0          ? kMimRefineMainQtl
                                                                 : kMimRefineMainQtlWithoutPairs;
  const MimSearchStatus status =
      RefineModelBackward(model, pairs, rows, search.Data(), search.Two(), search.Settings(),
                          job.mimSignificance, mode);
  // No model has been written yet, so after a cancel the new-model file is whatever it was before
  // the job.
  if (status == MimSearchStatus::kCancelled) return MimJobOutcome::Cancelled();
  // The remaining QTL and pairs take the first rows (their other fields
  // stay; the window estimates the model next).
  job.mimWorkQtlRows.resize(static_cast<size_t>(model.qtlCount));
  // Rows are matched by position in the list, not by identity. If the first of three QTL is
  // dropped, row 0 takes the second one's place but keeps the first one's effects and statistics.
  for (int i = 0; i < model.qtlCount; ++i) {
    job.mimWorkQtlRows[i].chromosome = model.chromosomes[i];
    job.mimWorkQtlRows[i].position = model.positions[i];
  }
  job.mimWorkPairs.resize(pairs.size());
  for (size_t k = 0; k < pairs.size(); ++k) {
    job.mimWorkPairs[k].qtl1 = pairs[k].first;
    job.mimWorkPairs[k].qtl2 = pairs[k].second;
  }
  return WriteWorkModel(job);
}

}  // namespace

MimJobOutcome RunScoreForwardSearch(MimJobRecord& job) {
  // The search reads the data set through this pointer without a further check, so a job without
  // one must stop here.
  if (job.mimSourceData == nullptr) return MimJobOutcome::Failed("The MIM job has no data set.");
  return ScoreForwardSearch(job);
}

MimJobOutcome RunRefineInProcess(MimJobRecord& job, const MimKeepPrompt& ask) {
  if (job.mimSourceData == nullptr) return MimJobOutcome::Failed("The MIM job has no data set.");
  // The limit is tested before any job copies the rows into the search model's arrays and sizes
  // its models by them.
  if (static_cast<int>(job.mimWorkQtlRows.size()) > kMimInProcessMaxQtl) {
    return MimJobOutcome::Failed(
        FormatText("The in-process searches take models of at most %d QTL.", kMimInProcessMaxQtl));
  }
  // Set before the job starts, so it stays 1 when the job is cancelled or fails. The two refusals
  // above leave it as it was.
  job.mimDoneInProcess = 1;
  switch (job.mimJobCode) {
    case kMimOptimize:
      return OptimizePositions(job);
    case kMimAddQtl:
      return AddQtl(job, ask);
    case kMimAddEpistasis:
      // Kind 0 can ask the user to keep a find that is not significant. The other kinds go by the
      // level alone, which is why they take no prompt.
      return job.mimEpistasisSearchKind == 0 ? EpistasisBetweenModelQtl(job, ask)
                                             : NewEpistaticQtl(job);
    case kMimTestQtl:
    case kMimTestEpistasis:
      return TestBackward(job);
    default:
      return {};
  }
}

MimInProcessJobs MakeInProcessSearches(MimKeepPrompt ask) {
  MimInProcessJobs jobs;
  jobs.scoreSearch = RunScoreForwardSearch;
  // The closure owns the prompt and so outlives this call, but anything the prompt itself refers
  // to must last as long as the jobs are used.
  jobs.refine = [ask = std::move(ask)](MimJobRecord& job) { return RunRefineInProcess(job, ask); };
  return jobs;
}
