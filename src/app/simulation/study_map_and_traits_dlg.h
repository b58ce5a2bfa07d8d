#pragma once
// CSimulationStep1Dlg: the first page of File > Simulation. The user sets the
// cross, the sample size, the random seed, the replications, the map
// function, the genotype codes, the chromosomes with their markers (counted
// and spaced, or read from a marker-position file) and the traits with their
// means; or picks a ".qsi" file, which ends the page at once so that the
// whole study is read from it. The per-chromosome and per-trait values are
// the study record's arrays, edited in place; the other values are members
// that LoadFromStudy fills and OK stores back (a study whose counts the
// record cannot hold is refused there, before anything is drawn).

#include <array>
#include <string>

#include "platform/ui/dialog.h"
#include "simulation/simulation_params.h"

class CSimulationStep1Dlg : public platform::ui::Dialog {
 public:
  static constexpr int kB1 = 1026;
  static constexpr int kB2 = 1023;
  static constexpr int kSF2 = 1024;
  static constexpr int kSampleSize = 1022;
  static constexpr int kSeed = 1110;
  static constexpr int kRanSeed = 1072;
  static constexpr int kReplications = 1123;
  static constexpr int kMapFunction = 1111;
  // The codes of AA, Aa, aa, A-, a-, --.
  static constexpr std::array<int, 6> kCodes = {1053, 1054, 1055, 1057, 1059, 1058};
  static constexpr int kChromosomes = 1013;
  static constexpr int kChromosomesSpin = 1097;
  static constexpr int kChromosome = 1119;
  static constexpr int kChromosomeSpin = 1099;
  static constexpr int kMarkersLabel = 1118;
  static constexpr int kMarkers = 1018;
  static constexpr int kMarkersSpin = 1098;
  static constexpr int kSpacing = 1019;
  static constexpr int kVariation = 1020;
  static constexpr int kFromFile = 1171;
  static constexpr int kBrowse = 1173;
  static constexpr int kDistanceLabel = 1174;
  static constexpr int kDistance = 1122;
  static constexpr int kTraits = 1014;
  static constexpr int kTraitsSpin = 1100;
  static constexpr int kTrait = 1015;
  static constexpr int kTraitSpin = 1101;
  static constexpr int kTraitMean = 1109;
  static constexpr int kFromQsi = 1001;
  // The Distance choices (a sorted list).
  static constexpr int kIntervals = 0;
  static constexpr int kPositions = 1;

  explicit CSimulationStep1Dlg(CSimulationParams& study, platform::ui::Window* owner = nullptr);

  // The record's values into the members, and back.
  void LoadFromStudy();
  void StoreToStudy();

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnOK() override;

  int m_cross = -1;  // 0 B1, 1 B2, 2 SF2
  std::string m_samplesize;
  int m_seed = 0;
  int m_drawnseed = 0;  // the seed as Ran Seed last drew it
  int m_repnum = 0;
  int m_mapfunc = -1;  // 0 Haldane, 1 Kosambi
  std::array<std::string, 6> m_codes;
  int m_chromnum = 0;
  int m_curchrom = 1;  // from 1
  int m_markernum = 0;
  int m_space = 0;
  int m_var = 0;
  int m_fromfile = 0;  // "From File": the marker-position file gives the map
  int m_distance = -1;  // kIntervals or kPositions
  int m_traitnum = 0;
  int m_curtrait = 1;  // from 1
  double m_traitmean = 0.0;
  std::string m_qsipath;
  int m_fromqsi = 0;  // 1 when the page ended through "From QSI File..."

 private:
  void OnChromosomeCountChanged();
  void OnChromosomeChanged();
  void OnMarkerValueChanged(int id);
  void OnTraitCountChanged();
  void OnTraitChanged();
  void OnTraitMeanChanged();
  void OnRanSeed();
  void OnCross(int id);
  void OnFromFile();
  void OnBrowse();
  void OnFromQsi();
  // The current chromosome and trait (from 0) when the record holds them,
  // else -1.
  int CurrentChromosome() const;
  int CurrentTrait() const;
  void ShowChromosome();

  CSimulationParams& m_study;
};
