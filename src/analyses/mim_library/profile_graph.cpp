/*
 * Computes the likelihood-ratio profile of a multi-QTL model along the map and formats it as the
 * text of a result graph. WalkPoints lays out the points and gives each the nearest model QTL on
 * its chromosome, if there is one. ProfileScan then fits two batches: points with an owner move
 * that QTL, the others add a new one. FillRow turns each pair of fits into a row, and
 * ProfileGraphText prints the rows in the order of the walk. Positions stay those of the source
 * until MapShift converts them for output.
 */
#include "analyses/mim_library/profile_graph.h"

#include <array>
#include <cmath>

#include "analyses/mim/mim_new_qtl_scan.h"
#include "analyses/mim_library/library_model.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/result_row.h"
#include "results/qrt_format.h"

namespace mim_library {
namespace {

constexpr double kEndTolerance = 0.001;  // cM

// The model QTL nearest x on chromosome c (the first on ties); -1 when the
// chromosome has none.
int Owner(const MimSearchModel& model, int c, double x) {
  // The strict comparison keeps the earlier QTL: with QTL at 10 and 30 cM, x = 20 stays with
  // whichever is listed first.
  int owner = -1;
  for (int q = 0; q < model.qtlCount; ++q) {
    if (model.chromosomes[q] != c) continue;
    if (owner < 0 || std::fabs(x - model.positions[q]) < std::fabs(x - model.positions[owner])) {
      owner = q;
    }
  }
  return owner;
}

std::vector<ProfilePoint> WalkPoints(const MimSearchModel& model, const CSourceData& source,
                                     double walk) {
  std::vector<ProfilePoint> points;
  for (int c = 0; c < source.m_chromosomeCount; ++c) {
    const int markers = source.m_markerCounts[c];
    if (markers < 1) continue;
    // The walk must be above zero, or the loop below would not end. With markers from 0 to 10.0005
    // cM and a 1-cM walk, the point at 10 is not below 9.9995, so the points run 0 to 9 and then
    // 10.0005.
    const double first = source.m_markers[c][0].m_position;
    const double last = source.m_markers[c][markers - 1].m_position;
    // Walk points closer to the last marker than the map's rounding give
    // way to it.
    for (int k = 0; first + k * walk < last - kEndTolerance; ++k) {
      // Multiplying k by the walk, rather than adding step to step, keeps rounding errors from
      // piling up along a long chromosome.
      points.push_back({c, first + k * walk, Owner(model, c, first + k * walk)});
    }
    // A chromosome with a single marker gets just this point.
    points.push_back({c, last, Owner(model, c, last)});
  }
  return points;
}

// Fills the row of a point from the fit of the model with the tested QTL
// (its effects at `places`) and the fit without it.
void FillRow(ProfilePoint& point, const ModelFit& with, const ModelFit& without,
             const std::vector<int>& places, bool threeGenotype) {
  // When either fit failed there is nothing to compare, so the row stays as WalkPoints created it.
  if (with.Failed() || without.Failed()) return;
  // Log-likelihoods of -100 with the QTL and -104.5 without it give an LR of 9.
  const double lr = 2.0 * (with.loglik - without.loglik);
  const double r2 = with.rsquared - without.rsquared;
  const double additive = with.values[places[0]];
  if (!threeGenotype) {
    point.row[kTwoGenotypeLr] = lr;
    point.row[kTwoGenotypeR2] = r2;
    point.row[kTwoGenotypeTr2] = with.rsquared;
    point.row[kTwoGenotypeAdditive] = additive;
    return;
  }
  const double dominance = with.values[places[1]];
  // Only the model with both effects was fitted, so the H1 and H2 columns repeat its estimates
  // instead of holding those of separate fits.
  point.row[kLrH0H3] = lr;
  point.row[kAdditiveH1] = additive;
  point.row[kAdditiveH3] = additive;
  point.row[kDominanceH2] = dominance;
  point.row[kDominanceH3] = dominance;
  point.row[kR2H3] = r2;
  point.row[kTr2H3] = with.rsquared;
}

std::string PointLine(const ProfilePoint& point, const CSourceData& source, bool threeGenotype,
                      const MapShift& shift) {
  // Flanking markers are looked up at the unshifted position, since source holds the marker
  // positions the walk used. A left marker that stays -1 is printed as marker 1.
  int left = -1;
  int right = -1;
  source.FindFlankingMarkers(point.chromosome, point.position, left, right);
  // The factor 0.01 turns cM into Morgans: 68.31 cM is printed as 0.6831.
  std::string line = FormatText("%d %d %7.4f", point.chromosome + 1, std::max(left, 0) + 1,
                                shift.MapPosition(point.chromosome, point.position) * 0.01);
  const int columns = threeGenotype ? kResultColumns : kTwoGenotypeResultColumns;
  // Printing starts at column 1, so row[0] is not written. The zeros that follow give lines of
  // both cross types the same number of columns.
  for (int column = 1; column <= columns; ++column) line += FormatText(" %.7f", point.row[column]);
  for (int column = columns; column < kResultColumns; ++column) line += " 0";
  return line + "\n";
}

}  // namespace

Profile ProfileScan(ModelFitter& fitter, const MimSearchModel& model, const CSourceData& source,
                    double walk, JobProgress& progress, const MapShift& shift) {
  const bool three = fitter.ThreeGenotype();
  Profile profile;
  profile.points = WalkPoints(model, source, walk);
  std::vector<ProfilePoint>& points = profile.points;
  const ModelFit base = fitter.Fit(model);
  const std::vector<ModelEffect> effects = ListModelEffects(model, three);

  // Points of the model's QTL: the QTL moved there, against the model with
  // its effects held at zero (which does not depend on where it lies).
  std::vector<int> owned;
  // Both lists hold indices into points, so that result c of a batch finds its way back to its
  // row.
  std::vector<int> placed;
  for (int p = 0; p < static_cast<int>(points.size()); ++p) {
    (points[p].owner >= 0 ? owned : placed).push_back(p);
  }
  // One reduced fit per QTL serves all the points it owns.
  std::vector<ModelFit> without(model.qtlCount);
  for (int q = 0; q < model.qtlCount; ++q) {
    without[q] = fitter.FitHolding(model, EffectsOfQtl(effects, q));
  }
  const CandidateFits moved =
      fitter.FitCandidates(static_cast<int>(owned.size()), [&](int c, Candidate& candidate) {
        const ProfilePoint& point = points[owned[c]];
        candidate.model = model;
        candidate.model.positions[point.owner] = point.position;
        progress.Status("Chr-%02d %.1f cM : profile", point.chromosome + 1,
                        shift.MapPosition(point.chromosome, point.position));
      });
  // Points of chromosomes without QTL: a new QTL there, against the model.
  const bool room = model.qtlCount < kMimSearchMaxQtl;
  // At kMimSearchMaxQtl no further QTL fits: the second batch is then empty and the rows of its
  // points stay unfilled.
  const MimSearchModel grown = room ? WithNewQtl(model, three) : model;
  // The new QTL comes after the existing ones, so its index is the old count.
  const int n = model.qtlCount;
  const CandidateFits added = fitter.FitCandidates(
      room ? static_cast<int>(placed.size()) : 0, [&](int c, Candidate& candidate) {
        const ProfilePoint& point = points[placed[c]];
        candidate.model = grown;
        candidate.model.chromosomes[n] = point.chromosome;
        candidate.model.positions[n] = point.position;
        progress.Status("Chr-%02d %.1f cM : profile", point.chromosome + 1,
                        shift.MapPosition(point.chromosome, point.position));
      });
  // This must come before the results are read, as a cancelled batch may lack fits; the points are
  // returned with unfilled rows.
  if (moved.cancelled || added.cancelled || progress.Cancelled()) {
    profile.cancelled = true;
    return profile;
  }
  for (int c = 0; c < static_cast<int>(owned.size()); ++c) {
    ProfilePoint& point = points[owned[c]];
    FillRow(point, moved.full[c], without[point.owner], EffectsOfQtl(effects, point.owner), three);
  }
  if (room) {
    // The places come from the grown model's effect list, because the list of the input model has
    // no effects for QTL n.
    const std::vector<int> places = EffectsOfQtl(ListModelEffects(grown, three), n);
    for (int c = 0; c < static_cast<int>(placed.size()); ++c) {
      FillRow(points[placed[c]], added.full[c], base, places, three);
    }
  }

  return profile;
}

std::string ProfileGraphText(const Profile& profile, const CSourceData& source, bool threeGenotype,
                             const MapShift& shift) {
  std::string text = std::string(kQrtTitleLine1) + "\r\n" + kQrtTitleLine2 + "\r\n\r\n-s\r\n";
  for (const ProfilePoint& point : profile.points) {
    text += PointLine(point, source, threeGenotype, shift);
  }
  text += "-e\r\n\r\n";
  return text;
}

}  // namespace mim_library
