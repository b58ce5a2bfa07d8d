#pragma once
// Simulated crosses for the search tests: a backcross or F2 with QTL on
// markers, its MIM record, the model arrays of both classes and search
// settings with a coarse walk, so that a whole search runs in a moment.

#include <memory>
#include <vector>

#include "analyses/mim/mim_candidate_scan.h"
#include "analyses/mim/mim_search_model.h"
#include "mim_fixture.h"

struct SimulatedQtl {
  int chromosome;
  int marker;
  double additive;
  double dominance = 0.0;
};

// An epistatic effect of two QTL on markers: effect x (1 - code) of the
// first x (1 - code) of the second.
struct SimulatedEpistasis {
  int chromosome1, marker1, chromosome2, marker2;
  double effect;
};

struct SearchCross {
  std::unique_ptr<CSourceData> source;
  CMimData data;
  MimTwoGenotypeModels twoGenotype;
  MimThreeGenotypeModels threeGenotype;
  MimSearchSettings settings;

  // The trait is the QTL's genetic values (additive x (1 - code), plus the
  // dominance for heterozygotes), the epistatic values and standard normal
  // noise.
  SearchCross(bool intercross, const std::vector<SimulatedQtl>& qtl, int individuals = 150,
              int chromosomes = 3, int markers = 6, std::uint32_t seed = 2024,
              const std::vector<SimulatedEpistasis>& epistasis = {}) {
    SimulatedMimCross cross;
    cross.intercross = intercross;
    cross.individuals = individuals;
    cross.chromosomes = chromosomes;
    cross.markers = markers;
    cross.seed = seed;
    TestRandom random(seed);
    cross.DrawGenotypes(random);
    std::vector<double> genetic(individuals, 0.0);
    for (const SimulatedQtl& q : qtl) {
      for (int i = 0; i < individuals; ++i) {
        const int code = cross.codes[q.chromosome][q.marker][i];
        genetic[i] += q.additive * (1.0 - code) + (code == 1 ? q.dominance : 0.0);
      }
    }
    for (const SimulatedEpistasis& e : epistasis) {
      for (int i = 0; i < individuals; ++i) {
        genetic[i] += e.effect * (1.0 - cross.codes[e.chromosome1][e.marker1][i]) *
                      (1.0 - cross.codes[e.chromosome2][e.marker2][i]);
      }
    }
    source = cross.Fixture(genetic, random).Build();
    BuildMimData(0, *source, data);
    twoGenotype = MakeTwoGenotypeModels(kMimSearchMaxQtl + 1, 1, &data);
    threeGenotype = MakeThreeGenotypeModels(kMimSearchMaxQtl + 1, 2, &data);
    settings.source = source.get();
    settings.step = 2.0;
    settings.window = 10.0;
    settings.widen = 1;
    settings.replicates = 1000;
    settings.threads = 1;
  }
};

// A search model of QTL at (chromosome, position), main effects (and
// dominance) flagged, without epistasis.
inline MimSearchModel ModelWithQtl(const std::vector<std::pair<int, double>>& qtl,
                                   bool dominance = false) {
  MimSearchModel model;
  model.qtlCount = static_cast<int>(qtl.size());
  for (int q = 0; q < model.qtlCount; ++q) {
    model.chromosomes[q] = qtl[q].first;
    model.positions[q] = qtl[q].second;
    model.additive[q] = 1;
    model.dominance[q] = dominance ? 1 : 0;
  }
  return model;
}
