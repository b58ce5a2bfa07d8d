#pragma once
// The generation of simulated replicates: every individual's marker and QTL
// genotypes along each chromosome and its trait values, written into the
// working data set (FillSimulatedDataSet, with its map set).

#include <cstdint>
#include <vector>

#include "dataset/source_data.h"
#include "simulation/simulation_params.h"

class ReplicateGenerator {
 public:
  // The loci of every chromosome (its markers and the QTL of every trait on
  // it, by position; at one position markers first, then QTL in trait
  // order) and the recombination fractions between neighbours, by the data
  // set's map function ("1" Haldane, else Kosambi). The data set and the
  // study must outlive the generator and keep their map and QTL.
  // residualVariances holds each trait's Ve.
  ReplicateGenerator(CSourceData& data, const CSimulationParams& params,
                     const std::vector<double>& residualVariances);

  // One replicate. For each individual: per chromosome, a starting phase
  // drawn with RandomInteger(2) (two, for the two gametes of an SF2
  // individual), the genotype of each locus by the current phases, and after
  // each locus but the last a uniform deviate per gamete that switches its
  // phase when below the recombination fraction to the next locus; markers
  // take the study's genotype codes. Then per trait the value mean + G +
  // sqrt(Ve) x a normal deviate, G the sum of the QTL effects times the QTL
  // values (variance_components.h). Draws advance the seed.
  void SimulateReplicate(std::int32_t* seed);

 private:
  struct Locus {
    int marker;  // index on the chromosome, or -1 for a QTL
    int qtlSlot;  // index into m_qtlValues for a QTL
    double recombination;  // to the next locus
  };

  void AddLoci(int chromosome);
  void WalkBackcrossChromosome(int c, int individual, std::int32_t* seed);
  void WalkF2Chromosome(int c, int individual, std::int32_t* seed);
  // Stores the genotype code (0 aa, 1 Aa, 2 AA) of a locus of the
  // individual.
  void StoreLocus(int c, const Locus& locus, int individual, int code);
  double GeneticValue(int trait) const;
  double BackcrossValue(int trait) const;
  double F2Value(int trait) const;

  CSourceData& m_data;
  const CSimulationParams& m_params;
  std::vector<double> m_residualSd;
  std::vector<std::vector<Locus>> m_loci;  // per chromosome
  std::vector<int> m_firstSlot;   // per trait: slot of its QTL 0
  // Per slot of the current individual: backcross x, or the SF2 code.
  std::vector<double> m_qtlValues;
  int m_codeOfFirstPhase = 0;  // backcross: B1 Aa (1), B2 aa (0)
};
