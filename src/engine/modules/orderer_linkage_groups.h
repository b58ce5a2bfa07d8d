#pragma once
// Linkage groups of the map estimation: chains grown from the tightest pair of
// markers, then numbered and oriented by the anchor markers named in the data.
//
// The nodes [1..M] of the node vector carry the recombination fractions to
// every other node in `values` (by node index), their index in `qtl_flag`,
// their group in `chromosome` (0: none yet) and their place in the group in
// `marker`; `distance` is the recombination fraction to the next marker of the
// group (0 for the last).

#include <optional>
#include <string>

namespace engine {

struct genome_node;
struct params;

// Grows group g: seeds it with the tightest pair of ungrouped markers and
// extends it at either end with the ungrouped marker closest to that end,
// while the fraction stays below P->ordererlink (ties go to the right end).
// The group's nodes move to the end of the list, in position order. Returns
// g + 1, or 0 when no pair is left to link.
int grow_linkage_group(int g, int M, genome_node** nodes, const params* P);

// An anchor marker name "anchor|<side>|<number>|<name>" (any letter case):
// side 'l' or 'r', the number of the linkage group it belongs in (1 ..
// groups) and the marker's own name, all lower-cased.
struct AnchorName {
  char side;
  int group;
  std::string marker;
};

// The anchor read from a marker name; none when the name does not have that
// exact form or its group number lies outside 1 .. groups.
std::optional<AnchorName> parse_anchor_name(const std::string& name, int groups);

// Numbers and orients the groups of the list that begins at `first` (every
// node belongs to a group 1 .. G): each anchor gives its group the anchor's
// number (the group that had it takes the old one), takes its own marker name,
// and reverses its group when it stands in the wrong half for its side. The
// groups are then linked in number order; returns the new first node.
genome_node* order_linkage_groups(genome_node* first);

}  // namespace engine
