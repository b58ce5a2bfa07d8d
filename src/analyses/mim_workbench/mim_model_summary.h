#pragma once
// The summary report of a MIM model, made at the end of the MIM window's
// Summary job from the texts its library runs and the worker leave behind:
// the library's report of the model ("mimrltM.txt", behind the heading
// line SummaryHeading), the effect tests ("qtltestall.txt") and the
// genotype-prediction summary ("GenotypePredic-Summary.txt").
//
// For crosses whose name begins with "SF" or "B" and models of at most 13
// QTL the report is rebuilt around a fixed description of the model
// (WriteModelSummary); otherwise the library's text stays and its effect
// table gets the LOD of each effect test (ReadTestAllEffects, then
// PatchSummaryLods), LOD = LR x 0.217.

#include <string>

#include "analyses/mim_workbench/mim_model.h"

class CSourceData;

inline constexpr char kGenotypePredictionSummaryFileName[] = "GenotypePredic-Summary.txt";
inline constexpr int kSummaryReportMaxQtl = 13;

// "\nResult of MIM analysis for Model %d of Trait %d \n" (both from 1).
std::string SummaryHeading(int modelIndex, int traitIndex);

// Whether the summary of a model of `qtlCount` QTL is rebuilt by
// WriteModelSummary.
bool UsesModelSummaryReport(const CSourceData& data, int qtlCount);

// The rebuilt report: the model text's first line, the program's banner,
// its seventh line, the model's description, the effect table, the
// variance-covariance and R2 blocks of the model text, a note on the
// genotypic values and the genotype-prediction summary. Lines of the model
// text are its lines that hold anything but blanks.
std::string WriteModelSummary(const std::string& modelText, const std::string& effectTable,
                              const std::string& genotypeSummary);

// Stores the likelihood ratio of every effect test of the table (its lines
// from the third on, up to an empty line: number, QTL 1, QTL 2 or "X", LR,
// type) with the model's QTL and pairs (CMimQtlRow::statistics,
// CMimEpistasisRow::statistics).
void ReadTestAllEffects(const std::string& effectTable, MimModel& model);

// Writes the LOD of every effect stored with the model into the effect
// table of the library's text: in the QTL rows after the table's heading
// and rule the sixth word ("%6.2f"; with dominance `f2` the row after each
// additive row holds the dominance LOD), in the pair rows up to the closing
// rule the fourth word ("%7.3f") when the model has the pair.
void PatchSummaryLods(std::string& modelText, const MimModel& model, bool f2);

// The effect section of the MIM graph file from the detailed effect table
// ("qtltestall.txt", from its third line to its closing rule): "-startme",
// a line "QTL chromosome position LR effect type" (0-based numbers) per
// main effect (with `f2` also the dominance line of each QTL; its combined
// test is left out), "-endm" before the first epistatic effect, a line
// "-1 QTL1 QTL2 LR effect type" per epistatic effect, and "-ende".
std::string GraphEffectSection(const std::string& effectTable, bool f2);
