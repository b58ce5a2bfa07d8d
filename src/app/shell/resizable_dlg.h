#pragma once
// A dialog the user can resize. Registered controls move or stretch with
// its right and bottom edges; it never becomes smaller than the size it was
// created with; a size grip sits in its bottom-right corner; and the size
// the user gave it is kept in the settings (section: the template id in
// lower-case hexadecimal, keys "CX" and "CY") and restored when it opens
// again. The size is written only when the user has resized the dialog.

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class CResizableDlg : public platform::ui::Dialog {
 public:
  // Anchor flags of a registered control; a stretch takes precedence over
  // the move along the same edge.
  static constexpr int kMoveRight = 1;
  static constexpr int kMoveDown = 2;
  static constexpr int kStretchRight = 4;
  static constexpr int kStretchDown = 8;

  explicit CResizableDlg(int template_id, platform::ui::Window* owner = nullptr);

  // Registers a control by id; flags 0 are ignored.
  void AddControl(int control_id, int flags);
  // The settings section that keeps the size.
  virtual std::string GetProfileSection() const;

  bool OnInitDialog() override;
  void OnCreate() override;
  void OnSize(int cx, int cy) override;
  void OnGetMinMaxInfo(platform::ui::MinMaxInfo& info) override;
  void OnPaint(platform::ui::Canvas& canvas) override;
  void OnDestroy() override;

  int m_bPersistSize = 1;
  int m_bSizeGrip = 1;
  platform::ui::Size m_minSize;   // the creation size; 0 until created
  platform::ui::Size m_lastSize;  // the client size at the last size change
  int m_bResized = 0;             // a size change followed an earlier one
  std::vector<int> m_controls;    // id in the low 16 bits, flags in the high 16
  platform::ui::Rect m_gripRect;

 private:
  void MoveControls(int dx, int dy);
};
