/*
 * Keeps a resizable dialog's controls, grip and stored size in step with its window. OnCreate
 * records the starting size, and OnSize compares each new size with m_lastSize and passes the
 * difference to MoveControls. AddControl must therefore have registered a control before a size
 * change that is to move it. OnInitDialog applies the stored size, and OnDestroy writes the
 * current one and clears the record for the next opening.
 */
#include "app/shell/resizable_dlg.h"

#include "foundation/format_text.h"
#include "platform/settings.h"
#include "platform/ui/canvas.h"

namespace ui = platform::ui;

namespace {

// The size grip's square, as wide as a scroll bar's arrow.
constexpr int kGripSize = 16;

}  // namespace

CResizableDlg::CResizableDlg(int template_id, ui::Window* owner) : Dialog(template_id, owner) {}

void CResizableDlg::AddControl(int control_id, int flags) {
  if (flags == 0) return;
  // Id 1005 (0x3ED) with flags 6, move down and stretch right, becomes 0x603ED. Ids must fit in 16
  // bits.
  m_controls.push_back((control_id & 0xFFFF) | (flags << 16));
}

std::string CResizableDlg::GetProfileSection() const { return FormatText("%x", TemplateId()); }

void CResizableDlg::OnCreate() {
  Dialog::OnCreate();
  m_minSize = ClientSize();
  // The window has its creation size: later changes move the controls.
  m_lastSize = ClientSize();
}

bool CResizableDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  if (m_bPersistSize) {
    const std::string section = GetProfileSection();
    const int cx = platform::AppSettings().GetInt(section, "CX", 0);
    const int cy = platform::AppSettings().GetInt(section, "CY", 0);
    // 0 is the default for a missing key, so a half-stored size is ignored.
    if (cx != 0 && cy != 0) {
      const ui::Rect rect = GetRect();
      SetRect({rect.left, rect.top, rect.left + cx, rect.top + cy});
    }
  }
  return false;
}

void CResizableDlg::OnGetMinMaxInfo(ui::MinMaxInfo& info) {
  if (m_minSize.cx > 0 && m_minSize.cy > 0) info.min_track = m_minSize;
}

void CResizableDlg::OnSize(int cx, int cy) {
  Dialog::OnSize(cx, cy);
  // A zero width means no earlier size is known, so there is no difference to apply and the change
  // does not count as a resize.
  if (m_lastSize.cx != 0) {
    m_bResized = 1;
    MoveControls(cx - m_lastSize.cx, cy - m_lastSize.cy);
  }
  m_lastSize = {cx, cy};
  if (m_bSizeGrip) Invalidate();
}

void CResizableDlg::MoveControls(int dx, int dy) {
  for (int entry : m_controls) {
    const int flags = entry >> 16;
    ui::Window* control = FindChild(entry & 0xFFFF);
    if (control == nullptr) continue;
    ui::Rect rect = control->GetRect();
    // With dx 10, a control spanning 20 to 80 becomes 20 to 90 when stretched and 30 to 90 when
    // moved.
    if (flags & kStretchRight) {
      rect.right += dx;
    } else if (flags & kMoveRight) {
      rect.left += dx;
      rect.right += dx;
    }
    if (flags & kStretchDown) {
      rect.bottom += dy;
    } else if (flags & kMoveDown) {
      rect.top += dy;
      rect.bottom += dy;
    }
    control->SetRect(rect);
  }
}

void CResizableDlg::OnPaint(ui::Canvas& canvas) {
  Dialog::OnPaint(canvas);
  if (!m_bSizeGrip) return;
  const ui::Size client = ClientSize();
  m_gripRect = {client.cx - kGripSize, client.cy - kGripSize, client.cx, client.cy};
  // Three diagonal ridges, as the system draws a size grip.
  for (int offset = 4; offset < kGripSize; offset += 4) {
    canvas.MoveTo(m_gripRect.right - offset, m_gripRect.bottom - 1);
    canvas.LineTo(m_gripRect.right - 1, m_gripRect.bottom - offset);
  }
}

void CResizableDlg::OnDestroy() {
  if (m_bPersistSize && m_bResized && m_lastSize.cx != 0 && m_lastSize.cy != 0) {
    // Read before Dialog::OnDestroy runs, while the window can still report its size.
    const ui::Size size = ClientSize();
    platform::AppSettings().WriteStrings(GetProfileSection(), {{"CX", FormatText("%d", size.cx)},
                                                               {"CY", FormatText("%d", size.cy)}});
  }
  m_lastSize = {};
  m_minSize = {};
  m_bResized = 0;
  Dialog::OnDestroy();
}
