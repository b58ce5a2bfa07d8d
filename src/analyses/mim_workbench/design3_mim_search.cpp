/*
 * Carries out one phase of building or checking a Design III QTL model, picked by the phase number
 * in a shared job record. RunD3Phase makes a short-lived D3PhaseRun over the record; its methods
 * edit the working layout in place, fit it, and judge the fit by a likelihood ratio or by
 * D3Criterion, where lower is better. Layouts, model table and progress values all live in the
 * record. Each fit replaces the values of the model it used, so effects and parameter counts must
 * be read before the next fit, and the search phases finish by refitting the layout they settled
 * on.
 */
#include "analyses/mim_workbench/design3_mim_search.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "analyses/mim/mim_parameters.h"
#include "analyses/mim_workbench/design3_first_qtl_walk.h"
#include "analyses/mim_workbench/design3_reports.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "results/profile_peak.h"

namespace {

// LOD of an effect test: 0.434 times the difference of the log-likelihoods.
constexpr double kLodFactor = 0.434;
// The position scans stop this far before the right end of their range.
constexpr double kRangeEndMargin = 0.5 + 0.1;
// A scan position this close to a marker is moved off it.
constexpr double kNearMarker = 0.2;
// Added to a position near a marker when an existing QTL is scanned. With a marker at 10.0, a
// position of 10.1 becomes 11.0, and later steps count from there.
constexpr double kPositionStepOffMarker = 0.9;
constexpr double kNewQtlStepOffMarker = 0.5;
// Start value for the running maxima, low enough that the first real fit replaces it. A gain still
// at this value means that nothing was fitted.
constexpr double kVeryLow = -1e308;

// Number of unordered QTL pairs, and so of flags in use in each of aadd and adda: 6 for m = 4, and
// 0 for m = 0 or 1.
int PairCount(int m) { return m * (m - 1) / 2; }

// One phase on the worker: the record and the fits through a QTL layout.
class D3PhaseRun {
 public:
  // Both members are references, so every change to spec_ is at once a change to the record's
  // working layout. The record must outlive the run.
  explicit D3PhaseRun(D3JobRecord& record) : r_(record), spec_(record.d3WorkSpec) {}

  void Run();

 private:
  // To be asked after a fit and before its log-likelihood is used, because a fit cut short by the
  // flag gives no usable value.
  bool Stopped() const { return r_.d3StopFlag.load(); }
  const CSourceData& Data() const { return *r_.source; }
  int Chromosomes() const { return r_.table->markers.chrnum; }
  CMimDesign3Model& Model(int m) const { return r_.Model(m); }

  // A fit of the model of k QTL (d3QtlCount unless given) through a
  // layout (the working one unless given).
  double Fit(int k, const CD3ModelSpec& spec, int full = 0) {
    int iterations = 0;
    const double lnL = FitDesign3Spec(&r_.d3StopFlag, k, r_.table->pointers.data(), spec,
                                      iterations, full);
    // Kept in the record because the log lines written after the fit print the round count from
    // there.
    r_.d3Iterations = iterations;
    return lnL;
  }
  double Fit() { return Fit(r_.d3QtlCount, spec_); }
  // Besides storing the log-likelihood, this brings the model in the table back in line with the
  // working layout after trial fits have changed it.
  void FitAndStore() { r_.d3LastLogLik = Fit(); }

  void NewModel();
  double ScanFirstQtl(D3TextFile& log);
  void Effects();
  void TestEffects(D3TextFile& file, int m);
  void Optimize();
  void ScanAllQtl(int mode);
  double ScanQtlPosition(D3TextFile& log, D3TextFile& graph, int m, int i, int c, double left,
                         double right);
  void AddQtl();
  double ScanNewQtl(D3TextFile& log, int m, int a, int c, double left, double right, double& gain,
                    double& criterion, double base);
  void AddEpistasis();
  void TestQtl();
  void TestEpistasis();
  void Summary();

  D3JobRecord& r_;
  CD3ModelSpec& spec_;
};

// Clears the progress values left by the phase before, then hands over to one method. A phase
// number without a case does nothing more than this reset.
void D3PhaseRun::Run() {
  r_.d3ProgressCount = 0;
  r_.d3TestLine = 0;
  switch (r_.d3Phase) {
    case kD3NewModel:
      return NewModel();
    case kD3Estimate:
      return FitAndStore();
    case kD3Effects:
      return Effects();
    case kD3Optimize:
      return Optimize();
    case kD3AddQtl:
      return AddQtl();
    case kD3AddEpistasis:
      return AddEpistasis();
    case kD3TestQtl:
      return TestQtl();
    case kD3TestEpistasis:
      return TestEpistasis();
    case kD3Summary:
      return Summary();
    default:
      return;
  }
}

// The scan leaves the one-QTL model fitted at the last place it tried, not the best one, so the
// closing FitAndStore is what makes the model match the chosen place.
void D3PhaseRun::NewModel() {
  D3TextFile log(kD3NewModelLogName);
  r_.d3QtlCount = 1;
  const double prebic = ScanFirstQtl(log);
  if (Stopped()) return;
  log.Write("\nprebic = %f\n", prebic);
  FitAndStore();
}

// Scans QTL 0 of a one-QTL model over every marker interval
// (design3_first_qtl_walk.h) and leaves it at the place of the greatest LR
// against the null model. Returns the criterion of that fit; a stopped scan
// leaves QTL 0 where it was.
double D3PhaseRun::ScanFirstQtl(D3TextFile& log) {
  D3TextFile graph(kD3GraphFileName);
  WriteD3GraphHead(graph, Data());
  // D3Criterion takes the parameter count from the model of d3QtlCount QTL, so the count must be 1
  // before the scan computes a criterion.
  r_.d3QtlCount = 1;
  const int oldChromosome = spec_.chromosome[0];
  const double oldPosition = spec_.position[0];
  spec_.chromosome[0] = 0;
  spec_.position[0] = 0.5;
  // The model without QTL does not change along the scan, so one fit serves as the reference of
  // every likelihood ratio. If this fit is stopped, the walk sees the flag and tries no place.
  const double lnL0 = Fit(0, spec_);
  double bestLr = kVeryLow;
  int bestChromosome = 0;
  double bestPosition = 0.5;
  double result = 0.0;
  // Refers to the model in the table, so the effects read in the callbacks are those of the fit
  // just made.
  const CMimDesign3Model& model = Model(1);
  auto fit = [&] { return Fit(1, spec_); };
  auto beginChromosome = [&](int c) {
    WriteD3ChromosomeHead(log, c);
    r_.d3ScanChromosome = c;
  };
  auto fitted = [&](int c, double x, double lnL1) {
    const double lr = 2.0 * (lnL1 - lnL0);
    WriteD3GraphRow(graph, Data(), c, x, lr, model.additive[0], model.dominance[0]);
    WriteD3QtlList(log, spec_, 1);
    WriteD3FitLine(log, lr, r_.d3Iterations, model);
    // A strict comparison, so of several places with the same ratio the first one scanned is kept.
    if (lr > bestLr) {
      bestLr = lr;
      bestChromosome = c;
      bestPosition = x;
      result = D3Criterion(r_, lnL1);
      log.Write("maxlr = %10.4f    maxlkval = %10.4f   maxbic = %10.4f   maxpos = %5.1f  a1 = %f\n",
                lr, lnL1, result, x, model.beta.empty() ? 0.0 : model.beta[0]);
    }
  };
  WalkD3FirstQtl(r_, spec_, fit, beginChromosome, fitted);
  // The walk has been writing its trial places into slot 0, so the old place must be put back by
  // hand. The graph's data block is closed only after a complete scan.
  if (Stopped()) {
    spec_.chromosome[0] = oldChromosome;
    spec_.position[0] = oldPosition;
    return 0.0;
  }
  graph.Write("-e\n");
  spec_.chromosome[0] = bestChromosome;
  spec_.position[0] = bestPosition;
  return result;
}

void D3PhaseRun::Effects() {
  const int m = r_.d3QtlCount;
  int additive = 0;
  for (int i = 0; i < m; ++i) additive += spec_.additive[i] == 1 ? 1 : 0;
  int epistatic = 0;
  for (int k = 0; k < PairCount(m); ++k) {
    epistatic += (spec_.aadd[k] == 1 ? 1 : 0) + (spec_.adda[k] == 1 ? 1 : 0);
  }
  // Each QTL gives three tests: both main effects together, the additive one alone and the
  // dominance one alone. Each active pair flag gives one. Two QTL with one active pair flag make 3
  // * 2 + 1 = 7.
  r_.d3TestCount = 3 * additive + epistatic;
  // The report is the phase's result: without it the phase fails.
  D3TextFile file(kD3EffectFileName);
  if (!file.IsOpen())
    throw FileError(kD3EffectFileName, CannotCreateFileMessage(kD3EffectFileName));
  file.Write("Num  QTL1    QTL2    LOD     Type\n");
  TestEffects(file, m);
  // The last test left the model fitted without one effect; this refit brings the full model back.
  if (!Stopped()) FitAndStore();
}

// Each effect group of the model of m QTL left out in turn, with its LOD
// against the full model.
void D3PhaseRun::TestEffects(D3TextFile& file, int m) {
  r_.d3TestLine = 0;
  // The full model is the reference of every LOD below. A drop of 6.9 in the log-likelihood gives
  // 0.434 * 6.9, a LOD of about 3.
  const double lnL = r_.d3BaseLogLik = Fit(m, spec_);
  if (Stopped()) return;
  // Clears the flags, fits, sets them back; false once stopped.
  auto test = [&](std::initializer_list<int*> flags, double& lod) {
    ++r_.d3TestLine;
    for (int* flag : flags) *flag = 0;
    r_.d3LastLogLik = Fit(m, spec_);
    // Writes 1 and not a remembered value, so the flags handed in must be 1 before the test. They
    // are set back before the stop check, so a stop does not leave an effect out.
    for (int* flag : flags) *flag = 1;
    lod = kLodFactor * (lnL - r_.d3LastLogLik);
    return !Stopped();
  };
  double lod = 0.0;
  for (int i = 0; i < m; ++i) {
    if (!test({&spec_.additive[i], &spec_.dominance[i]}, lod)) return;
    file.Write("%2d     %d      X%10.3f Main effects\n", r_.d3TestLine.load(), i + 1, lod);
  }
  for (int kind = 0; kind < 2; ++kind) {
    int* flags = kind == 0 ? spec_.aadd : spec_.adda;
    for (int k = 0; k < PairCount(m); ++k) {
      if (flags[k] != 1) continue;
      if (!test({&flags[k]}, lod)) return;
      int a = 0;
      int b = 0;
      // The pair's index is counted from 1 behind the m main effects: with m = 3, pair k = 0 is
      // passed as 4.
      ParamIndexToQtlPair(m + k + 1, m, &a, &b);
      file.Write(kind == 0 ? "%2d     %d      %d%10.3f AA + DD\n" : "%2d     %d      %d%10.3f AD + DA\n",
                 r_.d3TestLine.load(), a, b, lod);
    }
  }
  file.Write("\n%s\n", std::string(66, '-').c_str());
  for (int kind = 0; kind < 2; ++kind) {
    for (int i = 0; i < m; ++i) {
      int* flag = kind == 0 ? &spec_.additive[i] : &spec_.dominance[i];
      if (!test({flag}, lod)) return;
      file.Write(kind == 0 ? "%2d     %d      X%10.3f Additive effects\n"
                           : "%2d     %d      X%10.3f Dominant effects\n",
                 r_.d3TestLine.load(), i + 1, lod);
    }
  }
}

// A single QTL has no neighbours to bound it, so it is searched for over the whole genome; with
// more QTL each one stays on its chromosome and moves within its own range.
void D3PhaseRun::Optimize() {
  if (r_.d3QtlCount == 1) {
    D3TextFile log(kD3PositionLogName);
    ScanFirstQtl(log);
  } else {
    ScanAllQtl(1);
  }
  if (!Stopped()) FitAndStore();
}

// Mode 1 moves each QTL in turn to its best place between its neighbours;
// mode 2 only writes each QTL's profile to the graph file. A stop leaves
// every QTL not yet moved where it was.
void D3PhaseRun::ScanAllQtl(int mode) {
  D3TextFile log(kD3PositionLogName);
  D3TextFile graph(kD3GraphFileName);
  WriteD3GraphHead(graph, Data());
  const int m = r_.d3QtlCount;
  // The saved layout is what each QTL's scan is undone to, so it must be filled before the first
  // scan moves anything.
  SaveD3Spec(r_, m);
  for (int i = 0; i < m; ++i) {
    WriteD3GraphQtlSeparator(graph, i);
    double left = 0.0;
    double right = 0.0;
    double next = 0.0;
    D3QtlMoveRange(left, right, next, m, i, Data(), spec_);
    r_.d3ProgressCount = i;
    // Here the progress value holds the index of the QTL being scanned, not a chromosome.
    r_.d3ScanChromosome = i;
    if (left < 0.0) left = 0.0;
    const double best = ScanQtlPosition(log, graph, m, i, spec_.chromosome[i], left, right);
    if (Stopped()) {
      RestoreD3Spec(r_, m);
      break;
    }
    // The scan leaves the QTL at the last place tried. Mode 1 saves the best place first, so the
    // restore below keeps it and the next QTL's range is found from the moved neighbour; in mode 2
    // the restore takes the QTL back to its old place.
    if (mode == 1) {
      spec_.position[i] = best;
      SaveD3Spec(r_, m);
    }
    RestoreD3Spec(r_, m);
  }
  graph.Write("-e\n");
}

// Scans QTL i over the range and returns the place with the greatest likelihood ratio, or the left
// end if the range is too short for a single fit. It leaves spec_.position[i] at the last place
// tried, so the caller must set or restore it.
double D3PhaseRun::ScanQtlPosition(D3TextFile& log, D3TextFile& graph, int m, int i, int c,
                                double left, double right) {
  spec_.chromosome[i] = c;
  WriteD3GapHead(log, c, left, right);
  // The reference is the same model with the main effects of QTL i held out. Both flags must be
  // back at 1 before the scan, or each place would be fitted without the effects under test.
  spec_.additive[i] = spec_.dominance[i] = 0;
  const double lnLr = Fit(m, spec_);
  spec_.additive[i] = spec_.dominance[i] = 1;
  // With left = 10, right = 20 and a walk speed of 2, the end is 19.4 and, away from markers, the
  // places tried are 10, 12, 14, 16 and 18.
  const double end = right - kRangeEndMargin;
  double bestLr = kVeryLow;
  double best = left;
  const CMimDesign3Model& model = Model(m);
  if (Stopped() || !(left < end)) return best;
  double x = left;
  do {
    if (MarkerWithinWindow(c, x, kNearMarker, Data()) == 1) x += kPositionStepOffMarker;
    r_.d3ScanPosition = x;
    spec_.position[i] = x;
    const double lnL = Fit(m, spec_);
    if (Stopped()) return best;
    const double lr = 2.0 * (lnL - lnLr);
    WriteD3GraphRow(graph, Data(), c, x, lr, model.additive[i], model.dominance[i]);
    WriteD3QtlList(log, spec_, m);
    WriteD3FitLine(log, lr, r_.d3Iterations, model);
    if (lr > bestLr) {
      bestLr = lr;
      best = x;
      log.Write("maxlr = %10.4f    maxlkval = %10.4f    maxpos = %5.1f  a1 = %f\n", lr, lnL, x,
                model.beta.empty() ? 0.0 : model.beta[0]);
    }
    x += r_.d3WalkSpeed;
  } while (x < end);
  return best;
}

// Tries one more QTL in every gap of every chromosome and keeps the best place if its gain reaches
// the threshold. The new QTL uses slot m, behind the existing ones, until the layout is sorted.
void D3PhaseRun::AddQtl() {
  const int m = r_.d3QtlCount;
  // At the largest model there is none to hold another QTL, so the phase ends without a fit.
  if (m + 1 > kD3MaxQtl) return;
  D3TextFile log(FormatText(kD3NewQtlLogFormat, m + 1));
  r_.d3ScanChromosome = -1;
  // Must be computed while d3QtlCount is still m, so that the penalty counts the parameters of the
  // smaller model. From the increase of the count on, D3Criterion reads the model of m + 1 QTL.
  const double base = D3Criterion(r_, Fit());
  if (Stopped()) return;
  SaveD3Spec(r_, m);
  int a = m;
  r_.d3QtlCount = m + 1;
  double bestGain = kVeryLow;
  int bestChromosome = 0;
  double bestPosition = 0.0;
  for (int c = 0; c < Chromosomes(); ++c) {
    spec_.chromosome[a] = c;
    // Starting the new QTL at 0 makes the range search begin at the first gap of the chromosome.
    spec_.position[a] = 0.0;
    r_.d3ScanChromosome = c;
    double left = 0.0;
    double right = 0.0;
    double next = 0.0;
    int more = D3QtlMoveRange(left, right, next, m + 1, a, Data(), spec_);
    while (true) {
      double gain = kVeryLow;
      double criterion = 0.0;
      const double position = ScanNewQtl(log, m + 1, a, c, left, right, gain, criterion, base);
      if (Stopped()) return;
      // A gap too short to scan returns the start value as its gain, which is never greater than
      // bestGain, so it cannot be chosen.
      if (gain > bestGain) {
        bestGain = gain;
        bestChromosome = c;
        bestPosition = position;
        log.Write("\n*** maxlr = %f  newbic = %f  maxch = %d  maxpos = %f***\n", gain, criterion,
                  c, position);
      }
      // The next gap begins behind the QTL that closed this one.
      if (more != 1 || next <= spec_.position[a]) break;
      spec_.position[a] = next;
      more = D3QtlMoveRange(left, right, next, m + 1, a, Data(), spec_);
    }
  }
  spec_.chromosome[a] = bestChromosome;
  spec_.position[a] = bestPosition;
  SortD3QtlModel(m + 1, spec_, a);
  // A gain equal to the threshold is enough. With a threshold of 13.8 a gain of 10 is dropped and
  // one of 15 kept. The saved layout still holds the m QTL as they were before the scan and the
  // sort, so restoring it undoes both.
  if (bestGain - D3GainThreshold(r_) < 0.0) {
    r_.d3QtlCount = m;
    RestoreD3Spec(r_, m);
  }
  FitAndStore();
}

// Scans one gap and returns the place with the greatest fall of the criterion below base, with
// that fall in gain and the new criterion in criterion. A stopped scan returns 0.0, which the
// caller must not use.
double D3PhaseRun::ScanNewQtl(D3TextFile& log, int m, int a, int c, double left, double right,
                           double& gain, double& criterion, double base) {
  gain = kVeryLow;
  spec_.chromosome[a] = c;
  WriteD3GapHead(log, c, left, right);
  const double end = right - kRangeEndMargin;
  double best = left;
  if (!(left < end)) return best;
  const CMimDesign3Model& model = Model(m);
  double x = left;
  do {
    r_.d3ScanPosition = x;
    if (MarkerWithinWindow(c, x, kNearMarker, Data()) == 1) x += kNewQtlStepOffMarker;
    // The step off a marker can carry the position past the end of the range, so it is tested
    // again before the fit.
    if (x > end) break;
    spec_.position[a] = x;
    const double lnL = Fit(m, spec_);
    if (Stopped()) return 0.0;
    const double crit = D3Criterion(r_, lnL);
    WriteD3QtlList(log, spec_, m);
    log.Write("\n (%d,%f) %10.4f (%10.4f-%10.4f) %d (%6.3f) - (%f  %f)\n", model.paramnum,
              r_.d3Penalty, base - crit, base, crit, r_.d3Iterations, model.fittime, model.s1,
              model.s2);
    if (base - crit > gain) {
      gain = base - crit;
      criterion = crit;
      best = x;
      log.Write("bicdiff = %10.4f    bic0 = %10.4f    maxlkval1 = %10.4f    maxpos = %5.1f  a1 = %f\n",
                gain, base, lnL, x, model.beta.empty() ? 0.0 : model.beta[0]);
    }
    x += r_.d3WalkSpeed;
  } while (x < end);
  return best;
}

// Adds, pass by pass, the free epistatic effect whose model gains most, as
// long as one gains.
void D3PhaseRun::AddEpistasis() {
  D3TextFile log(kD3EpistasisLogName);
  const int m = r_.d3QtlCount;
  const int pairs = PairCount(m);
  // Each pass adds at most one effect, so no more are added than there are pairs: at most 3 for
  // three QTL, although these have 6 flags.
  for (int pass = 0; pass < pairs; ++pass) {
    r_.d3ScanChromosome = pass;
    r_.d3ScanPosition = 0.0;
    // The effect added by the pass before is now part of the model, so the reference has to be
    // fitted anew.
    r_.d3BaseLogLik = Fit();
    if (Stopped()) return;
    const double base = r_.d3BaseCriterion = D3Criterion(r_, r_.d3BaseLogLik);
    double best = -1e38;
    int* chosen = nullptr;
    int chosenPair = -1;
    int chosenKind = 0;
    for (int k = 0; k < pairs; ++k) {
      // Progress only: the position counts the pairs tried in this pass, as d3ScanChromosome
      // counts the passes.
      r_.d3ScanPosition = r_.d3ScanPosition + 1.0;
      for (int kind = 0; kind < 2; ++kind) {
        int* flag = kind == 0 ? &spec_.aadd[k] : &spec_.adda[k];
        if (*flag != 0) continue;
        *flag = 1;
        r_.d3LastLogLik = Fit();
        *flag = 0;
        if (Stopped()) return;
        const double crit = r_.d3TestCriterion = D3Criterion(r_, r_.d3LastLogLik);
        const double gain = base - crit;
        log.Write(kind == 0 ? "%d (gamma-lr) = %10.4f -- %f %f %f %f\n"
                            : "%d (delta-lr) = %10.4f -- %f %f %f %f\n",
                  k, gain, base, crit, r_.d3BaseLogLik, r_.d3LastLogLik);
        // Only a real fall of the criterion counts. With base 210, trials at 207 and 205 gain 3
        // and 5, and the second is chosen; if all trials reach 210 or more, the search ends.
        if (gain > 0.0 && gain > best) {
          best = gain;
          chosen = flag;
          chosenPair = k;
          chosenKind = kind;
          log.Write(kind == 0 ? "\ng-maxlr = %f\n" : "\nd-maxlr = %f\n", gain);
        }
      }
    }
    if (chosen == nullptr) break;
    *chosen = 1;
    log.Write(chosenKind == 0 ? "\n***gamma (%d) \n" : "\n***delta (%d) \n", chosenPair);
  }
  if (!Stopped()) FitAndStore();
}

// Removes the first QTL (with its epistatic effects) whose removal does not
// raise the criterion by the threshold; at most one per phase.
void D3PhaseRun::TestQtl() {
  r_.d3ScanChromosome = -1;
  r_.d3BaseLogLik = Fit();
  if (Stopped()) return;
  const double base = r_.d3BaseCriterion = D3Criterion(r_, r_.d3BaseLogLik);
  const int m = r_.d3QtlCount;
  CD3ModelSpec& saved = r_.d3SavedSpec;
  for (int i = 0; i < m; ++i) {
    // Copied afresh for each QTL, since the trial before zeroed flags in the saved layout. The
    // trials run on that copy, so the working layout stays whole until a QTL is really removed.
    SaveD3Spec(r_, m);
    r_.d3ScanChromosome = i;
    r_.d3ScanPosition = 0.0;
    saved.additive[i] = saved.dominance[i] = 0;
    for (int k = 0; k < PairCount(m); ++k) {
      int a = 0;
      int b = 0;
      PairNumberToQtls(k, m, a, b);
      // An epistatic effect cannot stay without one of its two QTL, so every pair that holds QTL i
      // is left out with it.
      if (a == i || b == i) saved.aadd[k] = saved.adda[k] = 0;
    }
    r_.d3LastLogLik = Fit(m, saved);
    if (Stopped()) return;
    const double crit = r_.d3TestCriterion = D3Criterion(r_, r_.d3LastLogLik);
    // With base 200 and threshold 0, a trial at 205 keeps the QTL and one at 199 removes it. With
    // a threshold of 13.8 the rise of 5 is too small, and the QTL goes.
    if (crit - base - D3GainThreshold(r_) >= 0.0) continue;
    RemoveD3Qtl(r_, i);
    Fit();
    break;
  }
  if (!Stopped()) FitAndStore();
}

// Removes epistatic effects in pair order until one whose removal lowers
// the criterion, which stays out.
void D3PhaseRun::TestEpistasis() {
  r_.d3ScanChromosome = -1;
  r_.d3ScanPosition = 0.0;
  r_.d3BaseLogLik = Fit();
  if (Stopped()) return;
  const double base = r_.d3BaseCriterion = D3Criterion(r_, r_.d3BaseLogLik);
  const int m = r_.d3QtlCount;
  const CMimDesign3Model& model = Model(m);
  // Takes over the pair flags held by the model just fitted, so that the loop tests the effects
  // that were in the reference fit.
  for (int k = 0; k < PairCount(m); ++k) {
    spec_.aadd[k] = model.aaddflag[k];
    spec_.adda[k] = model.addaflag[k];
  }
  bool done = false;
  for (int k = 0; k < PairCount(m) && !done; ++k) {
    r_.d3ScanChromosome = k;
    for (int kind = 0; kind < 2 && !done; ++kind) {
      r_.d3ScanPosition = kind + 1.0;
      int* flag = kind == 0 ? &spec_.aadd[k] : &spec_.adda[k];
      if (*flag != 1) continue;
      *flag = 0;
      r_.d3LastLogLik = Fit();
      if (Stopped()) return;
      const double crit = r_.d3TestCriterion = D3Criterion(r_, r_.d3LastLogLik);
      // With base 210, a trial at 207 leaves the effect out and ends both loops; one at 210 or 213
      // puts it back and goes on to the next.
      if (crit < base) {
        done = true;
      } else {
        *flag = 1;
      }
    }
  }
  FitAndStore();
}

void D3PhaseRun::Summary() {
  r_.d3SummaryKind = 11;
  const int m = r_.d3QtlCount;
  r_.d3LastLogLik = Fit(m, spec_, 1);
  if (Stopped()) {
    r_.d3SummaryKind = 0;
    return;
  }
  // Must come before the profile scan, which refits this same model with its QTL moved and would
  // replace the values reported here.
  WriteD3SummaryReport(kD3SummaryFileName, Model(m), m, r_.d3Generation, Data());
  r_.d3SummaryKind = 0;
  if (r_.d3ProduceGraph == 1) ScanAllQtl(2);
}

// Copies the model part of the first m QTL between two layouts.
void CopyD3Spec(const CD3ModelSpec& from, CD3ModelSpec& to, int m) {
  // Slots from m on keep what they held in the target layout.
  for (int q = 0; q < m; ++q) {
    to.chromosome[q] = from.chromosome[q];
    to.position[q] = from.position[q];
    to.additive[q] = from.additive[q];
    to.dominance[q] = from.dominance[q];
  }
  for (int k = 0; k < PairCount(m); ++k) {
    to.aadd[k] = from.aadd[k];
    to.adda[k] = from.adda[k];
  }
}

}  // namespace

void RunD3Phase(D3JobRecord& record) {
  // Without a data set or a model table there is nothing to fit, and the call returns without
  // touching the record.
  if (record.source == nullptr || record.table == nullptr) return;
  D3PhaseRun(record).Run();
}

double D3Criterion(const D3JobRecord& record, double logLikelihood) {
  // Valid only straight after a fit of the model of d3QtlCount QTL, whose paramnum it reads. With
  // ln L = -100, 4 parameters and a penalty of 5 it gives 200 + 20 = 220.
  return -2.0 * logLikelihood + record.Model(record.d3QtlCount).paramnum * record.d3Penalty;
}

double D3GainThreshold(const D3JobRecord& record) {
  // Criteria 7 to 11 become indices 0 to 4; others fall outside and give 0. A stored LOD of 3
  // becomes a threshold of about 13.8.
  const int index = static_cast<int>(record.mimCriterion) - 7;
  if (index < 0 || index >= static_cast<int>(record.d3Thresholds.size())) return 0.0;
  // The file of a permutation test holds LOD values; a gain is on the scale
  // of the likelihood ratio.
  return record.d3Thresholds[index] * kLrPerLod;
}

// There is one saved layout, so each save replaces the last. TestQtl also uses it for its trial
// fits.
void SaveD3Spec(D3JobRecord& record, int m) { CopyD3Spec(record.d3WorkSpec, record.d3SavedSpec, m); }

void RestoreD3Spec(D3JobRecord& record, int m) {
  CopyD3Spec(record.d3SavedSpec, record.d3WorkSpec, m);
}

void RemoveD3Qtl(D3JobRecord& record, int i) {
  CD3ModelSpec& spec = record.d3WorkSpec;
  const int m = record.d3QtlCount;
  if (i < 0 || i >= m) return;
  // The flags are gathered in separate arrays, so no flag is overwritten before it has been read,
  // whatever the order of the pairs.
  int aadd[kD3FlagCapacity] = {};
  int adda[kD3FlagCapacity] = {};
  for (int k = 0; k < PairCount(m); ++k) {
    int a = 0;
    int b = 0;
    PairNumberToQtls(k, m, a, b);
    if (a == i || b == i) continue;
    // A QTL behind i drops by one. With m = 4 and i = 1, the pair of QTL 2 and 3 becomes the pair
    // of 1 and 2 among three.
    const int moved = QtlsToPairNumber(a > i ? a - 1 : a, b > i ? b - 1 : b, m - 1);
    aadd[moved] = spec.aadd[k];
    adda[moved] = spec.adda[k];
  }
  for (int q = i; q + 1 < m; ++q) {
    spec.chromosome[q] = spec.chromosome[q + 1];
    spec.position[q] = spec.position[q + 1];
  }
  // Runs over the old number of pairs to clear the flags that fall free: from 4 to 3 QTL the pairs
  // shrink from 6 to 3, and flags 3 to 5 become 0.
  for (int k = 0; k < PairCount(m); ++k) {
    spec.aadd[k] = k < PairCount(m - 1) ? aadd[k] : 0;
    spec.adda[k] = k < PairCount(m - 1) ? adda[k] : 0;
  }
  // Later fits now use the model of m - 1 QTL, which the caller has to fit before reading anything
  // from it.
  record.d3QtlCount = m - 1;
}
