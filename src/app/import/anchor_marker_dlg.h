#pragma once
// The places of the anchor markers of a map estimation ("Anchor marker
// parameters set"): for the current anchor (1 to N) its marker, its
// chromosome number (1 to N) and its end of the chromosome. The anchors are
// the caller's, edited in place; OK keeps them only when they obey the
// anchor rules (CheckAnchors), else it names the rule broken and stays open.

#include <string>
#include <vector>

#include "import_export/anchor_markers.h"
#include "platform/ui/dialog.h"

class CAnchorMarkerDlg : public platform::ui::Dialog {
 public:
  static constexpr int kCurrent = 1362;
  static constexpr int kCurrentSpin = 1363;
  static constexpr int kMarker = 1360;
  static constexpr int kChromosome = 1367;
  static constexpr int kChromosomeSpin = 1186;
  static constexpr int kSide = 1366;

  // The first `count` anchors are edited; `marker_names` are the markers the
  // cross text lists. Both outlive the dialog.
  CAnchorMarkerDlg(std::vector<AnchorMarker>& anchors, int count,
                   const std::vector<std::string>& marker_names,
                   platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnOK() override;

  int m_current = 1;     // 1-based
  int m_chromosome = 1;  // the current anchor's, as shown

 private:
  AnchorMarker& Current() { return m_anchors[static_cast<std::size_t>(m_current - 1)]; }
  void ShowCurrentAnchor();
  void OnCurrentChanged();
  void OnChromosomeChanged();

  std::vector<AnchorMarker>& m_anchors;
  int m_count;
  const std::vector<std::string>& m_markerNames;
};
