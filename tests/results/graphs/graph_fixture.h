#pragma once
// Small mapping results built in memory for the graph tests: chromosomes
// with their markers, traits with profile points every 10 cM whose slots a
// function fills; and the curves of a recorded picture.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/picture.h"
#include "results/mapping_result.h"

struct FixtureChromosome {
  std::string name;
  std::vector<double> markers;  // positions, cM
};

// slot value of (trait, chromosome, position, slot)
using SlotValue = std::function<double(int, int, double, int)>;

inline std::shared_ptr<CMappingResult> MakeResult(const std::vector<FixtureChromosome>& chromosomes,
                                                  int traits, int cross_code, const SlotValue& value,
                                                  double step = 10.0) {
  auto result = std::make_shared<CMappingResult>();
  result->m_tnum = traits;
  for (int t = 0; t < traits; ++t) {
    result->m_traitnames.push_back("trait" + std::to_string(t + 1));
    result->m_traitsd.push_back(2.0);
    result->m_threshold.push_back(11.5);
  }
  result->m_cnum = static_cast<int>(chromosomes.size());
  result->m_crosscode = cross_code;
  result->m_mtraits = "-1";
  for (std::size_t k = 0; k < chromosomes.size(); ++k) {
    const FixtureChromosome& chromosome = chromosomes[k];
    result->m_chrnames.push_back(chromosome.name);
    result->m_mknum.push_back(static_cast<int>(chromosome.markers.size()));
    std::vector<QrtMarker> markers;
    for (std::size_t m = 0; m < chromosome.markers.size(); ++m)
      markers.push_back({chromosome.name + "m" + std::to_string(m + 1), chromosome.markers[m], 0.0});
    result->m_markers.push_back(markers);
    std::vector<std::vector<QrtPoint>> per_trait(traits);
    std::vector<int> counts;
    const double first = chromosome.markers.empty() ? 0.0 : chromosome.markers.front();
    const double last = chromosome.markers.empty() ? 0.0 : chromosome.markers.back();
    for (int t = 0; t < traits; ++t) {
      for (double p = first; p <= last + 1e-9; p += step) {
        QrtPoint point;
        point.slot[0] = p;
        for (int s = 1; s < kQrtSlotCount; ++s) point.slot[s] = value(t, static_cast<int>(k), p, s);
        per_trait[t].push_back(point);
      }
      counts.push_back(static_cast<int>(per_trait[t].size()));
    }
    result->m_points.push_back(per_trait);
    result->m_ptnum.push_back(counts);
  }
  return result;
}

// Two chromosomes: "c1" with markers at 0, 50 and 100 cM, "c2" at 10 and 70.
inline std::vector<FixtureChromosome> TwoChromosomes() {
  return {{"c1", {0.0, 50.0, 100.0}}, {"c2", {10.0, 70.0}}};
}

// The curves of a picture that lie wholly at or above the height y (the
// profiles of a result graph, above its effect window), in drawing order.
inline std::vector<platform::ui::DrawOp> CurvesAbove(const platform::ui::Picture& picture, int y) {
  std::vector<platform::ui::DrawOp> curves;
  for (const platform::ui::DrawOp& op : picture.ops) {
    if (op.kind != platform::ui::DrawKind::kPolyline) continue;
    bool above = true;
    for (const platform::ui::Point& point : op.points) above = above && point.y <= y;
    if (above) curves.push_back(op);
  }
  return curves;
}

// The leftmost and rightmost x of a curve.
inline std::pair<int, int> XRange(const platform::ui::DrawOp& curve) {
  std::pair<int, int> range{curve.points.front().x, curve.points.front().x};
  for (const platform::ui::Point& point : curve.points) {
    range.first = std::min(range.first, point.x);
    range.second = std::max(range.second, point.x);
  }
  return range;
}
