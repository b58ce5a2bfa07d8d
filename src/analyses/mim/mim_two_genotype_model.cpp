#include "analyses/mim/mim_two_genotype_model.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analyses/mim/two_class_cross.h"
#include "foundation/map_functions.h"

namespace {

constexpr double kCode[2] = {0.5, -0.5};  // design value of index 0 and 1

int LayoutSize(int qtlCount) {
  const int m = qtlCount < 1 ? 1 : qtlCount;
  return m * (m + 1) / 2;
}

}  // namespace

CMimTwoGenotypeModel::CMimTwoGenotypeModel(int qtlCount, int generation, CMimData* record)
    : MimNormalMixture(qtlCount, 2, LayoutSize(qtlCount),
                       MimConfigurationCapacity(2, qtlCount < 1 ? 1 : qtlCount), generation,
                       record),
      nullflag(qtlCount == 0 ? 1 : 0),
      aflag(qtlnum, 0),
      aaflag(pairnum, 0),
      aval(qtlnum, 0.0),
      aaval(pairnum, 0.0) {}

void CMimTwoGenotypeModel::SetMainEffects(const int* flags) {
  aflag.assign(flags, flags + qtlnum);
  effcount[0] = CountActiveFlags(aflag);
  paramnum = effcount[0] + effcount[1];
}

void CMimTwoGenotypeModel::SetEpistasis(const int* flags) {
  aaflag.assign(flags, flags + pairnum);
  effcount[1] = CountActiveFlags(aaflag);
  paramnum = effcount[0] + effcount[1];
}

void CMimTwoGenotypeModel::BuildActiveList() {
  paramnum = 0;
  for (int q = 0; q < qtlnum; ++q) {
    if (aflag[q] == 1) active[paramnum++] = q;
  }
  for (int k = 0; k < pairnum; ++k) {
    if (aaflag[k] == 1) active[paramnum++] = qtlnum + k;
  }
}

void CMimTwoGenotypeModel::FillDesignRow(const uint8_t* codes, double* row) const {
  for (int k = 0; k < paramnum; ++k) {
    const int position = active[k];
    if (position < qtlnum) {
      row[k] = kCode[codes[position]];
    } else {
      const MimQtlPair& pair = pairs[position - qtlnum];
      row[k] = kCode[codes[pair.first]] * kCode[codes[pair.second]];
    }
  }
}

MimNormalMixture::ReportLabels CMimTwoGenotypeModel::SummaryLabels() const {
  return {"QTL Genotype : 2-QQ, 1-Qq (BC) or 1-qq (RI0) \n\n",
          "Weighted Sum                            "};
}

CMimTwoGenotypeModel::CrossReading CMimTwoGenotypeModel::ReadingOfCross() const {
  // Codes of the symbols AA, Aa, aa by the two classes the cross produces:
  // backcrosses and test crosses to the first parent hold AA (index 0) and
  // Aa (index 1), those to the second parent Aa (index 0) and aa (index 1);
  // every other cross (recombinant inbred lines) AA and aa.
  static constexpr int kFirstParent[3] = {2, 1, 0};
  static constexpr int kSecondParent[3] = {0, 2, 1};
  static constexpr int kOther[3] = {2, 0, 1};
  switch (TwoClassCross(data->crossname, generation).Side()) {
    case TwoClassSide::kFirstParent:
      return {kFirstParent, true};
    case TwoClassSide::kSecondParent:
      return {kSecondParent, true};
    case TwoClassSide::kHomozygotes:
      return {kOther, true};
    default:
      // A cross without a side (half-sib data) produces every class: its
      // heterozygote is a score read at its marker, which tells nothing of
      // the QTL's class.
      return {kOther, false};
  }
}

CMimTwoGenotypeModel::Flank CMimTwoGenotypeModel::FlankCode(int c, int k, int j, int step,
                                                            const CrossReading& cross) const {
  for (int marker = k; marker >= 0 && marker < data->mknum[c]; marker += step) {
    const std::string& genotype = data->genotype[c][marker][j];
    int code = -1;
    for (int s = 0; s < 3 && code < 0; ++s) {
      if (genotype == data->symbols[s]) code = cross.codes[s];
    }
    // A genotype the cross cannot produce says no more than a missing one.
    if (code > 0 || (code == 0 && !cross.hasSide)) return {code, marker};
  }
  return {};
}

void CMimTwoGenotypeModel::FillQtlGenotypeProbabilities() {
  const bool haldane = mapfunc == 1;
  const CrossReading cross = ReadingOfCross();
  const std::vector<int>& present = PresentIndividuals();
  CheckQtlChromosomes();
  for (int q = 0; q < qtlnum; ++q) {
    const int c = qtlchrom[q];
    const double x = qtlpos[q];
    const std::vector<double>& position = data->mkpos[c];
    int left = -1;
    int right = -1;
    FindQtlFlankingMarkers(*data, c, x, left, right);
    // R = r(left marker to QTL) / r(left to right marker) for the markers
    // whose genotypes give the codes: where a flanking marker's genotype is
    // missing, the code comes from a typed marker farther out, and the QTL
    // is that much less certain to carry it. 0 for markers at one place.
    const auto ratio = [&](int l, int r) {
      if (!(position[r] > position[l])) return 0.0;
      return RecombinationFraction(0.01 * (x - position[l]), haldane) /
             RecombinationFraction(0.01 * (position[r] - position[l]), haldane);
    };
    const double flankRatio = left >= 0 && right >= 0 ? ratio(left, right) : 0.0;
    for (int i = 0; i < validnum; ++i) {
      const int j = present[i];
      const Flank l = left >= 0 ? FlankCode(c, left, j, -1, cross) : Flank{};
      const Flank r = right >= 0 ? FlankCode(c, right, j, +1, cross) : Flank{};
      // P(index 0); the prior where neither side is typed, where a side
      // holds a score of code 0 that is read (a half-sib heterozygote), and
      // for a cross without a side where one side is untyped.
      double first = 0.5;
      if (l.code > 0 && r.code > 0) {
        if (l.code == r.code) {
          first = l.code == 2 ? 1.0 : 0.0;
        } else {
          const double R =
              l.marker == left && r.marker == right ? flankRatio : ratio(l.marker, r.marker);
          first = l.code == 2 ? 1.0 - R : R;
        }
      } else if (cross.hasSide && ((l.code > 0 && r.code < 0) || (l.code < 0 && r.code > 0))) {
        // A side without a typed marker says nothing: the QTL has the typed
        // marker's class unless the two recombine.
        const Flank& typed = l.code > 0 ? l : r;
        const double change =
            RecombinationFraction(0.01 * std::fabs(x - position[typed.marker]), haldane);
        first = typed.code == 2 ? 1.0 - change : change;
      }
      double* row = &qtlprob[(static_cast<size_t>(q) * validnum + i) * 2];
      row[0] = first;
      row[1] = 1.0 - first;
    }
  }
}

void CMimTwoGenotypeModel::FillQtlGenotypeProbabilitiesFromTables() {
  CheckQtlChromosomes();
  const bool tables = data->prob && data->problabel && data->probpos;
  for (int q = 0; q < qtlnum; ++q) {
    // The data set keeps one table per chromosome, its rows labelled with
    // the chromosome's number; the row nearest the QTL is taken.
    const int c = qtlchrom[q];
    const bool hasTable = tables && c < static_cast<int>(data->prob->size()) &&
                          c < static_cast<int>(data->problabel->size()) &&
                          c < static_cast<int>(data->probpos->size());
    const std::vector<std::vector<double>> none;
    const std::vector<std::vector<double>>& table = hasTable ? (*data->prob)[c] : none;
    int rows = static_cast<int>(table.size());
    if (hasTable) {
      rows = std::min({rows, static_cast<int>((*data->problabel)[c].size()),
                       static_cast<int>((*data->probpos)[c].size())});
    }
    const int row = hasTable ? NearestHalfSibGridPoint((*data->problabel)[c], (*data->probpos)[c],
                                                       rows, c, qtlpos[q])
                             : 0;
    for (int i = 0; i < validnum; ++i) {
      const int j = gridIndividuals_[i];
      const bool known = row < rows && j < static_cast<int>(table[row].size());
      const double first = known ? table[row][j] : 0.5;
      double* cell = &qtlprob[(static_cast<size_t>(q) * validnum + i) * 2];
      cell[0] = first;
      cell[1] = 1.0 - first;
    }
  }
}

void CMimTwoGenotypeModel::EnumerateConfigurations() {
  BuildActiveList();
  PrepareConfigurations();
}
