// The breeding-value report of a fitted single-trait MIM model: each
// individual's genotypic value as a deviation from the mean, partitioned
// into the contributions of its QTL-genotype configurations.

#include <algorithm>
#include <string>
#include <vector>

#include "analyses/mim/mim_normal_mixture.h"
#include "analyses/mim/sort_descending_with_rows.h"
#include "foundation/format_text.h"

namespace {

const std::string kDoubleRule(124, '=');

// The legend names the parts in the order in which WriteReport prints them for an individual, so
// the two have to be changed together.
std::string DetailHeader() {
  std::string text = "           Genetypic (breeding) value partitions for each Individual\n\n\n";
  text += kDoubleRule + "\n\n";
  text +=
      "-- Individual-xxx\tphenotypic value   genotypic value    genotypic value as a deviation "
      "from the mean ---\n\n";
  text += "| QTL Gebnotypes (Probability) .......|\n\n";
  text += "*\n\n";
  text +=
      "| MIM Model design matrix values, see page 1204 of Kao et al. (1999) Multiple Interval "
      "Mapping for Quantitative Trait Loci |\n\n";
  text += "*\n\n";
  text += "| Estimates of QTL effects (main and interaction effects) |\n\n";
  text +=
      "\n= Sum of individual QTL contributions = Estimated genotypic value as a diviation from the "
      "population mean\n\n";
  text += kDoubleRule + "\n\n";
  return text;
}

std::string SummaryHeader(const char* legend) {
  std::string text = legend;
  text += "\n        Genotypic (Breeding) value partitions for each Individual\n\n";
  text += "Individual  Phenotype  QTL-Genotype  Probability   QTL-Effects  Genotypic Value\n";
  text += std::string(79, '-') + "\n";
  return text;
}

// The genotype digits of a configuration: 2 minus each code.
std::string GenotypeDigits(const int* codes, int m) {
  std::string digits;
  // Code 0 gives '2', 1 gives '1' and 2 gives '0'; one character per QTL holds only for codes in
  // that range.
  for (int q = 0; q < m; ++q) digits += static_cast<char>('0' + 2 - codes[q]);
  return digits;
}

}  // namespace

// Besides filling both streams this stores each individual's genotypic value in gvalue, so it
// changes the model. It reads beta, mean and the configuration weights as they stand, which means
// the fit has to come first.
void MimNormalMixture::WriteReport(std::ostream& detail, std::ostream& summary) {
  const ReportLabels labels = SummaryLabels();
  const int m = qtlnum;
  const int p = paramnum;
  detail << DetailHeader();
  summary << SummaryHeader(labels.genotypeLegend);
  std::vector<double> probability;
  std::vector<double> design;
  std::vector<int> codes;
  std::vector<double> value;
  for (int i = 0; i < validnum; ++i) {
    const int count = configurations_.Count(i);
    // Works on copies because the sort below reorders them in place. The design and code tables
    // are row-major, with one row of p or m entries per configuration.
    probability.assign(configurations_.Weights(i), configurations_.Weights(i) + count);
    design.resize(static_cast<size_t>(count) * p);
    codes.resize(static_cast<size_t>(count) * m);
    for (int j = 0; j < count; ++j) {
      const int32_t id = configurations_.Ids(i)[j];
      std::copy_n(DesignRow(id), p, design.begin() + j * p);
      for (int q = 0; q < m; ++q) codes[j * m + q] = configurations_.Codes(id)[q];
    }
    // Orders the configurations by falling probability and moves their design and code rows along,
    // so index j means the same configuration in all three arrays. The summary's cut to the
    // leading rows depends on this order.
    SortDescendingWithRows(count, probability.data(), p, design.data(), m, codes.data());
    value.assign(count, 0.0);
    double genotypic = 0.0;
    // A configuration's value is its design row times the effects, and the individual's value is
    // the probability-weighted sum. With one effect of 2, design values 1 and -1 and probabilities
    // 0.75 and 0.25, the values are 2 and -2 and the sum is 1.5 - 0.5 = 1.
    for (int j = 0; j < count; ++j) {
      for (int k = 0; k < p; ++k) value[j] += design[j * p + k] * beta[k];
      genotypic += probability[j] * value[j];
    }
    gvalue[i] = genotypic;

    std::string text = FormatText("\n--- Individual-%.3d\t%8.4f\t%8.4f\t%8.4f ---\n\n| ", i + 1,
                                  yval[i], mean + genotypic, genotypic);
    for (int j = 0; j < count; ++j) {
      text += GenotypeDigits(&codes[j * m], m) + FormatText("(%.6f) ", probability[j]);
      if ((j + 1) % 8 == 0) text += "\n  ";
    }
    text += "| \n *\n";
    for (int j = 0; j < count; ++j) {
      text += "| ";
      for (int k = 0; k < p; ++k) text += FormatText("%5.2f ", design[j * p + k]);
      text += " |\n";
    }
    text += " *\n";
    for (int k = 0; k < p; ++k) text += FormatText("| %9.4f |\n", beta[k]);
    text += "\n = ";
    for (int j = 0; j < count; ++j) {
      const double part = probability[j] * value[j];
      // A negative part brings its own minus sign, so a plus is added only before later parts that
      // are not negative: 1.500000-0.500000 = 1.000000.
      text += (j == 0 || part < 0.0 ? "" : "+") + FormatText("%f", part);
    }
    text += FormatText(" = %f\n", genotypic);
    detail << text;

    text.clear();
    double printedProbability = 0.0;
    double printedValue = 0.0;
    // The summary shows at most the five most probable configurations, and of these only the ones
    // with probability 0.01 or more.
    for (int j = 0; j < count && j < 5; ++j) {
      if (!(probability[j] >= 0.01)) continue;
      // The blank prefix is as wide as the number and phenotype columns it replaces: 5 + 5 + 10 +
      // 5 = 25 characters.
      text += j == 0 ? FormatText("%5d     %10.4f     ", i + 1, yval[i]) : std::string(25, ' ');
      const double part = probability[j] * value[j];
      text += GenotypeDigits(&codes[j * m], m);
      text += FormatText("          %6.2f ", probability[j]);
      text += FormatText("     %10.6f    %10.4f\n", part, part + mean);
      printedProbability += probability[j];
      printedValue += part;
    }
    // The totals cover the printed rows only. Probabilities 0.9, 0.095 and 0.005 add up to 0.995
    // here, and the value can differ from the genotypic value in the detail report.
    if (count > 1) {
      text += labels.weightedSum;
      text += FormatText("%6.2f      %10.6f    %10.4f\n", printedProbability, printedValue,
                         printedValue + mean);
    }
    // Dots separate individuals and dashes close the table; without individuals the closing rule
    // is written after the loop.
    text += std::string(78, i + 1 < validnum ? '.' : '-') + "\n";
    summary << text;
  }
  if (validnum == 0) summary << std::string(78, '-') << "\n";
}
