#pragma once
// The parameters of a map estimation ("Orderer Parameters Setting"): the
// random seed with a button that draws the next one, the linkage map method,
// the segregation and linkage test sizes on spins in steps of 0.01, the
// permutations (shown only: the estimation runs without), the map function,
// the objective function, and the number of anchor markers, whose places
// "Parameter..." sets (CAnchorMarkerDlg). The caller gives the whole cross
// text; the dialog lists its markers and, when the text has no marker block,
// says so and cancels itself. OK puts the anchors' tags into the text.

#include <string>
#include <vector>

#include "import_export/anchor_markers.h"
#include "import_export/map_estimation.h"
#include "platform/ui/dialog.h"

class COrdererParamsDlg : public platform::ui::Dialog {
 public:
  static constexpr int kSeed = 1298;
  static constexpr int kRandomSeed = 1072;
  static constexpr int kMethod = 1356;
  static constexpr int kSegregation = 1357;
  static constexpr int kSegregationSpin = 1358;
  static constexpr int kLinkage = 1359;
  static constexpr int kLinkageSpin = 1360;
  static constexpr int kPermutations = 1361;
  static constexpr int kMapFunction = 1154;
  static constexpr int kObjective = 1155;
  static constexpr int kAnchorCount = 1362;
  static constexpr int kAnchorCountSpin = 1363;
  static constexpr int kAnchorParameters = 1133;

  explicit COrdererParamsDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnOK() override;

  // The settings the estimation runs with.
  OrdererSettings Settings() const;
  // The most anchors the marker count allows: the markers, at most 100.
  int MaxAnchors() const { return static_cast<int>(m_anchors.size()); }

  std::string m_crossText;  // set before the dialog runs; receives the anchor tags
  std::int32_t m_seed = OrdererSettings{}.seed;
  std::string m_method;
  double m_segregation = 0.01;
  double m_linkage = 0.35;
  std::string m_permutations;
  std::string m_mapFunction;
  std::string m_objective;
  int m_anchorCount = 0;                 // the anchors to use, 0 to MaxAnchors()
  std::vector<std::string> m_markerNames;
  std::vector<AnchorMarker> m_anchors;   // one offered per marker, up to 100
  bool m_anchorsConfirmed = false;       // set when the anchor dialog closed with OK

 private:
  void OnRandomSeed();
  void OnAnchorCountChanged();
  void OnAnchorParameters();
};
