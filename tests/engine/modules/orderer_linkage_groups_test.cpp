/*
 * Checks how linkage groups grow from pairwise fractions and how anchor names then renumber and
 * turn whole groups. The fixture builds a doubly linked list with a 1-based array of pointers into
 * it; the code under test relinks the nodes, so results are read by walking the list from its
 * head, not by array index. The anchor tests skip the growing step and write finished groups
 * straight into the nodes.
 */
#include "engine/modules/orderer_linkage_groups.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/genome_node.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine_test_support.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// A list of nodes [1..M] as the grouping sees them: every node in no group,
// its index in qtl_flag, and the fractions between the nodes.
class LinkageGroupTest : public testing::EngineTest {
 protected:
  void TearDown() override {
    // nodes_[1] need not be the head once the list is reordered, so genome_first finds the start
    // before the whole list is freed. A test that made no nodes passes null.
    free_genome(genome_first(nodes_.size() > 1 ? nodes_[1] : nullptr));
    testing::EngineTest::TearDown();
  }

  genome_node** make_nodes(const std::vector<std::string>& names) {
    const int M = static_cast<int>(names.size());
    nodes_.assign(static_cast<std::size_t>(M) + 1, nullptr);
    for (int k = 1; k <= M; ++k) {
      genome_node* node = alloc_genome();
      node->qtl_flag = k;
      node->name = cvector(0, 255);
      std::strncpy(node->name, names[static_cast<std::size_t>(k - 1)].c_str(), 255);
      node->values = dvector(1, M);
      node->value_count = M;
      // Every pair starts at 0.5, above the linkage threshold, so only pairs given a smaller
      // fraction by set_fraction can link.
      for (int j = 1; j <= M; ++j) node->values[j] = 0.5;
      if (k > 1) {
        nodes_[k - 1]->next = node;
        node->prev = nodes_[k - 1];
      }
      nodes_[static_cast<std::size_t>(k)] = node;
    }
    return nodes_.data();
  }

  // Written in both directions, so the fraction reads the same from either node.
  void set_fraction(int i, int j, double r) {
    nodes_[i]->values[j] = r;
    nodes_[j]->values[i] = r;
  }

  // "name:group:position:distance" of every node in list order.
  std::vector<std::string> list() const {
    std::vector<std::string> result;
    for (genome_node* node = genome_first(nodes_[1]); node != nullptr; node = node->next) {
      char text[300];
      std::snprintf(text, sizeof text, "%s:%d:%d:%.2f", node->name, node->chromosome, node->marker,
                    node->distance);
      result.push_back(text);
    }
    return result;
  }

  params P;
  std::vector<genome_node*> nodes_;
};

TEST_F(LinkageGroupTest, GrowsAChainFromTheTightestPairAtBothEnds) {
  genome_node** nodes = make_nodes({"n1", "n2", "n3", "n4", "n5"});
  set_fraction(1, 3, 0.05);  // the seed
  set_fraction(4, 1, 0.10);  // joins at the left end
  set_fraction(4, 3, 0.30);
  set_fraction(5, 3, 0.12);  // joins at the right end
  set_fraction(5, 4, 0.20);
  set_fraction(2, 4, 0.30);
  set_fraction(2, 5, 0.26);  // not below the linkage threshold 0.25
  EXPECT_EQ(grow_linkage_group(1, 5, nodes, &P), 2);
  EXPECT_THAT(list(), ElementsAre("n2:0:0:0.00", "n4:1:1:0.10", "n1:1:2:0.05", "n3:1:3:0.12",
                                  "n5:1:4:0.00"));
  EXPECT_EQ(grow_linkage_group(2, 5, nodes, &P), 0);
}

TEST_F(LinkageGroupTest, AMarkerAsCloseToBothEndsJoinsTheRightEnd) {
  genome_node** nodes = make_nodes({"n1", "n2", "n3", "n4"});
  set_fraction(1, 2, 0.05);
  set_fraction(3, 1, 0.10);
  set_fraction(3, 2, 0.10);
  EXPECT_EQ(grow_linkage_group(1, 4, nodes, &P), 2);
  EXPECT_THAT(list(), ElementsAre("n4:0:0:0.00", "n1:1:1:0.05", "n2:1:2:0.10", "n3:1:3:0.00"));
}

TEST(AnchorNameTest, OnlyTheExactFormWithAGroupInRangeIsAnAnchor) {
  const auto anchor = parse_anchor_name("Anchor|R|2|Mk7", 3);
  ASSERT_TRUE(anchor.has_value());
  EXPECT_EQ(anchor->side, 'r');
  EXPECT_EQ(anchor->group, 2);
  EXPECT_EQ(anchor->marker, "mk7");
  // The group limit is inclusive, and the marker takes everything after the third bar, further
  // bars included.
  EXPECT_EQ(parse_anchor_name("anchor|l|12|a|b", 12)->marker, "a|b");
  for (const char* name : {"anchor7", "Anchor", "anchor|x|2|m", "anchor|r|0|m", "anchor|r|4|m",
                           "anchor|r|2|", "anchor|r||m", "anchor|r|2a|m", "anchor|r|2",
                           "anchor-r|2|m", "anchor|r|99999999999|m", "xanchor|r|2|m"}) {
    EXPECT_FALSE(parse_anchor_name(name, 3).has_value()) << name;
  }
}

class AnchorOrderTest : public LinkageGroupTest {
 protected:
  // Group 1: four markers, the anchor at `anchor_position`; group 2: two.
  void make_groups(int anchor_position) {
    std::vector<std::string> names = {"b", "c", "d", "e", "f", "g"};
    names[static_cast<std::size_t>(anchor_position - 1)] = "Anchor|R|2|MkX";
    make_nodes(names);
    // Each value is the distance to the next node, so the last node of each group, the fourth and
    // the sixth, has 0.
    const double distances[] = {0.1, 0.2, 0.3, 0.0, 0.15, 0.0};
    for (int k = 1; k <= 6; ++k) {
      nodes_[k]->chromosome = k <= 4 ? 1 : 2;
      nodes_[k]->marker = k <= 4 ? k : k - 4;
      nodes_[k]->distance = distances[k - 1];
    }
  }
};

// The anchor asks for group 2, so its group 1 becomes 2 and the other becomes 1. It stands first
// of four but names side R, so the group is reversed, and the distances move to the new left
// neighbour: 0.1, 0.2, 0.3 become 0.3, 0.2, 0.1.
TEST_F(AnchorOrderTest, AnAnchorRenumbersItsGroupAndReversesItFromTheWrongHalf) {
  make_groups(1);
  nodes_[1] = order_linkage_groups(nodes_[1]);
  EXPECT_THAT(list(), ElementsAre("f:1:1:0.15", "g:1:2:0.00", "e:2:1:0.30", "d:2:2:0.20",
                                  "c:2:3:0.10", "mkx:2:4:0.00"));
}

// At position 2 of 4 the groups are still renumbered, but the order and distances within each stay
// as they were.
TEST_F(AnchorOrderTest, AnAnchorAtTheMiddleLeavesItsGroupsOrientation) {
  make_groups(2);
  nodes_[1] = order_linkage_groups(nodes_[1]);
  EXPECT_THAT(list(), ElementsAre("f:1:1:0.15", "g:1:2:0.00", "b:2:1:0.10", "mkx:2:2:0.20",
                                  "d:2:3:0.30", "e:2:4:0.00"));
}

}  // namespace
}  // namespace engine
