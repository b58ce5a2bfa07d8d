#pragma once
// The marker values that the regression modules use: for every marker node of
// the genome list and every individual, its genotype code when the genotype is
// fully observed (-1, 0 or 1), else (a dominant score or a missing genotype)
// its expected genotype value P(QQ) - P(qq) at the marker given the flanking
// markers. They do not depend on the trait, so a run computes them once.

#include <vector>

namespace engine {

struct genome_node;
struct individual;
struct params;

class MarkerValues {
 public:
  // The values of the individuals [1..n] at the marker nodes of the list
  // (left telomere intervals are skipped).
  MarkerValues(const params* P, const individual* individuals, int n, genome_node* first);

  int markers() const { return static_cast<int>(nodes_.size()) - 1; }
  int individuals() const { return n_; }

  // The node of marker m (1..markers()) in list order.
  genome_node* node(int m) const { return nodes_[m]; }

  // The values of marker m, addressed [1..individuals()].
  const double* values(int m) const {
    return values_.data() + static_cast<std::size_t>(m) * stride();
  }

 private:
  std::size_t stride() const { return static_cast<std::size_t>(n_) + 1; }

  int n_;
  std::vector<genome_node*> nodes_;  // [1..markers]
  std::vector<double> values_;       // marker m at [m * stride + i]
};

// The marker value of individual i at the node.
double marker_value(const params* P, const individual* individuals, int i, const genome_node* node);

}  // namespace engine
