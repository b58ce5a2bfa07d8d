/*
 * Writes QTL and QTL-pair results as text into the rows of a table sized beforehand, and sorts
 * parallel columns of effect rows. The two row adders share the table's rowcount, which is both
 * the number of rows in use and the index of the next free one, while the refine fill starts again
 * at row 0 and resets it. The sorters work on separate vectors instead of the table: they build
 * one text key per row, derive an order from the keys and apply it to whole columns.
 */
#include "analyses/mim/mim_result_table.h"

#include <algorithm>
#include <numeric>

#include "foundation/format_text.h"

namespace {

// Cells 0 to 3 identify the row and cells 4 to 6 hold its statistics, so writing up to row[6]
// needs this width.
constexpr size_t kRowCells = 7;

// Claims the row at rowcount and advances the count, or returns null when the table is full, since
// rows are not appended here. The pointer goes into table.rows and is good only until that vector
// is resized.
std::vector<std::string>* NextRow(CMimResultTable& table) {
  if (table.rowcount < 0 || table.rowcount >= static_cast<int>(table.rows.size())) return nullptr;
  std::vector<std::string>& row = table.rows[table.rowcount++];
  if (row.size() < kRowCells) row.resize(kRowCells);
  return &row;
}

void WriteStatistics(std::vector<std::string>& row, double lr, double score, double pvalue) {
  row[4] = FormatText("%f", lr);
  row[5] = FormatText("%f", score);
  row[6] = FormatText("%f", pvalue);
}

// The order that sorts the keys of rows first .. end-1 ascending by bytes,
// equal keys in their order: order[k] is the row that goes to place first + k.
std::vector<int> KeyOrder(int first, int end, const std::vector<std::string>& keys) {
  // An end at or below first gives an empty order, so nothing moves.
  std::vector<int> order(static_cast<size_t>(std::max(end - first, 0)));
  std::iota(order.begin(), order.end(), first);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
  return order;
}

// Gathers the moved values in a copy first, because writing in place would overwrite values still
// to be read. With first 2 and order {4, 2, 3}, old row 4 lands in place 2, old 2 in 3 and old 3
// in 4.
template <typename T>
void Reorder(int first, const std::vector<int>& order, std::vector<T>& values) {
  std::vector<T> moved;
  for (int row : order) moved.push_back(values[row]);
  std::copy(moved.begin(), moved.end(), values.begin() + first);
}

}  // namespace

// The row count given here is the capacity for the adders; negative sizes count as zero.
CMimResultTable NewCStringTable(int rows, int cells) {
  CMimResultTable table;
  table.rows.assign(static_cast<size_t>(std::max(rows, 0)),
                    std::vector<std::string>(static_cast<size_t>(std::max(cells, 0))));
  return table;
}

bool AddQtlResultRow(CMimResultTable& table, int replication, int qtl, int chromosome,
                     double position, double lr, double score, double pvalue) {
  std::vector<std::string>* row = NextRow(table);
  if (!row) return false;
  (*row)[0] = FormatText("%d", replication);
  (*row)[1] = FormatText("%d", qtl);
  (*row)[2] = FormatText("%d", chromosome);
  (*row)[3] = FormatText("%f", position);
  WriteStatistics(*row, lr, score, pvalue);
  return true;
}

// Uses the same layout as a QTL row, except that cells 2 and 3 hold the pair's two members.
bool AddPairResultRow(CMimResultTable& table, int replication, int code, int first, int second,
                      double lr, double score, double pvalue) {
  std::vector<std::string>* row = NextRow(table);
  if (!row) return false;
  (*row)[0] = FormatText("%d", replication);
  (*row)[1] = FormatText("%d", code);
  (*row)[2] = FormatText("%d", first);
  (*row)[3] = FormatText("%d", second);
  WriteStatistics(*row, lr, score, pvalue);
  return true;
}

void SetQtlRowPosition(CMimResultTable& table, int row, int chromosome, double position) {
  // Only rows already in use can be changed.
  if (row < 0 || row >= table.rowcount) return;
  table.rows[row][2] = FormatText("%d", chromosome);
  table.rows[row][3] = FormatText("%f", position);
}

void FillRefineResultTable(CMimResultTable& table, int qtlCount, const int* chromosomes,
                           const double* positions, const std::vector<MimQtlPair>& pairs,
                           const std::vector<double>& lr, const std::vector<double>& score,
                           const std::vector<double>& pvalue) {
  const int effects = qtlCount + static_cast<int>(pairs.size());
  // Effects beyond the table's rows are dropped: 3 QTLs and 2 pairs in a 4-row table lose the
  // second pair. Cell 0 is left as it was in the rows written.
  const int rows = std::min(effects, static_cast<int>(table.rows.size()));
  for (int e = 0; e < rows; ++e) {
    std::vector<std::string>& row = table.rows[e];
    if (row.size() < kRowCells) row.resize(kRowCells);
    if (e < qtlCount) {
      row[1] = FormatText("%d", e);
      row[2] = FormatText("%d", chromosomes[e]);
      row[3] = FormatText("%f", positions[e]);
    } else {
      // Pairs follow the QTLs, so with 3 QTLs effect 4 is pairs[1]; the statistics vectors must
      // use this same order.
      const MimQtlPair& pair = pairs[e - qtlCount];
      row[1] = "-1";
      row[2] = FormatText("%d", pair.first);
      row[3] = FormatText("%d", pair.second);
    }
    WriteStatistics(row, lr[e], score[e], pvalue[e]);
  }
  table.rowcount = rows;
}

void SortRowsByNameKey(int first, int end, std::vector<int>& firstQtl, std::vector<int>& secondQtl,
                       std::vector<std::string>& typeNames) {
  // Sized by end so that a key has its row's own index; those before first stay unused.
  std::vector<std::string> keys(static_cast<size_t>(std::max(end, 0)));
  for (int r = first; r < end; ++r) {
    // Numbers compare as text here: 10 gives "1000" and sorts before 2, which gives "200".
    keys[r] = FormatText("%s-%d-%d", typeNames[r].c_str(), firstQtl[r] * 100, secondQtl[r]);
  }
  const std::vector<int> order = KeyOrder(first, end, keys);
  Reorder(first, order, firstQtl);
  Reorder(first, order, secondQtl);
  Reorder(first, order, typeNames);
}

// Leaves the three key columns unmoved, so repeated calls can put several value columns into the
// same order.
void SortRowsByNumberKey(int first, int end, const std::vector<int>& firstQtl,
                         const std::vector<int>& secondQtl,
                         const std::vector<std::string>& typeNames, std::vector<double>& values) {
  std::vector<std::string> keys(static_cast<size_t>(std::max(end, 0)));
  for (int r = first; r < end; ++r) {
    keys[r] = FormatText("%d-%d-%s", firstQtl[r] * 100, secondQtl[r], typeNames[r].c_str());
  }
  Reorder(first, KeyOrder(first, end, keys), values);
}
