/*
 * Computes, for one individual, the probability of each QTL genotype at every whole cM of every
 * chromosome by combining marker information from both sides. The constructor tabulates transition
 * matrices once, per marker interval and per whole-cM distance, so that Fill only looks them up.
 * For each chromosome, Fill has SideVectors build a left and a right vector per marker, then
 * carries the two vectors flanking a position to it, multiplies them by the priors and normalises.
 * Vectors have three elements even for two genotypes, where the third has no part in the sums.
 */
#include "analyses/multi_location/marker_genotype_probabilities.h"

#include "dataset/genotype_probabilities.h"
#include "foundation/map_functions.h"
#include "foundation/matrix.h"

namespace multi_location {

namespace {

// The cross codes and generations of the data set's transition matrices:
// a first backcross, and the F2.
constexpr int kBackcrossCode = 6;
constexpr int kBackcrossGeneration = 1;
constexpr int kSelfedCode = 1;
constexpr int kIntercrossGeneration = 2;

}  // namespace

// Keeps a reference to the map, which must therefore outlive this object. TransitionOver relies on
// type_ and genotypes_, both set before the body runs.
MarkerGenotypeProbabilities::MarkerGenotypeProbabilities(const MarkerMap& map, int type,
                                                         const std::vector<double>& priors)
    : map_(map), type_(type), genotypes_(type == 1 ? 2 : 3), priors_(priors) {
  for (int m = 0; m <= map.markers; ++m)
    markerInterval_.push_back(TransitionOver(map.fraction[static_cast<size_t>(m)]));
  // Indexed by whole cM and converted to Morgans for the map function. BuildMarkerMap refuses
  // chromosomes whose truncated length exceeds kMaxPosition, so distances within a chromosome of
  // its maps stay inside this table.
  for (int d = 0; d <= kMaxPosition; ++d)
    overDistance_.push_back(TransitionOver(RecombinationFraction(d / 100.0, true)));
}

MarkerGenotypeProbabilities::Transition MarkerGenotypeProbabilities::TransitionOver(
    double fraction) const {
  CMatrix m(genotypes_, genotypes_, 0.0);
  if (type_ == 1) {
    FillTransitionMatrices(m, kBackcrossCode, kBackcrossGeneration, fraction);
  } else {
    FillTransitionMatrices(m, kSelfedCode, kIntercrossGeneration, fraction);
  }
  Transition t{};
  for (int g = 0; g < genotypes_; ++g) {
    for (int h = 0; h < genotypes_; ++h)
      t[static_cast<size_t>(g)][static_cast<size_t>(h)] = m(g, h);
  }
  return t;
}

MarkerGenotypeProbabilities::Vector MarkerGenotypeProbabilities::Compatibility(int code) const {
  // A code naming a single genotype gives a unit vector: code 2 becomes {0, 1, 0}.
  if (code >= 1 && code <= genotypes_) {
    Vector v{};
    v[static_cast<size_t>(code - 1)] = 1.0;
    return v;
  }
  if (type_ == 2 && code == 4) return {1.0, 1.0, 0.0};
  if (type_ == 2 && code == 5) return {0.0, 1.0, 1.0};
  // The remaining codes exclude nothing: type 1 code 3 gives {1, 1, 0}, where the last 0 is only
  // padding.
  return {1.0, 1.0, genotypes_ == 3 ? 1.0 : 0.0};
}

// With rows {0.9, 0.1} and {0.1, 0.9} in t, v = {1, 0} and c all ones, the result is {0.9, 0.1}; c
// = {0, 1} would leave {0, 0.1}. Results are not rescaled here.
MarkerGenotypeProbabilities::Vector MarkerGenotypeProbabilities::Carry(const Transition& t,
                                                                       const Vector& v,
                                                                       const Vector& c) const {
  Vector out{};
  for (int g = 0; g < genotypes_; ++g) {
    double sum = 0.0;
    for (int h = 0; h < genotypes_; ++h)
      sum += t[static_cast<size_t>(g)][static_cast<size_t>(h)] * v[static_cast<size_t>(h)];
    out[static_cast<size_t>(g)] = sum * c[static_cast<size_t>(g)];
  }
  return out;
}

// The walks stay on the chromosome: its first and last markers end them
// whatever the fraction beyond.
void MarkerGenotypeProbabilities::SideVectors(const std::vector<int>& codes, int chromosome,
                                              std::vector<Vector>& left,
                                              std::vector<Vector>& right) const {
  const int first = map_.firstMarker[static_cast<size_t>(chromosome)];
  const int last = map_.lastMarker[static_cast<size_t>(chromosome)];
  const auto code = [&](int m) { return codes[static_cast<size_t>(m)]; };
  const auto fraction = [&](int m) { return map_.fraction[static_cast<size_t>(m)]; };
  for (int m = first; m <= last; ++m) {
    // A fully informative marker fixes the genotype, so markers beyond it add nothing and the walk
    // can stop. fraction(from - 1) belongs to the interval just left of `from`.
    int from = m;
    while (!FullyInformative(code(from)) && from > first && fraction(from - 1) < 0.5) --from;
    Vector v = Compatibility(code(from));
    // For type 1 codes 1, 3, 3 the walk from marker 3 reaches marker 1, and the vector then passes
    // through markers 2 and 3. left[m] thus already includes marker m's own compatibility.
    for (int j = from + 1; j <= m; ++j)
      v = Carry(markerInterval_[static_cast<size_t>(j - 1)], v, Compatibility(code(j)));
    left[static_cast<size_t>(m)] = v;

    from = m;
    while (!FullyInformative(code(from)) && from < last && fraction(from) < 0.5) ++from;
    v = Compatibility(code(from));
    // The mirror of the left side: going down to j crosses the interval between j and j + 1, hence
    // index j and not j - 1.
    for (int j = from - 1; j >= m; --j)
      v = Carry(markerInterval_[static_cast<size_t>(j)], v, Compatibility(code(j)));
    right[static_cast<size_t>(m)] = v;
  }
}

void MarkerGenotypeProbabilities::Fill(int individual, const std::vector<int>& codes,
                                       QtlGenotypeGrid& grid) const {
  // Indexed by map marker and shared by all chromosomes; SideVectors writes only the entries of
  // the chromosome it is given.
  std::vector<Vector> left(static_cast<size_t>(map_.markers) + 1);
  std::vector<Vector> right(static_cast<size_t>(map_.markers) + 1);
  const Vector ones{1.0, 1.0, 1.0};
  for (int c = 1; c <= map_.chromosomes; ++c) {
    SideVectors(codes, c, left, right);
    const int first = map_.firstMarker[static_cast<size_t>(c)];
    const int last = map_.lastMarker[static_cast<size_t>(c)];
    const int end = static_cast<int>(map_.length[static_cast<size_t>(c)]);
    int a = first;  // the interval (a, b) holding x: it ends at its right marker
    for (int x = 0; x <= end; ++x) {
      while (a + 1 < last && x > map_.markerPosition[static_cast<size_t>(a + 1)]) ++a;
      // On a chromosome with one marker b equals a, and that marker serves as both neighbours of
      // its single position 0.
      const int b = a < last ? a + 1 : a;
      // With markers at 0, 12 and 30, x = 12 still uses the first interval (distances 12 and 0),
      // and x = 13 the second (1 and 17). Neither distance goes negative, because x stops at the
      // last marker's truncated position.
      const int toLeft = x - map_.markerPosition[static_cast<size_t>(a)];
      const int toRight = map_.markerPosition[static_cast<size_t>(b)] - x;
      // No marker is observed at x itself, so the compatibility is all ones.
      const Vector u =
          Carry(overDistance_[static_cast<size_t>(toLeft)], left[static_cast<size_t>(a)], ones);
      const Vector w =
          Carry(overDistance_[static_cast<size_t>(toRight)], right[static_cast<size_t>(b)], ones);
      double* p = grid.At(individual, c, x);
      double sum = 0.0;
      for (int g = 0; g < genotypes_; ++g) {
        p[g] =
            priors_[static_cast<size_t>(g)] * u[static_cast<size_t>(g)] * w[static_cast<size_t>(g)];
        sum += p[g];
      }
      // Products 0.2 and 0.6 become 0.25 and 0.75; the test on sum avoids dividing 0 by 0.
      for (int g = 0; g < genotypes_ && sum > 0.0; ++g) p[g] /= sum;
    }
  }
}

}  // namespace multi_location
