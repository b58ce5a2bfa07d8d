/*
 * Edits a list of position records one at a time, directly in the caller's vector, which must
 * outlive the dialog. The total spin decides how many records can be reached, the current spin
 * picks one, and ShowRecord copies it into the text members and boxes. A chromosome step is stored
 * in the record at once, while the three texts reach it only through Update. The vector is never
 * resized here, so its size is the upper limit of the total.
 */
#include "app/graphs/add_qtl_pos_dlg.h"

#include <algorithm>
#include <optional>

#include "app/shell/number_boxes.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "platform/ui/controls.h"
#include "resources/result_graph_ids.h"

namespace ui = platform::ui;

namespace {

// Pads to at least six characters with one decimal, so 12.34 becomes "  12.3".
std::string Cm(double value) { return FormatText("%6.1f", value); }

// The position and the interval's ends take any number: an end below 0
// ("-1") is one not set yet, which takes the position.
constexpr NumberBoxRule kPositionBox{"QTL position (cM)"};
constexpr NumberBoxRule kLeftBox{"Interval left position"};
constexpr NumberBoxRule kRightBox{"Interval right position"};

// Update calls this only after UpdateData(true) has accepted the boxes, so the 0.0 is just a
// fallback.
double BoxNumber(const std::string& text) { return TypedNumber(text).value_or(0.0); }

}  // namespace

CAddQtlPosDlg::CAddQtlPosDlg(std::vector<QtlPositionRecord>& records, int chromosomes,
                             ui::Window* owner)
    : Dialog(resources::kAddQtlPosDialog, owner), m_records(records), m_chromosomes(chromosomes) {
  OnNotification(kTotalSpin, ui::Notify::kScroll, [this] { OnTotalChanged(); });
  OnNotification(kCurrentSpin, ui::Notify::kScroll, [this] { OnCurrentChanged(); });
  OnNotification(kChromosomeSpin, ui::Notify::kScroll, [this] { OnChromosomeChanged(); });
  OnNotification(kUpdate, ui::Notify::kClicked, [this] { Update(); });
}

void CAddQtlPosDlg::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Int(kTotal, m_total);
  exchange.Int(kCurrent, m_current);
  exchange.Int(kChromosome, m_chromosome);
  ExchangeNumberBox(exchange, kPosition, kPositionBox, m_position);
  ExchangeNumberBox(exchange, kLeft, kLeftBox, m_left);
  ExchangeNumberBox(exchange, kRight, kRightBox, m_right);
  exchange.Check(kLabels, m_labels);
}

bool CAddQtlPosDlg::OnInitDialog() {
  // The total is brought within the vector's size before ShowTotal, which may index the first
  // record.
  m_total = std::clamp(m_total, 0, static_cast<int>(m_records.size()));
  Spin(kTotalSpin).SetRange(0, static_cast<int>(m_records.size()));
  Spin(kTotalSpin).SetPos(m_total);
  ShowTotal();
  return true;
}

void CAddQtlPosDlg::EnableTexts(bool on) {
  for (int id : {kPosition, kLeft, kRight}) EnableItem(id, on);
}

void CAddQtlPosDlg::ShowTotal() {
  if (m_total > 0) {
    // Every change of the total goes back to record 1, so the current number cannot be left above
    // a reduced total.
    m_current = 1;
    Spin(kCurrentSpin).SetRange(1, m_total);
    Spin(kCurrentSpin).SetPos(1);
    EnableTexts(true);
    ShowRecord();
    return;
  }
  m_current = 0;
  m_chromosome = 0;
  // With no records both spins are pinned to 0, and m_current = 0 makes the range checks in the
  // other handlers skip the vector.
  Spin(kCurrentSpin).SetRange(0, 0);
  Spin(kCurrentSpin).SetPos(0);
  Spin(kChromosomeSpin).SetRange(0, 0);
  Spin(kChromosomeSpin).SetPos(0);
  m_position = m_left = m_right = "0";
  EnableTexts(false);
  UpdateData(false);
}

void CAddQtlPosDlg::ShowRecord() {
  const QtlPositionRecord& record = m_records[m_current - 1];
  // Records count chromosomes from 0 and the dialog from 1, so a stored 2 shows as 3. The inner
  // max keeps the upper bound of the clamp from falling below 1 when there are no chromosomes.
  m_chromosome = std::clamp(record.chromosome + 1, 1, std::max(1, m_chromosomes));
  m_position = Cm(record.position);
  m_left = Cm(record.left);
  m_right = Cm(record.right);
  Spin(kChromosomeSpin).SetRange(1, m_chromosomes);
  Spin(kChromosomeSpin).SetPos(m_chromosome);
  UpdateData(false);
}

void CAddQtlPosDlg::OnTotalChanged() {
  m_total = Spin(kTotalSpin).GetPos();
  ShowTotal();
  if (m_total == 0) {
    m_left = m_right = "-1";
    UpdateData(false);
  }
}

void CAddQtlPosDlg::OnCurrentChanged() {
  m_current = Spin(kCurrentSpin).GetPos();
  // ShowRecord overwrites the boxes, so texts typed for the previous record are lost unless Update
  // was pressed first.
  if (m_current >= 1 && m_current <= m_total) ShowRecord();
}

void CAddQtlPosDlg::OnChromosomeChanged() {
  m_chromosome = Spin(kChromosomeSpin).GetPos();
  if (m_current >= 1 && m_current <= m_total) m_records[m_current - 1].chromosome = m_chromosome - 1;
}

bool CAddQtlPosDlg::Update() {
  // A box that holds no number is refused, naming it, and the record stays
  // as it was.
  if (!UpdateData(true)) return false;
  // With no current record there is nothing to store, which counts as success so that OK can still
  // close the dialog.
  if (m_current < 1 || m_current > m_total) return true;
  QtlPositionRecord& record = m_records[m_current - 1];
  UpdateQtlPosition(record, BoxNumber(m_position), BoxNumber(m_left), BoxNumber(m_right));
  // The texts are read back from the record, so the boxes show what UpdateQtlPosition stored,
  // rounded to one decimal.
  m_position = Cm(record.position);
  m_left = Cm(record.left);
  m_right = Cm(record.right);
  UpdateData(false);
  return true;
}

void CAddQtlPosDlg::OnOK() {
  if (!Update() || !UpdateData(true)) return;
  // UpdateData also reads m_total from its box, so it is limited again before the caller uses it.
  m_total = std::clamp(m_total, 0, static_cast<int>(m_records.size()));
  EndDialog(platform::IDOK);
}
