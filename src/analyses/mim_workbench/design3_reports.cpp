/*
 * Formats the Design III results as text: graph rows, search log lines and the summary report. All
 * output passes through D3TextFile, where Write and Append share one formatting routine and differ
 * in whether they flush. The report traces each active parameter back to its kind and its QTL or
 * pair through model.active, then sums the variances by kind for its later sections. It reads the
 * model's estimates as they stand, so the fit has to come first.
 */
#include "analyses/mim_workbench/design3_reports.h"

#include <cstdarg>
#include <sstream>
#include <string>

#include "analyses/mim/mim_design3_model.h"
#include "analyses/mim/mim_parameters.h"
#include "dataset/source_data.h"
#include "foundation/lr_profile_row.h"
#include "results/qrt_info_block.h"

namespace {

constexpr char kRule18[] = "------------------";
constexpr char kRule12[] = "------------";

// The kind of active parameter j of a model of m QTL.
D3ParameterKind KindOf(const CMimDesign3Model& model, int j, int m) {
  // The active list holds numbers from the full parameter order: m additive, m dominance, then the
  // AA+DD pairs, then the AD+DA pairs. With 3 QTL there are 3 pairs, so 0 to 2 are additive, 3 to
  // 5 dominance, 6 to 8 AA+DD and 9 onwards AD+DA.
  const int full = model.active[j];
  const int pairs = m * (m - 1) / 2;
  if (full < m) return kD3Additive;
  if (full < 2 * m) return kD3Dominance;
  if (full < 2 * m + pairs) return kD3AaDd;
  return kD3AdDa;
}

// The QTL (0-based) or pair number of active parameter j.
int IndexOf(const CMimDesign3Model& model, int j, int m) {
  // Subtracts the blocks that lie before the parameter's own. With 3 QTL, full number 10 is AD+DA
  // and gives 10 - 6 - 3 = 1, the second pair.
  const int full = model.active[j];
  const int pairs = m * (m - 1) / 2;
  switch (KindOf(model, j, m)) {
    case kD3Additive:
      return full;
    case kD3Dominance:
      return full - m;
    case kD3AaDd:
      return full - 2 * m;
    case kD3AdDa:
      break;
  }
  return full - 2 * m - pairs;
}

// The per-kind sums of the effects' genetic variances (or their shares).
struct KindSums {
  // Indexed by D3ParameterKind, so the enum's values must keep the order of the kindNames list in
  // the report.
  double sum[4] = {0, 0, 0, 0};
  double Total() const { return sum[0] + sum[1] + sum[2] + sum[3]; }
};

}  // namespace

// C variadic arguments cannot be forwarded directly, so they travel to AppendV as a va_list. The
// flush lets a reader follow the file while a long search is still running.
void D3TextFile::Write(const char* format, ...) {
  va_list args;
  va_start(args, format);
  AppendV(format, args);
  va_end(args);
  Flush();
}

void D3TextFile::Append(const char* format, ...) {
  va_list args;
  va_start(args, format);
  AppendV(format, args);
  va_end(args);
}

void D3TextFile::AppendV(const char* format, std::va_list args) {
  if (file_ != nullptr) std::vfprintf(file_, format, args);
}

void WriteD3GraphHead(D3TextFile& graph, const CSourceData& data) {
  graph.Write("#=# Graphic Format of Mapping Result #=#\n");
  graph.Write("#=# Used by Davozar AVI Veltrixian V2.5 #=#\n");
  std::ostringstream block;
  WriteQrtInfoBlockMim(block, data, 1, 0, {}, kNamesFromDataSet, 0, QrtProfiles::kMapScan);
  // The block is passed as an argument and not as the format, so a percent sign in it is printed
  // as it stands.
  graph.Write("%s", block.str().c_str());
  graph.Write("\n-s\n");
}

void WriteD3GraphRow(D3TextFile& graph, const CSourceData& data, int chromosome, double position,
                     double lr, double alpha, double beta) {
  // The lookup fills in both neighbours, but the row uses just the left one.
  int left = -1;
  int right = -1;
  data.FindFlankingMarkers(chromosome, position, left, right);
  // The factor 0.01 turns cM into Morgan, so 25.0 is written as 0.25, and the chromosome becomes
  // 1-based.
  graph.Write("%s", LrProfileRow(chromosome + 1, left, position * 0.01, lr, alpha, beta).c_str());
}

void WriteD3GraphQtlSeparator(D3TextFile& graph, int i) {
  const std::string left(39, '=');
  const std::string right(38, '=');
  graph.Write("%s QTL-%d %s\n", left.c_str(), i + 1, right.c_str());
}

void WriteD3ChromosomeHead(D3TextFile& log, int chromosome) {
  log.Write("------------------- %d -------------------\n", chromosome + 1);
}

void WriteD3GapHead(D3TextFile& log, int chromosome, double left, double right) {
  log.Write("------------------- %d:(%.2f, %.2f) -------------------\n", chromosome + 1, left,
            right);
}

void WriteD3QtlList(D3TextFile& log, const CD3ModelSpec& spec, int m) {
  // The list leaves its line open, so that a fit line written next can finish it.
  for (int q = 0; q < m; ++q) log.Append("(%d  %5.1f)", spec.chromosome[q] + 1, spec.position[q]);
  log.Flush();
}

void WriteD3FitLine(D3TextFile& log, double lr, int iterations, const CMimDesign3Model& model) {
  log.Write(" %10.4f - %d (%6.3f) - (%f  %f)\n", lr, iterations, model.fittime, model.s1,
            model.s2);
}

bool WriteD3SummaryReport(const std::string& fileName, const CMimDesign3Model& model, int m,
                          int generation, const CSourceData& data) {
  D3TextFile out(fileName);
  if (!out.IsOpen()) return false;
  const int p = model.paramnum;
  // An epistatic parameter of 0.5 becomes an effect of 1.0 in generation 6 but about 1.7222 in
  // generation 5, where the factor is 31/9.
  const double factor = generation > 5 ? 2.0 : 31.0 / 9.0;

  out.Write("A. Estimatives of model parameters.\n");
  out.Write("(The parameters are those defined in the published description of the "
            "Design III model.)\n\n%s\n", kRule18);
  const char* parameterFormats[4] = {"%2d.  alpha (%d)\t\t%12.4f\n", "%2d.  beta  (%d)\t\t%12.4f\n",
                                     "%2d.  gamma (%d,%d)\t%12.4f\n",
                                     "%2d.  delta (%d,%d)\t%12.4f\n"};
  const char* effectFormats[4] = {"%2d.  additive   (%d)\t%12.4f\n",
                                  "%2d.  dominance  (%d)\t%12.4f\n", "%2d.  AA+DD (%d,%d)\t%12.4f\n",
                                  "%2d.  AD+DA (%d,%d)\t%12.4f\n"};
  const double effectFactor[4] = {2.0, 2.0, factor, factor};
  // Both sections walk the same parameters in the same order: the first prints the raw estimates,
  // the second the same values scaled by the factor of their kind.
  for (int section = 0; section < 2; ++section) {
    if (section == 1) {
      out.Write("\nB. Estimatives of genetic effects.\n");
      out.Write("(The genetic effects are those defined in the published description of the "
                "Design III model.)\n\n%s\n", kRule18);
    }
    for (int j = 0; j < p; ++j) {
      const D3ParameterKind kind = KindOf(model, j, m);
      const int index = IndexOf(model, j, m);
      const double value = section == 0 ? model.beta[j] : effectFactor[kind] * model.beta[j];
      const char* format = section == 0 ? parameterFormats[kind] : effectFormats[kind];
      // Main-effect formats take one QTL number and epistatic formats take two, so the branch must
      // match the format chosen above; as the format is not a literal here, a mismatch could go
      // unnoticed when compiling.
      if (kind == kD3Additive || kind == kD3Dominance) {
        out.Write(format, j + 1, index + 1, value);
      } else {
        int a = 0;
        int b = 0;
        PairNumberToQtls(index, m, a, b);
        out.Write(format, j + 1, a + 1, b + 1, value);
      }
    }
  }

  out.Write("\nC. Residual Variances\n\n");
  // The model holds residual deviations, so they are squared: 1.5 is reported as 2.2500.
  out.Write("VE1   %12.4f\nVE2   %12.4f\n", model.s1 * model.s1, model.s2 * model.s2);
  // GetTraitMeanSd needs somewhere to put the mean; the report uses just the deviations.
  double mean = 0.0;
  double sd1 = 0.0;
  double sd2 = 0.0;
  data.GetTraitMeanSd(model.b1trait, mean, sd1);
  data.GetTraitMeanSd(model.b2trait, mean, sd2);
  const double vr1 = sd1 * sd1;
  const double vr2 = sd2 * sd2;
  out.Write("\nD. Phenotyic Variances\n\n");
  out.Write("VR1   %12.4f\nVR2   %12.4f\n", vr1, vr2);

  KindSums vg;
  // v1 is read as a p x p matrix stored row by row, with a parameter's own variance on the
  // diagonal: for p = 4, parameter 2 is at 2 * 4 + 2 = 10. If the matrix is smaller than that, the
  // variances print as 0 and nothing is read past its end.
  const bool haveVariances = model.v1.size() >= static_cast<size_t>(p) * p;
  auto variance = [&](int j) { return haveVariances ? model.v1[static_cast<size_t>(j) * p + j] : 0.0; };
  // Just the diagonal terms enter these sums, so VG and the R2 values below leave out covariances
  // between effects.
  for (int j = 0; j < p; ++j) vg.sum[KindOf(model, j, m)] += variance(j);
  const char* kindNames[4] = {"alfa", "beta", "gamma", "delta"};

  out.Write("\nF. Genetic Variances\n\nPartition\n%s\neffects\t  Vg\n", kRule18);
  for (int j = 0; j < p; ++j) out.Write("%d\t%12.4f\n", j + 1, variance(j));
  out.Write("%s\n", kRule12);
  for (int kind = 0; kind < 4; ++kind) out.Write("%s\t%12.4f\n", kindNames[kind], vg.sum[kind]);
  out.Write("%s\nTotal\n%s\n", kRule12, kRule12);
  out.Write("VG\t%12.4f\n", vg.Total());

  out.Write("\nH. Coefficient of Determination (R2) of each QTL effect\n\n");
  out.Write("effects      R2-1           R2-2\n%s\n", kRule18);
  for (int j = 0; j < p; ++j) {
    // Shares are percentages of each trait's phenotypic variance: a variance of 2 against 8 gives
    // 25.0000.
    out.Write("%d\t%12.4f\t%12.4f\n", j + 1, 100.0 * variance(j) / vr1, 100.0 * variance(j) / vr2);
  }
  out.Write("%s\n", kRule12);
  for (int kind = 0; kind < 4; ++kind) {
    out.Write("%s\t%12.4f\t%12.4f\n", kindNames[kind], 100.0 * vg.sum[kind] / vr1,
              100.0 * vg.sum[kind] / vr2);
  }
  out.Write("\nI. Coefficient of Determination of the MIM model\n\n");
  out.Write("R2 - 1   %12.4f\nR2 - 2   %12.4f\n", 100.0 * vg.Total() / vr1,
            100.0 * vg.Total() / vr2);
  out.Write("\n-end\n");
  return true;
}
