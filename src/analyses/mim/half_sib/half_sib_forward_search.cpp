// The half-sib MIM searches that add QTL: the forward selection of a new
// model and the addition of one QTL to the current one.

#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "analyses/mim/half_sib/half_sib_mim.h"
#include "analyses/mim/qtl_map_position.h"
#include "dataset/source_data.h"

namespace {

// The first candidate lies this far past a chromosome's first marker.
constexpr double kScanOffset = 0.1;
constexpr double kSmallestStep = 0.5;
constexpr double kDefaultStep = 1.0;
// A fitted model handed back: its log-likelihood and the additive effects of
// its QTL on the trait.
struct FittedModel {
  double logLikelihood = 0.0;
  std::vector<double> additive;
};

FittedModel Fitted(const CMtMimModelBase& model, int count) {
  FittedModel fitted;
  fitted.logLikelihood = model.logLkVal;
  const CMtMimPopulation& pop = model.Pop(0);
  for (int q = 0; q < count && q < pop.included; ++q) fitted.additive.push_back(pop.effect[0][q]);
  return fitted;
}

// The searches' models write their dump sections here (none of the
// operations used writes one).
constexpr char kSearchReportFile[] = "rlt.txt";

// Scans QTL q (the model's last) over every chromosome with QTL 0 .. q-1 in
// place, measuring each candidate by 2 (L - baseline). Leaves QTL q at the
// best candidate (chromosome 0 at its first marker when none gains) and
// returns the best LR (0 when none) with the best candidate's fit.
double ScanLastQtl(CMtMimModelBase& model, MtMimQtlList& list, double baseline,
                   const CSourceData& source, double step, HalfSibSearchProgress* progress,
                   FittedModel& best) {
  const int q = list.count - 1;
  double bestLr = 0.0;
  int bestChromosome = 0;
  // A position on the map whatever chromosome 1's first marker.
  double bestPosition = ChromosomeStart(source, 0);
  for (int c = 0; c < source.m_chromosomeCount; ++c) {
    const int markers = source.m_markerCounts[c];
    if (markers < 1) continue;
    if (progress != nullptr) progress->chromosome = c + 1;
    list.chrom[q] = c;
    const double last = source.m_markers[c][markers - 1].m_position;
    for (double p = source.m_markers[c][0].m_position + kScanOffset; p < last;) {
      if (progress != nullptr) progress->position = static_cast<int>(p);
      const double position = std::floor(2.0 * p + 0.5) / 2.0;  // the half-cM grid
      list.pos[q] = position;
      model.SetQtlPositions(0, list.chrom.data(), list.pos.data());
      const double logL = model.Fit(0, "");
      const double lr = 2.0 * (logL - baseline);
      if (lr > bestLr) {
        bestLr = lr;
        bestChromosome = c;
        bestPosition = position;
        best = Fitted(model, list.count);
      }
      p = position + step;
    }
  }
  list.chrom[q] = bestChromosome;
  list.pos[q] = bestPosition;
  return bestLr;
}

double CriterionValue(double logLikelihood, int count, double threshold) {
  return -2.0 * logLikelihood + count * threshold;
}

}  // namespace

bool BuildHalfSibTraitBlock(const CSourceData& source, int trait, CMtMimData& data) {
  return BuildMtMimData(source, data, CMtMimSelection{1, {0}, {1}, {{trait}}}) == 0;
}

std::unique_ptr<CMtMimModelBase> MakeHalfSibModel(const CMtMimData& data, int count,
                                                  const std::string& reportFile) {
  const int counts[] = {count};
  std::unique_ptr<CMtMimModelBase> model;
  if (count < kHalfSibFirstSparseCount) {
    model = std::make_unique<CMtMimModel>(counts, &data, reportFile);
  } else {
    model = std::make_unique<CMtMimSparseModel>(counts, &data, reportFile);
  }
  model->SetAllMainEffects(1);
  model->SetAllEpistasis(0);
  return model;
}

void ForwardSelectModel(double threshold, int trait, const CSourceData& source, double step,
                        HalfSibSearchProgress* progress) {
  CMtMimData data;
  if (!BuildHalfSibTraitBlock(source, trait, data)) return;
  if (step < kSmallestStep) step = kDefaultStep;
  // Each step is measured against the model of the steps before it, the
  // first against the trait without QTL.
  std::unique_ptr<CMtMimModelBase> none = MakeHalfSibModel(data, 0, kSearchReportFile);
  none->Fit(0, "");
  FittedModel accepted = Fitted(*none, 0);
  // A trait the model cannot fit leaves "NewModel.txt" as it was.
  if (!std::isfinite(accepted.logLikelihood)) return;
  MtMimQtlList list;
  int count = 0;
  for (int i = 0; i < kHalfSibMaxSelectedQtl; ++i) {
    std::unique_ptr<CMtMimModelBase> model = MakeHalfSibModel(data, i + 1, kSearchReportFile);
    list.count = i + 1;
    FittedModel best;
    const double lr =
        ScanLastQtl(*model, list, accepted.logLikelihood, source, step, progress, best);
    if (!(lr > 0.0) || lr < threshold) break;
    accepted = best;
    count = i + 1;
  }
  WriteNewModelFile(trait, source, accepted.logLikelihood, count, list.chrom.data(),
                    list.pos.data(), accepted.additive,
                    CriterionValue(accepted.logLikelihood, count, threshold), std::time(nullptr));
}

void ForwardAddQtl(double threshold, int trait, const CSourceData& source, double step, int count,
                   int* chromosomes, double* positions, HalfSibSearchProgress* progress) {
  if (count < 0 || count >= kMtMimMaxQtl) return;
  CMtMimData data;
  if (!BuildHalfSibTraitBlock(source, trait, data)) return;
  if (step < kSmallestStep) step = kDefaultStep;
  MtMimQtlList list;
  list.count = count;
  for (int q = 0; q < count; ++q) {
    list.chrom[q] = chromosomes[q];
    list.pos[q] = positions[q];
  }
  std::unique_ptr<CMtMimModelBase> current = MakeHalfSibModel(data, count, kSearchReportFile);
  current->SetQtlPositions(0, list.chrom.data(), list.pos.data());
  current->Fit(0, "");
  const FittedModel without = Fitted(*current, count);
  if (!std::isfinite(without.logLikelihood)) return;
  std::unique_ptr<CMtMimModelBase> larger = MakeHalfSibModel(data, count + 1, kSearchReportFile);
  list.count = count + 1;
  FittedModel with;
  const double lr = ScanLastQtl(*larger, list, without.logLikelihood, source, step, progress, with);
  chromosomes[count] = list.chrom[count];
  positions[count] = list.pos[count];
  const bool taken = lr > 0.0 && lr >= threshold;
  const FittedModel& handed = taken ? with : without;
  const int handedCount = taken ? count + 1 : count;
  WriteNewModelFile(trait, source, handed.logLikelihood, handedCount, list.chrom.data(),
                    list.pos.data(), handed.additive,
                    CriterionValue(handed.logLikelihood, handedCount, threshold),
                    std::time(nullptr));
}
