// The texts of a fitted multi-trait MIM model: the report "Result of Mt-MIM
// analysis" that Fit writes, and the numbered dump sections that callers
// append to the model's file around their fits.

#include <cstdio>

#include "analyses/multitrait_mim/mt_mim_basic_info.h"
#include "analyses/multitrait_mim/mt_mim_model.h"
#include "foundation/format_text.h"
#include "foundation/matrix.h"
#include "foundation/missing_value.h"

namespace {

// Turns the state of a model into text along two paths. The report path writes to a stream the
// caller has open and leaves it open; the dump path opens a file itself, appends one section
// chosen by number and closes it again. Both send their matrices through one helper that copies a
// row-major vector into a CMatrix, and both put the fit's failure message where the estimates
// would stand when m_fitFailed is set. The report path runs the variance computations before it
// prints what depends on them, whereas the dump path is const and shows what earlier computations
// left in the populations.
constexpr char kRule[] = "\n--------------------------------------------\n";

// Uses fputs, not fprintf, so that a percent sign in a kind name or a message is written as it
// stands and never read as a format.
void Put(std::FILE* out, const std::string& text) { std::fputs(text.c_str(), out); }

// The vector must hold at least rows * cols values in row-major order, which is not checked: with
// 3 columns, element (1, 2) is values[5].
void PrintMatrix(std::FILE* out, const std::vector<double>& values, int rows, int cols,
                 const std::string& title, int precision) {
  CMatrix m(rows, cols, 0.0);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) m(i, j) = values[static_cast<size_t>(i) * cols + j];
  }
  m.Print(out, title, precision);
}

void PopulationHeading(std::FILE* out, int p) {
  Put(out, FormatText("\n====== Population %d ======\n", p + 1));
}
void TraitHeading(std::FILE* out, int t) {
  Put(out, FormatText("------ Trait %d ------\n", t + 1));
}
void PopulationRule(std::FILE* out, int p) {
  Put(out, kRule);
  Put(out, FormatText("population - %d: \n", p + 1));
}

// For every population its rule and two of its T x T matrices.
using PopulationMatrix = std::vector<double> CMtMimPopulation::*;
// The two matrices are named by pointers to members, so one loop serves both the phenotypic pair
// and the qgtt/rgtt pair. T is read for each population, because populations may differ in their
// number of traits.
void PrintMatrixPairs(std::FILE* out, const std::vector<CMtMimPopulation>& pops,
                      PopulationMatrix first, const char* firstTitle, PopulationMatrix second,
                      const char* secondTitle, int precision) {
  for (size_t p = 0; p < pops.size(); ++p) {
    const int T = pops[p].m_mtnum;
    PopulationRule(out, static_cast<int>(p));
    PrintMatrix(out, pops[p].*first, T, T, firstTitle, precision);
    PrintMatrix(out, pops[p].*second, T, T, secondTitle, precision);
  }
}

// x / y, 0 when y is 0.
double Ratio(double x, double y) { return y != 0.0 ? x / y : 0.0; }

}  // namespace

// Cannot be const: it recomputes the variances held in the populations on the way. Later sections
// read what earlier calls stored, so the order of the two Compute calls and the sections matters.
void CMtMimModelBase::WriteReport(std::FILE* out) {
  Put(out, "-------- Result of Mt-MIM analysis --------\n\n");
  // Written ahead of the failure test, so that the note also appears in the report of a failed
  // fit.
  if (const std::string note = LeftOutNote(); !note.empty()) Put(out, note + "\n");
  // A failed fit ends here with the same end marker as a full report, before any estimate is read
  // or any variance computed.
  if (m_fitFailed) {
    Put(out, m_fitMessage + "\n\n-End\n");
    return;
  }
  Put(out, "A. Estimation of parameters\n\nGenetic Effects\n-------------------\n");
  for (int p = 0; p < m_popnum; ++p) {
    const CMtMimPopulation& pop = m_pops[p];
    PopulationHeading(out, p);
    for (int t = 0; t < pop.m_mtnum; ++t) {
      TraitHeading(out, t);
      for (int a = 0; a < pop.included; ++a) {
        // Two numberings meet here: a counts the included effects and indexes pop.effect[t], while
        // descriptors is indexed by the number that includedEffects[a] gives.
        const MtMimEffectDescriptor& d = pop.descriptors[pop.includedEffects[a]];
        // A negative qtl2 marks an effect of a single QTL, labelled by its kind name alone. A pair
        // adds both QTL numbered from 1, so indexes 0 and 2 print as ( 1, 3).
        const std::string label =
            d.qtl2 < 0
                ? m_kindNames[d.kind]
                : FormatText("%s(%2d,%2d)", m_kindNames[d.kind].c_str(), d.qtl1 + 1, d.qtl2 + 1);
        Put(out, FormatText("%2d. %-12s %16.6f\n", a + 1, label.c_str(), pop.effect[t][a]));
      }
    }
  }
  Put(out, "\n\nMeans\n-------------------\n\n");
  for (int p = 0; p < m_popnum; ++p) {
    for (int t = 0; t < m_pops[p].m_mtnum; ++t) {
      Put(out, FormatText("(P - %d and T - %d) = %16.6f\n", p + 1, t + 1, m_pops[p].mean[t]));
    }
  }

  Put(out, "\n\nB. Genotypic values for each individual\n\n");
  for (int p = 0; p < m_popnum; ++p) {
    const CMtMimPopulation& pop = m_pops[p];
    const int N = pop.m_indnum;
    const int T = pop.m_mtnum;
    const int nE = pop.included;
    PopulationHeading(out, p);
    // The same values are computed twice, with the posterior and then with the prior configuration
    // weights; the pairs hold pointers, so neither weight vector is copied.
    for (const auto& [weights, title] :
         {std::pair{&pop.post, "\nGenotypic values for each trait based on updated PI"},
          {&pop.prior, "\nGenotypic values for each trait based on original PI"}}) {
      std::vector<double> expected;
      ExpectedDesign(pop, *weights, expected);
      std::vector<double> values(static_cast<size_t>(N) * T);
      // Each of the m_indnum individuals gets a row, whether or not it is among fitIndividuals.
      // Its value is the trait mean plus the expected design row times the effects: mean 10, row
      // (0.5, -0.5) and effects (2, 1) give 10 + 1 - 0.5 = 10.5.
      for (int i = 0; i < N; ++i) {
        for (int t = 0; t < T; ++t) {
          double g = pop.mean[t];
          for (int a = 0; a < nE; ++a)
            g += expected[static_cast<size_t>(i) * nE + a] * pop.effect[t][a];
          values[static_cast<size_t>(i) * T + t] = g;
        }
      }
      PrintMatrix(out, values, N, T, title, 0);
    }
  }

  Put(out, "\n\nC. Residual Variances\n");
  for (int p = 0; p < m_popnum; ++p) {
    PopulationHeading(out, p);
    PrintMatrix(out, m_pops[p].var, m_pops[p].m_mtnum, m_pops[p].m_mtnum,
                "VAR Matrix <Trait * Trait>", 0);
  }

  // Must come before section D, and also before H and I, which divide by the diagonal of
  // phenoPopulationMean.
  ComputePhenotypicVariances();
  Put(out, "\n\nD. Phenotypic Variancs\n");
  PrintMatrixPairs(out, m_pops, &CMtMimPopulation::phenoPopulationMean, "\nBase on population mean",
                   &CMtMimPopulation::phenoEstimatedMean, "\nBase on estimated mean", 5);

  Put(out, "\n\nE. Genetic Variances and covariances\n");
  // Has to precede everything below that reads gvcov, qgtt or rgtt; the sections after E only add
  // up and divide these results.
  ComputeGeneticVariances();
  for (int p = 0; p < m_popnum; ++p) {
    const CMtMimPopulation& pop = m_pops[p];
    PopulationHeading(out, p);
    for (int t = 0; t < pop.m_mtnum; ++t) {
      TraitHeading(out, t);
      PrintMatrix(out, pop.gvcov[t], pop.included, pop.included, "GV-COV Matrix", 6);
    }
  }
  PrintMatrixPairs(out, m_pops, &CMtMimPopulation::qgtt, "Qgtt Matrix", &CMtMimPopulation::rgtt,
                   "rgtt Matrix", 6);

  // Sections F to I: per effect a, with GV the trait's "GV-COV" matrix.
  const auto perEffect = [&](const char* heading, auto value) {
    Put(out, heading);
    for (int p = 0; p < m_popnum; ++p) {
      const CMtMimPopulation& pop = m_pops[p];
      PopulationHeading(out, p);
      for (int t = 0; t < pop.m_mtnum; ++t) {
        TraitHeading(out, t);
        for (int a = 0; a < pop.included; ++a)
          Put(out, FormatText("%2d   %12.6f\n", a + 1, value(pop, t, a)));
      }
    }
  };
  const auto gv = [](const CMtMimPopulation& pop, int t, int a, int b) {
    return pop.gvcov[t][static_cast<size_t>(a) * pop.included + b];
  };
  const auto columnSum = [&](const CMtMimPopulation& pop, int t, int b) {
    double sum = 0.0;
    for (int a = 0; a < pop.included; ++a) sum += gv(pop, t, a, b);
    return sum;
  };
  const auto phenotypic = [](const CMtMimPopulation& pop, int t) {
    return pop.phenoPopulationMean[static_cast<size_t>(t) * pop.m_mtnum + t];
  };
  // Row a plus column a holds the diagonal twice, so it is taken off once. With GV = (4, 1; 1, 9),
  // effect 1 gives (4 + 4) + (1 + 1) - 4 = 6: its variance plus twice its covariance.
  perEffect("\n\nF. Genetic Variances for each QTL effect\n",
            [&](const CMtMimPopulation& pop, int t, int a) {
              double sum = 0.0;
              for (int b = 0; b < pop.included; ++b) sum += gv(pop, t, a, b) + gv(pop, t, b, a);
              return sum - gv(pop, t, a, a);
            });
  // Here a covariance enters each effect's share once, so the shares add up to the matrix total:
  // for GV = (4, 1; 1, 9) they are 5 and 10, together 15.
  perEffect("\n\nG. Variance explained by each QTL effect\n", columnSum);
  // Uses only the effect's own variance, without covariances: 4 against a phenotypic variance of
  // 20 gives 0.2. A phenotypic variance of 0 gives 0 through Ratio.
  perEffect("\n\nH. Coefficient of determination of each QTL effect\n",
            [&](const CMtMimPopulation& pop, int t, int a) {
              return Ratio(gv(pop, t, a, a), phenotypic(pop, t));
            });
  // One figure per trait, the sum of section G's values over the phenotypic variance: 15 of 20
  // gives 0.75.
  Put(out, "\n\nI. Coefficient of determination of the MIM model\n");
  for (int p = 0; p < m_popnum; ++p) {
    const CMtMimPopulation& pop = m_pops[p];
    PopulationHeading(out, p);
    for (int t = 0; t < pop.m_mtnum; ++t) {
      double explained = 0.0;
      for (int b = 0; b < pop.included; ++b) explained += columnSum(pop, t, b);
      Put(out, FormatText("%16.6f ", Ratio(explained, phenotypic(pop, t))));
    }
    Put(out, "\n");
  }
  Put(out, "\n-End\n");
}

// Each call opens and closes the file, so sections follow one another in call order and text that
// others append between calls keeps its place. Only section 12 reads argument. A file that cannot
// be opened is passed over silently.
void CMtMimModelBase::DumpToFile(int section, int argument) const {
  std::FILE* own = std::fopen(m_name.c_str(), "a");
  if (section == 0) {
    // Section 0 goes to the basic-information file; the model's own file is
    // only opened (so that it exists).
    if (own != nullptr) std::fclose(own);
    own = std::fopen(kMtMimBasicInfoFileName, "a");
  }
  if (own == nullptr) return;
  std::FILE* out = own;
  // Sections 10 and above show results of a fit, except 13, which lists the model's terms; those
  // are known before fitting, so 13 is written even when m_fitFailed is set.
  const bool values = section >= 10 && section != 13;
  if (values && m_fitFailed) {
    Put(out, "\n" + m_fitMessage + "\n");
    std::fclose(out);
    return;
  }
  switch (section) {
    case 0: {
      Put(out, FormatText("chr_num = %d\n", m_chrnum));
      Put(out, "mk_num (for each chr)\n");
      for (int c = 0; c < m_chrnum; ++c) Put(out, FormatText("%d  ", m_mknum[c]));
      Put(out, "\n\n");
      for (int c = 0; c < m_chrnum; ++c) {
        for (double x : m_data->mkpos[c]) Put(out, FormatText("%.2f  ", x));
        Put(out, "\n");
      }
      Put(out, "\n");
      for (int p = 0; p < m_popnum; ++p) {
        const CMtMimPopulation& pop = m_pops[p];
        Put(out, "--------------------------------------------\n");
        Put(out, FormatText("population - %d: \n", p + 1));
        for (int i = 0; i < pop.m_indnum; ++i) {
          Put(out, FormatText("%4d   ", i + 1));
          for (int t = 0; t < pop.m_mtnum; ++t) {
            const double y = pop.traits[t][i];
            Put(out, IsMissingValue(y) ? std::string("  .  ") : FormatText("%f  ", y));
          }
          Put(out, "\n");
        }
        // PrintMatrix takes doubles, so the marker codes are copied first: one row per individual,
        // one column per marker over all m_tmknum.
        std::vector<double> codes(pop.markerCodes.begin(), pop.markerCodes.end());
        PrintMatrix(out, codes, pop.m_indnum, m_tmknum, "X", -3);
      }
      break;
    }
    case 10:
      Put(out, "\n*** Effects ***\n");
      for (int p = 0; p < m_popnum; ++p) {
        Put(out, FormatText("population - %d: \n", p + 1));
        for (int t = 0; t < m_pops[p].m_mtnum; ++t) {
          Put(out, FormatText("T%2d:   ", t + 1));
          for (double b : m_pops[p].effect[t]) Put(out, FormatText("%10.4f ", b));
          Put(out, "\n");
        }
      }
      break;
    case 11:
      Put(out, "\nNew Mean & Variance\n");
      for (int p = 0; p < m_popnum; ++p) {
        const CMtMimPopulation& pop = m_pops[p];
        Put(out, FormatText("population - %d: \n", p + 1));
        Put(out, "mean: ");
        for (double mean : pop.mean) Put(out, FormatText("%10.4f ", mean));
        Put(out, "\n");
        PrintMatrix(out, pop.var, pop.m_mtnum, pop.m_mtnum, "V^2", 0);
      }
      break;
    case 12:
      Put(out, FormatText("\nlogLkVal = %f <%d>\n", logLkVal, argument));
      break;
    case 13:
      for (int p = 0; p < m_popnum; ++p) {
        const CMtMimPopulation& pop = m_pops[p];
        if (m_popnum > 1) Put(out, FormatText("\nP%2d -> ", p + 1));
        Put(out, FormatText("QTL(%d): ", pop.m_qtlnum));
        for (int q = 0; q < pop.m_qtlnum; ++q) {
          Put(out, FormatText("(%2d,%6.2f)  ", pop.qtlchr[q] + 1, pop.qtlpos[q]));
        }
        // m_kindNames holds the main kinds first, so epistatic kind e is found at MainKinds() + e,
        // while includedPairs is indexed by e itself. Kinds without pairs leave no trace in the
        // line.
        for (int e = 0; e < EpistaticKinds(); ++e) {
          const std::vector<MtMimQtlPair>& pairs = pop.includedPairs[e];
          if (pairs.empty()) continue;
          Put(out, FormatText("%s(%d): ", m_kindNames[MainKinds() + e].c_str(),
                              static_cast<int>(pairs.size())));
          for (const MtMimQtlPair& pair : pairs)
            Put(out, FormatText("(%2d,%2d)", pair.first + 1, pair.second + 1));
        }
      }
      break;
    // Nothing is computed here, so the variances must already have been brought up to date for the
    // current fit.
    case 14: {
      PrintMatrixPairs(out, m_pops, &CMtMimPopulation::qgtt, "Qgtt Matrix", &CMtMimPopulation::rgtt,
                       "rgtt Matrix", 5);
      Put(out, "\n\n Phenotypic Varianc Estimation\n");
      PrintMatrixPairs(out, m_pops, &CMtMimPopulation::phenoPopulationMean,
                       "Base on population mean", &CMtMimPopulation::phenoEstimatedMean,
                       "Base on estimated mean", 5);
      Put(out, "\n\n Ratio of Qgtt to Phenotypic Varianc\n");
      for (int p = 0; p < m_popnum; ++p) {
        const CMtMimPopulation& pop = m_pops[p];
        const int T = pop.m_mtnum;
        PopulationRule(out, p);
        for (const auto& [heading, phenotypic] :
             {std::pair{"\nBase on population mean\n", &pop.phenoPopulationMean},
              {"\n\nBase on estimated mean\n", &pop.phenoEstimatedMean}}) {
          Put(out, heading);
          for (int t = 0; t < T; ++t) {
            // Index t * T + t is the diagonal: with T = 3, trait 1 is element 4.
            Put(out, FormatText("%.4f  ", Ratio(pop.qgtt[t * T + t], (*phenotypic)[t * T + t])));
          }
        }
        Put(out, "\n");
      }
      break;
    }
    case 15:
      for (const CMtMimPopulation& pop : m_pops) {
        // Element 1 of the row-major matrix is row 0, column 1, the value for the first two traits
        // whatever T is. With a single trait that element does not exist, so the population is
        // skipped.
        if (pop.m_mtnum >= 2) Put(out, FormatText("%10.5f\n", pop.rgtt[1]));
      }
      break;
    default:
      break;
  }
  std::fclose(out);
}
