/*
 * Builds chains of markers from pairwise recombination fractions, then sets their numbers and
 * directions. A chain starts from the tightest free pair and takes one marker at a time at
 * whichever end has the closer candidate. Nodes move within the list as they join, so list order
 * inside a group equals position order, and the ordering step relies on that when it reverses and
 * relinks groups. Chromosome 0 marks a free node, the state that successive growing calls share.
 * Ordering links back only groups 1 and up, so a node still in group 0 would drop out of the list.
 */
#include "engine/modules/orderer_linkage_groups.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/file_words.h"
#include "engine/core/genome_node.h"
#include "engine/core/params.h"

namespace engine {
namespace {

// The fraction from which every search for the closest marker starts: a pair
// must be strictly closer to be taken.
constexpr double kUnlinked = 0.5;

double fraction(genome_node** nodes, int i, int j) { return nodes[i]->values[j]; }

// The ungrouped node closest to node `end` (the first one on ties), with its
// fraction in *best; 0 when none is closer than kUnlinked.
int closest_ungrouped(int end, int M, genome_node** nodes, double* best) {
  int closest = 0;
  *best = kUnlinked;
  for (int k = 1; k <= M; ++k) {
    // This also rules out the end node itself, which already has its group number.
    if (nodes[k]->chromosome != 0) continue;
    const double r = fraction(nodes, k, end);
    if (r < *best) {
      *best = r;
      closest = k;
    }
  }
  return closest;
}

void join_group(genome_node* node, int g, int position) {
  node->chromosome = g;
  node->marker = position;
}

// The name buffer must hold at least 256 bytes; a longer name is cut to 255 characters.
void set_node_name(genome_node* node, const std::string& name) {
  std::strncpy(node->name, name.c_str(), 255);
  node->name[255] = '\0';
}

// Gives group a the number b and group b the number a.
void exchange_group_numbers(genome_node* first, int a, int b) {
  // One pass with an else branch is enough: a node just changed from a to b is not tested again
  // and so cannot change back.
  for (genome_node* node = first; node != nullptr; node = node->next) {
    if (node->chromosome == a) {
      node->chromosome = b;
    } else if (node->chromosome == b) {
      node->chromosome = a;
    }
  }
}

// Reverses a group's nodes (in position order): positions run the other way
// and each fraction stays with its pair of markers.
void reverse_group(std::vector<genome_node*>& group) {
  const int n = static_cast<int>(group.size());
  // The distances are copied first because the loop below overwrites them. With distances 0.1,
  // 0.2, 0 for markers A B C, the order C B A gets 0.2, 0.1, 0.
  std::vector<double> distances(group.size());
  for (int k = 0; k < n; ++k) distances[k] = group[k]->distance;
  std::reverse(group.begin(), group.end());
  for (int m = 0; m < n; ++m) {
    genome_node* node = group[m];
    node->marker = m + 1;
    node->distance = m < n - 1 ? distances[n - 2 - m] : 0.0;
  }
}

}  // namespace

int grow_linkage_group(int g, int M, genome_node** nodes, const params* P) {
  int left = 0;
  int right = 0;
  double seed = kUnlinked;
  for (int i = 1; i <= M; ++i) {
    if (nodes[i]->chromosome != 0) continue;
    for (int j = i + 1; j <= M; ++j) {
      if (nodes[j]->chromosome != 0) continue;
      if (fraction(nodes, i, j) < seed) {
        seed = fraction(nodes, i, j);
        left = i;
        right = j;
      }
    }
  }
  // An ordererlink above 0.5 does not loosen the limit, because the search itself accepts only
  // pairs below 0.5.
  if (left == 0 || !(seed < P->ordererlink)) return 0;

  genome_node* L = nodes[left];
  genome_node* R = nodes[right];
  join_group(L, g, 1);
  join_group(R, g, 2);
  move_node_before(L, nullptr);
  move_node_before(R, nullptr);
  L->distance = seed;
  R->distance = 0.0;

  for (;;) {
    double to_left = kUnlinked;
    double to_right = kUnlinked;
    const int k_left = closest_ungrouped(L->qtl_flag, M, nodes, &to_left);
    const int k_right = closest_ungrouped(R->qtl_flag, M, nodes, &to_right);
    // Only the closer end needs the threshold test: if its candidate is too far away, so is the
    // other end's. When neither end has a candidate both fractions are 0.5, and this branch ends
    // the loop through k_right == 0.
    if (to_right <= to_left) {
      if (k_right == 0 || !(to_right < P->ordererlink)) break;
      genome_node* added = nodes[k_right];
      join_group(added, g, R->marker + 1);
      move_node_before(added, nullptr);
      R->distance = to_right;
      added->distance = 0.0;
      R = added;
    } else {
      // Here to_left is below to_right and so below 0.5, which means k_left is a real index.
      if (!(to_left < P->ordererlink)) break;
      genome_node* added = nodes[k_left];
      // Positions on the left run down through 0 and below while the chain grows; the renumbering
      // after the loop makes them start at 1.
      join_group(added, g, L->marker - 1);
      move_node_before(added, L);
      added->distance = to_left;
      L = added;
    }
  }

  int smallest = 1;
  for (int k = 1; k <= M; ++k) {
    if (nodes[k]->chromosome == g) smallest = std::min(smallest, nodes[k]->marker);
  }
  // Positions -1, 0, 1, 2 have smallest -1, so 2 is added to each and they become 1, 2, 3, 4.
  if (smallest <= 0) {
    for (int k = 1; k <= M; ++k) {
      if (nodes[k]->chromosome == g) nodes[k]->marker += 1 - smallest;
    }
  }
  return g + 1;
}

std::optional<AnchorName> parse_anchor_name(const std::string& name, int groups) {
  static constexpr std::size_t kMaxDigits = 9;
  const std::string lower = lower_case(name);
  // Eleven characters make indices 7 and 8 readable; the test on bar below rejects an empty marker
  // name.
  if (lower.size() < 11 || lower.compare(0, 7, "anchor|") != 0) return std::nullopt;
  const char side = lower[7];
  if ((side != 'l' && side != 'r') || lower[8] != '|') return std::nullopt;
  const std::size_t bar = lower.find('|', 9);
  if (bar == std::string::npos || bar == 9 || bar - 9 > kMaxDigits || bar + 1 >= lower.size()) {
    return std::nullopt;
  }
  // For "Anchor|L|12|Abc" the bar is at 11, group becomes 1 and then 12, and the marker is "abc".
  // Nine digits at most keep the number within a 32-bit int.
  int group = 0;
  for (std::size_t k = 9; k < bar; ++k) {
    if (!std::isdigit(static_cast<unsigned char>(lower[k]))) return std::nullopt;
    group = 10 * group + (lower[k] - '0');
  }
  if (group < 1 || group > groups) return std::nullopt;
  return AnchorName{side, group, lower.substr(bar + 1)};
}

genome_node* order_linkage_groups(genome_node* first) {
  first = genome_first(first);
  int G = 0;
  for (genome_node* node = first; node != nullptr; node = node->next) G = std::max(G, node->chromosome);
  if (G == 0) return first;
  std::vector<int> sizes(G + 1, 0);
  std::vector<char> reversed(G + 1, 0);
  for (genome_node* node = first; node != nullptr; node = node->next) ++sizes[node->chromosome];

  for (genome_node* node = first; node != nullptr; node = node->next) {
    if (node->name == nullptr) continue;
    const std::optional<AnchorName> anchor = parse_anchor_name(node->name, G);
    if (!anchor) continue;
    const int old = node->chromosome;
    const int number = anchor->group;
    if (old != number) {
      exchange_group_numbers(first, old, number);
      // Sizes and reversal marks are indexed by group number, so they must follow the exchange for
      // later anchors to read the right entries.
      std::swap(sizes[old], sizes[number]);
      std::swap(reversed[old], reversed[number]);
    }
    set_node_name(node, anchor->marker);
    // In a group of 5, half is 2: an 'l' anchor at position 3 asks for reversal, as does an 'r'
    // anchor at position 1. Positions do not change in this loop, and the mark is set rather than
    // toggled, so two agreeing anchors do not cancel out.
    const int half = sizes[number] / 2;
    if ((anchor->side == 'l' && node->marker > half) || (anchor->side == 'r' && node->marker < half)) {
      reversed[number] = 1;
    }
  }

  // All nodes are collected before any link is rewritten, since this walk still needs the old next
  // pointers.
  std::vector<std::vector<genome_node*>> groups(G + 1);
  for (genome_node* node = first; node != nullptr; node = node->next) {
    groups[node->chromosome].push_back(node);
  }
  genome_node* previous = nullptr;
  genome_node* head = nullptr;
  for (int g = 1; g <= G; ++g) {
    std::vector<genome_node*>& group = groups[g];
    if (reversed[g]) reverse_group(group);
    for (genome_node* node : group) {
      node->prev = previous;
      if (previous != nullptr) {
        previous->next = node;
      } else {
        head = node;
      }
      previous = node;
    }
  }
  if (previous != nullptr) previous->next = nullptr;
  return head;
}

}  // namespace engine
