#pragma once
// The effect tests of the MIM worker on the model that the window wrote to
// "mimrlt.eqt", and the refit of the estimate job:
//
//   WriteEffectLrReport   "qtltestall.txt" with one likelihood ratio per
//       effect, each from the MIM library's effect test (RunMulscan mode 2,
//       "k i j "): a line per main effect, and per pair of the window's
//       model a line for each type whose LR word is not within 0.00001 of 0.
//   WriteEffectTestReport "qtltestall.txt" with effect estimate, LR, score
//       statistic and empirical p-value (1000 resamples) of every effect,
//       fitted and tested in process (TestModelEffects), and the
//       genotype-prediction reports "GenotypePredic-Detail.txt" and
//       "GenotypePredic-Summary.txt". On F2-type data every epistatic effect
//       of the model is written with its own estimate and test.
//   CollectModelEffects   the in-process fit of the model, its effects
//       listed for the rewriting of "NewModel.txt".
//
// The jobs use the detailed report for crosses whose name begins with "SF"
// or "B" (exact case), the LR report otherwise (UsesDetailedEffectReport).
// F2-type data are those of mimEffectsDominance 1: three-genotype models
// with dominance effects. Models of up to 20 QTL are fitted; a larger one
// is not (the job reports it).

#include <string>
#include <vector>

#include "analyses/mim_workbench/mim_job_record.h"

inline constexpr char kEffectReportFileName[] = "qtltestall.txt";
inline constexpr char kGenotypePredictionFileName[] = "GenotypePredic.txt";

bool UsesDetailedEffectReport(const CSourceData& data);

// The effects of the fitted model in the order in which UpdateNewModelFile
// takes them: the main effects (F2-type data: additive and dominance of
// each QTL in turn), then one value per "-i" line of the model text (pair
// order, AA, AD, DA, DD within a pair). On F2-type data each epistatic
// entry also has its QTL numbers (from 1) and type name.
struct MimModelEffects {
  int qtlCount = 0;        // n
  int epistaticCount = 0;  // m
  std::vector<double> values;
  std::vector<int> firstQtl;  // by epistatic entry
  std::vector<int> secondQtl;
  std::vector<std::string> typeNames;
};

// Reads "mimrlt.eqt" (into mimWorkQtlRows and mimWorkPairs) and fits its
// model; with a report name also writes the genotype-prediction reports.
// The empty text, or why it could not.
std::string CollectModelEffects(MimJobRecord& job, MimModelEffects* effects,
                                const std::string& reportName = "");

MimJobOutcome WriteEffectLrReport(MimJobRecord& job, const std::string& command, int mode);
MimJobOutcome WriteEffectTestReport(MimJobRecord& job, const std::string& command, int mode);
