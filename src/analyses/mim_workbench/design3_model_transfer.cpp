/*
 * Carries a model between the window's form and the Design III form. On the way in, the window's
 * QTL and pairs become flags and places in the working layout and start values in the table model
 * of that QTL count. On the way back, the model is picked by d3QtlCount, so the count stored on
 * the way in decides which one is read.
 */
#include "analyses/mim_workbench/design3_model_transfer.h"

#include <algorithm>
#include <vector>

#include "analyses/mim/mim_parameters.h"

bool SetD3SpecFromModel(const MimModel& model, D3JobRecord& record) {
  const int n = model.QtlCount();
  if (n < 1 || n > kD3MaxModelQtl || record.table == nullptr) return false;
  CD3ModelSpec& spec = record.d3WorkSpec;
  std::vector<double> additive(n);
  std::vector<double> dominance(n);
  for (int i = 0; i < n; ++i) {
    spec.additive[i] = spec.dominance[i] = 1;
    spec.chromosome[i] = model.qtl[i].chromosome;
    spec.position[i] = model.qtl[i].position;
    additive[i] = model.qtl[i].additive;
    dominance[i] = model.qtl[i].dominance;
  }
  const int pairs = n * (n - 1) / 2;
  // One QTL has no pairs (1 * 0 / 2 = 0); the spare element still gives SetEffects an array to
  // point at.
  std::vector<double> aaddValues(std::max(pairs, 1), 0.0);
  std::vector<double> addaValues(std::max(pairs, 1), 0.0);
  for (int k = 0; k < pairs; ++k) {
    // Cleared first, so that a pair missing from the window's model does not keep the flags of an
    // earlier job.
    spec.aadd[k] = spec.adda[k] = 0;
    int a = 0;
    int b = 0;
    PairNumberToQtls(k, n, a, b);
    const int found = FindPair(model, a, b);
    if (found < 0) continue;
    const CMimEpistasisRow& pair = model.pairs[found];
    spec.aadd[k] = pair.flagAA == 1 ? 1 : 0;
    // The conditional binds more loosely than ||, so either flag switches the joint effect on.
    spec.adda[k] = pair.flagDA == 1 || pair.flagAD == 1 ? 1 : 0;
    aaddValues[k] = pair.valueAA;
    addaValues[k] = pair.valueAD;
  }
  record.d3QtlCount = n;
  CMimDesign3Model& d3 = record.Model(n);
  d3.SetEpistasis(spec.aadd, spec.adda);
  d3.SetEffects(additive.data(), dominance.data(), aaddValues.data(), addaValues.data());
  return true;
}

double D3ModelCriterion(const CMimDesign3Model& model, int criterionIndex) {
  // Out-of-range indexes take the nearest end: -1 reads penalty 0 and 9 reads penalty 5. A
  // log-likelihood of -100 with a penalty of 12 gives 212.
  const int index = std::clamp(criterionIndex, 0, 5);
  return -2.0 * model.loglik + model.penalty[index];
}

MimModel ReadD3Model(const D3JobRecord& record, int criterionIndex) {
  const int n = record.d3QtlCount;
  const CMimDesign3Model& d3 = record.Model(n);
  MimModel model;
  model.logLikelihood = d3.loglik;
  model.criterion = D3ModelCriterion(d3, criterionIndex);
  for (int i = 0; i < n; ++i) {
    CMimQtlRow row;
    row.chromosome = d3.qtlchrom[i];
    row.position = d3.qtlpos[i];
    row.additive = d3.additive[i];
    row.dominance = d3.dominance[i];
    model.qtl.push_back(row);
  }
  for (int k = 0; k < n * (n - 1) / 2; ++k) {
    const bool aadd = d3.aaddflag[k] == 1;
    const bool adda = d3.addaflag[k] == 1;
    if (!aadd && !adda) continue;
    int a = 0;
    int b = 0;
    PairNumberToQtls(k, n, a, b);
    CMimEpistasisRow pair = NewPair(a, b);
    if (aadd) {
      pair.flagAA = pair.flagDD = 1;
      // Both window values get the whole joint effect, not half each: 0.8 becomes AA 0.8 and DD
      // 0.8.
      pair.valueAA = pair.valueDD = d3.aadd[k];
    }
    if (adda) {
      pair.flagAD = pair.flagDA = 1;
      pair.valueAD = pair.valueDA = d3.adda[k];
    }
    model.pairs.push_back(pair);
  }
  return model;
}
