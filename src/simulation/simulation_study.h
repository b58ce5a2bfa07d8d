#pragma once
// A simulation study from its settings to its files, as File > Simulation
// makes it once its dialogs have ended: the default name of a study, the
// checks of the entries of one trait, the draws of the map and of every
// trait's QTL and effects (in that order, all from the study's seed), a study
// read from a ".qsi" file, and the study's files.

#include <memory>
#include <string>
#include <vector>

#include "dataset/source_data.h"
#include "simulation/simulation_params.h"

// The data-set name a run offers first: "NSimu-%.2d" with the run's number.
std::string DefaultStudyName(int run);

// The name before its first "." (the whole name when it has none).
std::string NameBeforeFirstDot(const std::string& name);

// Why a trait's entries (QTL count, heritability, effect settings) cannot
// make a study, or the empty text: the heritability must lie strictly
// between 0 and 1, the QTL count within the record's capacity, and the QTL
// must get a main effect that is not always 0 (an effect drawn from a gamma
// distribution needs a positive parameter), else the trait would have no
// genetic variance.
std::string TraitEntryProblem(const CSimulationParams& params, const CSimEffectSettings& settings,
                              int trait);

// The working data set of the study, prepared for its map and replicates
// (FillSimulatedDataSet).
std::unique_ptr<CSourceData> MakeWorkingDataSet(const CSimulationParams& params);

// Where the study's marker positions come from: generated from each
// chromosome's spacing and variation, or read from a marker-position file
// into m_markerpos (absolute positions, or distances between neighbours).
struct StudyMarkerSource {
  bool fromFile = false;
  bool absolute = true;
};

// Draws the study on a new working data set and returns it: the draws start
// afresh from the study's seed (StartSimulationDraws), then the markers
// (generated chromosome by chromosome, or set from the file's numbers),
// then trait by trait its QTL, their genotype covariance matrix and their
// effects, scaled to the trait's variance ratios and heritability. The study
// must have passed CheckSimulationStudy and ApplyVarianceSettings.
std::unique_ptr<CSourceData> DrawStudy(CSimulationParams& params,
                                       const std::vector<CSimEffectSettings>& settings,
                                       const StudyMarkerSource& markers);

// A study read from a ".qsi" file, ready for its replicates: each trait's QTL
// genotype covariance matrix, and its heritability Vg / (Vg + 1) rounded to
// two decimals, since the file's effects are on the scale of a unit residual
// variance; the draws start afresh from the file's seed; a new working data
// set with the file's map. Nothing is drawn but the replicates. Returns the
// data set, or nullptr with the reason in `problem` (a trait without genetic
// variance, a heritability that rounds to 0 or 1, counts the record cannot
// hold).
std::unique_ptr<CSourceData> PrepareQsiStudy(CSimulationParams& params, std::string& problem);

// The names of a study's files: the QTL information file "<qtl>.qtl", the
// replicate files "<dataSet>SimuRep-<k>.dat" and the data-set file
// "<dataSet>.mcd".
struct StudyFileNames {
  std::string qtl;
  std::string dataSet;
};

// The names of a study from a ".qsi" file: its file name without folder, cut
// before its first ".", and the same followed by "-" ("study.qsi" gives
// "study.qtl", "study-SimuRep-1.dat" and "study-.mcd").
StudyFileNames QsiStudyNames(const std::string& qsiPath);

// Writes the study's files into the folder: the QTL information file (one
// that cannot be written leaves its message in `qtlFileProblem` and the
// study goes on), then the replicates and the data-set file of replicate 1.
// Returns the data-set file's path, or the empty text when replicate 1 could
// not be copied; a replicate file that cannot be written throws FileError,
// a study that cannot be drawn UserError (WriteSimulationReplicates).
std::string WriteStudyFiles(CSimulationParams& params, CSourceData& data,
                            const std::string& folder, const StudyFileNames& names,
                            std::string& qtlFileProblem);
