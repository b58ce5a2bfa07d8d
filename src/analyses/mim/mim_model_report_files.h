#pragma once
// Fit a search model and write its breeding-value reports: the detail
// report "<stem>-Detail.txt" and the summary "<stem>-Summary.txt", the stem
// being the report name without its last four characters (its extension
// with the point): "GenotypePredic.txt" gives "GenotypePredic-Detail.txt"
// and "GenotypePredic-Summary.txt".

#include <string>
#include <vector>

#include "analyses/mim/mim_search_model.h"

// Fits model k = the search model's QTL count (two-genotype: all flagged
// effects, reset start values, 30 EM iterations before scoring steps;
// three-genotype: all flagged effects) on the record and returns its effect
// values in the active order; with a non-empty report name it also writes
// the report files.
std::vector<double> FitAndReportModel(const std::string& reportName, const MimSearchModel& search,
                                      CMimData& data, MimTwoGenotypeModels& models);
std::vector<double> FitAndReportModel3G(const std::string& reportName, const MimSearchModel& search,
                                        CMimData& data, MimThreeGenotypeModels& models);

// Writes the report files of a fitted model; a file that cannot be created
// is skipped together with the report. False when nothing was written.
bool WriteModelReportFiles(MimNormalMixture& model, const std::string& reportName);
