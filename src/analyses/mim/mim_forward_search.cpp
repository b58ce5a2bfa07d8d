/*
 * Grows a MIM model from nothing by forward selection, with one driver for two-genotype and one
 * for three-genotype models. In both, AddBestQtl scans for the next QTL, writes its row and
 * enlarges the search model, and then the pairs of the QTL present are tested for epistasis. The
 * search model carries the state between steps, so a scan sees what earlier steps accepted.
 * Accepted effects go to the output stream and the result table together.
 */
#include "analyses/mim/mim_forward_search.h"

#include "analyses/mim/mim_epistasis_scan.h"
#include "analyses/mim/mim_new_qtl_scan.h"
#include "analyses/mim/mim_search_steps.h"
#include "foundation/format_text.h"

namespace {

constexpr int kMaxTwoGenotypeQtl = 7;
constexpr int kMaxThreeGenotypeQtl = 5;

// Finishes a row whose front the caller has already written without a line end. The flush hands
// the row over at once, so finished rows do not wait for the end of a long search.
void WritePercentilesAndStage(std::ostream& out, const std::vector<double>& maxima, int replicates,
                              int columns) {
  for (int k = 1; k <= columns; ++k) {
    out << FormatText(",%7.3f", PercentileColumn(k, replicates, maxima.data()));
  }
  out << ",1\n";
  out.flush();
}

// Writes the row of an accepted epistatic effect (pair code -1, or -kind
// number for three-genotype models).
void ReportPair(std::ostream& out, CMimResultTable& table, const MimSearchSettings& settings,
                int code, int first, int second, double lr, double score, double pvalue,
                const std::vector<double>& maxima, int columns) {
  // The pair's two QTL indexes stand under the Chr and Pos headings. The negative code under MQTL
  // tells the row from a QTL row, which carries an index from 0 up there.
  out << FormatText("%d,%d,%d,%d,%f,%f,%f", settings.replication, code, first, second, lr, score,
                    pvalue);
  WritePercentilesAndStage(out, maxima, settings.replicates, columns);
  AddPairResultRow(table, settings.replication, code, first, second, lr, score, pvalue);
}

// The empty start of a forward search.
void StartEmpty(MimSearchModel& search, CMimResultTable& table) {
  search = MimSearchModel();
  table.rowcount = 0;
}

// One new-QTL step: scan, row, and (when accepted) the grown model. Returns
// false when the search ends here (rejected or cancelled).
template <typename ScanFunction>
bool AddBestQtl(std::ostream& out, MimSearchModel& search, double threshold, int columns,
                const MimSearchSettings& settings, CMimResultTable& table, bool dominance,
                MimSearchStatus& status, ScanFunction scan) {
  const int k = search.qtlCount + 1;
  const MimNewQtlScan found = scan(search);
  if (found.cancelled) {
    status = MimSearchStatus::kCancelled;
    return false;
  }
  // The row reads the candidate's chromosome and position from entry qtlCount of the search model,
  // one past the accepted QTL, so the scan has to run on this same model first.
  const double p = ReportNewQtlStep(settings.replication, k, found.bestLR, found.bestScore,
                                    found.maxima, out, search, settings.replicates, columns, table);
  // An equal p-value still accepts. On rejection the row stays written and status keeps its value,
  // which is how callers tell rejection from cancellation.
  if (p > threshold) return false;
  search = WithNewQtl(search, dominance);
  return true;
}

}  // namespace

void WriteForwardSearchHeader(std::ostream& out, int percentileColumns) {
  out << "Replication,MQTL,Chr,Pos,MaxLR,MaxW,Percetile";
  for (int k = 1; k <= percentileColumns; ++k) out << FormatText(",P%-3d", k);
  out << ",Stage\n";
  out.flush();
}

double ReportNewQtlStep(int replication, int k, double bestLR, double bestScore,
                        const std::vector<double>& maxima, std::ostream& out,
                        const MimSearchModel& search, int replicates, int percentileColumns,
                        CMimResultTable& table) {
  const int q = k - 1;
  const double p = EmpiricalPValue(replicates, bestScore, maxima.data());
  out << FormatText("%d,%d,%d,%f,%f,%f", replication, q, search.chromosomes[q], search.positions[q],
                    bestLR, bestScore);
  out << FormatText(",%f", p);
  WritePercentilesAndStage(out, maxima, replicates, percentileColumns);
  AddQtlResultRow(table, replication, q, search.chromosomes[q], search.positions[q], bestLR,
                  bestScore, p);
  return p;
}

MimSearchStatus ForwardSearchWithThresholds(std::ostream& out, MimSearchModel& search,
                                            double qtlThreshold, double epistasisThreshold,
                                            int percentileColumns, CMimData& data,
                                            MimTwoGenotypeModels& models,
                                            const MimSearchSettings& settings,
                                            CMimResultTable& table) {
  StartEmpty(search, table);
  MimSearchStatus status = MimSearchStatus::kDone;
  // Models are picked by QTL count, so a vector of size 5 serves counts 0 to 4 and limits the
  // search to 4 QTL; an empty one gives -1 and the loop does not run.
  const int limit = std::min(kMaxTwoGenotypeQtl, static_cast<int>(models.size()) - 1);
  while (search.qtlCount < limit) {
    const bool added = AddBestQtl(
        out, search, qtlThreshold, percentileColumns, settings, table, false, status,
        [&](MimSearchModel& model) { return ScanNewQtl(model, data, models, settings); });
    if (!added) return status;
    const int n = search.qtlCount;
    const int pairs = n * (n - 1) / 2;
    // One QTL has 0 pairs and skips the loop; 3 QTL have 3 pairs, tried until all are flagged or
    // one is rejected. The scan is repeated after an accepted pair because that pair changes the
    // model the others are tested against.
    while (CountFlagged(search.PairFlags(), pairs) < pairs) {
      const MimEpistasisScan found = ScanEpistasis(search, data, models, settings);
      if (found.cancelled) return MimSearchStatus::kCancelled;
      const double p = EmpiricalPValue(settings.replicates, found.bestScore, found.maxima.data());
      // This ends the pair rounds alone: the search goes on to the next QTL, and the rejected pair
      // leaves no row.
      if (p > epistasisThreshold) break;
      ReportPair(out, table, settings, -1, found.first, found.second, found.bestLR, found.bestScore,
                 p, found.maxima, percentileColumns);
      search.PairFlags()[found.pair] = 1;
    }
  }
  return status;
}

MimSearchStatus ForwardSearch3G(std::ostream& out, MimSearchModel& search, double qtlThreshold,
                                double epistasisThreshold, int percentileColumns, CMimData& data,
                                MimThreeGenotypeModels& models, const MimSearchSettings& settings,
                                CMimResultTable& table) {
  StartEmpty(search, table);
  MimSearchStatus status = MimSearchStatus::kDone;
  const int limit = std::min(kMaxThreeGenotypeQtl, static_cast<int>(models.size()) - 1);
  while (search.qtlCount < limit) {
    const bool added = AddBestQtl(
        out, search, qtlThreshold, percentileColumns, settings, table, true, status,
        [&](MimSearchModel& model) { return ScanNewQtl3G(model, data, models, settings); });
    if (!added) return status;
    const int n = search.qtlCount;
    if (n < 2) continue;
    // This one scan judges all the pairs and kinds, so an effect accepted below does not change
    // the score or the maxima used for those after it.
    const MimEpistasisScan found = ScanEpistasis3G(search, data, models, settings);
    if (found.cancelled) return MimSearchStatus::kCancelled;
    const int pairs = n * (n - 1) / 2;
    for (int kind = 0; kind < kMimEpistasisKinds; ++kind) {
      for (int k = 0; k < pairs; ++k) {
        if (search.PairFlags(kind)[k] == 1) continue;
        const double score = found.score[kind][k];
        const double p = EmpiricalPValue(settings.replicates, score, found.maxima.data());
        if (p > epistasisThreshold) continue;
        int first = 0;
        int second = 0;
        PairNumberToQtls(k, n, first, second);
        ReportPair(out, table, settings, -(kind + 1), first, second, found.lr[kind][k], score, p,
                   found.maxima, percentileColumns);
        search.PairFlags(kind)[k] = 1;
      }
    }
  }
  return status;
}
