/*
 * Checks the doubly linked list of genome nodes: how it is made from a marker map, how nodes are
 * named, flagged and printed, and how nodes change places. Tests keep their list in list_ and
 * their map in map_, and the fixture frees both and then requires that no counted memory block is
 * left. The order of a list is compared through markers(), which walks it in both directions, so a
 * link repaired on one side only makes the test fail.
 */
#include "engine/core/genome_node.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine_state.h"
#include "engine/core/markermap.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/core/qtl_record.h"
#include "engine/core/run_memory.h"
#include "engine_test_support.h"
#include "haldane.h"
#include "map_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

using testing::haldane_morgans;

class GenomeListTest : public testing::EngineTest {
 protected:
  void TearDown() override {
    // list_ may point into the middle of the list after a swap or a move, so freeing has to start
    // from the first node.
    free_genome(genome_first(list_));
    deallocate_markermap(map_);
    EXPECT_EQ(live_block_count(), 0u);
    testing::EngineTest::TearDown();
  }

  // A list of n nodes on one chromosome with markers 1..n.
  genome_node* chain(int n) {
    genome_node* last = nullptr;
    for (int j = 1; j <= n; ++j) {
      genome_node* node = alloc_genome();
      node->chromosome = 1;
      node->marker = j;
      // Both directions are set here, since the functions under test rely on prev as much as on
      // next.
      node->prev = last;
      if (last != nullptr) last->next = node;
      if (list_ == nullptr) list_ = node;
      last = node;
    }
    return list_;
  }

  // The markers of the list read forwards; fails when the backward links do
  // not retrace the same nodes.
  std::vector<int> markers() {
    std::vector<genome_node*> forward;
    // Finds the start again on each call, as the node in list_ may have moved. The list must not
    // be empty, because the backward walk starts at the last node found.
    genome_node* first = genome_first(list_);
    EXPECT_EQ(first->prev, nullptr);
    for (genome_node* node = first; node != nullptr; node = node->next) forward.push_back(node);
    std::vector<genome_node*> backward;
    for (genome_node* node = forward.back(); node != nullptr; node = node->prev) {
      backward.insert(backward.begin(), node);
    }
    EXPECT_EQ(forward, backward) << "links disagree";
    std::vector<int> out;
    for (genome_node* node : forward) out.push_back(node->marker);
    return out;
  }

  // Returns the first node with this marker number. Numbers start again on every chromosome, so on
  // a longer map this is the node on the earliest chromosome that has it.
  genome_node* node_of(int marker) {
    for (genome_node* node = genome_first(list_); node != nullptr; node = node->next) {
      if (node->marker == marker) return node;
    }
    return nullptr;
  }

  genome_node* list_ = nullptr;
  markermap* map_ = nullptr;
};

TEST_F(GenomeListTest, MapWithoutTelomeresGivesMarkerNodesWithMorganPositions) {
  map_ = testing::make_map({{0.0, 0.1, 0.2, 0.05}, {0.0, 0.3, 0.0}});
  list_ = map_to_genome(map_);
  struct Expected {
    int chromosome;
    int marker;
    double distance;
    double position;
  };
  const double m1 = haldane_morgans(0.1);
  const double m2 = haldane_morgans(0.2);
  const std::vector<Expected> expected = {
      {1, 1, m1, 0.0},
      {1, 2, m2, m1},
      {1, 3, haldane_morgans(0.05), m1 + m2},
      {2, 1, haldane_morgans(0.3), 0.0},
      {2, 2, 0.0, haldane_morgans(0.3)},
  };
  ASSERT_EQ(genome_length(list_), 5);
  genome_node* node = list_;
  for (const Expected& e : expected) {
    EXPECT_EQ(node->chromosome, e.chromosome);
    EXPECT_EQ(node->marker, e.marker);
    EXPECT_NEAR(node->distance, e.distance, 1e-12);
    EXPECT_NEAR(node->position, e.position, 1e-12);
    EXPECT_EQ(node->name, nullptr);
    node = node->next;
  }
  EXPECT_EQ(node, nullptr);
  EXPECT_THAT(markers(), ElementsAre(1, 2, 3, 1, 2));
}

// The extra node stands at position 0 and holds the distance to marker 1, so that marker now lies
// at the length of the telomere interval instead of at 0.
TEST_F(GenomeListTest, TelomeresAddAMarkerZeroNodeAtTheStartOfEachChromosome) {
  map_ = testing::make_map({{0.04, 0.1, 0.02}, {0.03, 0.2, 0.0}}, 3.5);
  list_ = map_to_genome(map_);
  EXPECT_THAT(markers(), ElementsAre(0, 1, 2, 0, 1, 2));
  EXPECT_EQ(list_->position, 0.0);
  EXPECT_NEAR(list_->distance, haldane_morgans(0.04), 1e-12);
  EXPECT_NEAR(list_->next->position, haldane_morgans(0.04), 1e-12);
  // Marker 2 ends chromosome 1, so the node behind it is the start of chromosome 2.
  genome_node* second = node_of(2)->next;
  EXPECT_EQ(second->chromosome, 2);
  EXPECT_EQ(second->position, 0.0);
  EXPECT_NEAR(second->next->next->position, haldane_morgans(0.03) + haldane_morgans(0.2), 1e-12);
}

TEST_F(GenomeListTest, MarkerNodesTakeTheirNamesFromTheMap) {
  // Chromosome 2 has a first interval of zero and still gets its marker 0 node, because the map as
  // a whole has telomeres. Such nodes stand for no marker and stay without a name.
  map_ = testing::make_map({{0.01, 0.1, 0.02}, {0.0, 0.2, 0.1, 0.0}}, 1.0, true);
  list_ = map_to_genome(map_);
  name_genome_nodes(map_, list_);
  std::vector<std::string> names;
  for (genome_node* node = list_; node != nullptr; node = node->next) {
    names.push_back(node->name == nullptr ? "none" : node->name);
  }
  EXPECT_THAT(names, ElementsAre("none", "c1m1", "c1m2", "none", "c2m1", "c2m2", "c2m3"));
  name_genome_nodes(map_, list_);  // renaming replaces the names
  EXPECT_STREQ(list_->next->name, "c1m1");
}

TEST_F(GenomeListTest, VectorOfTheNodesFromOneOn) {
  // Set before anything is allocated, so that the making and freeing of the vector can be found in
  // memacct.txt.
  engine_state().debug_level = 3;
  chain(4);
  // Starts at the second of four nodes, so the vector has entries 1 to 3, for markers 2 to 4; it
  // has to be freed with these same bounds.
  genome_node** v = genome_to_vector(list_->next);
  EXPECT_EQ(v[1], list_->next);
  EXPECT_EQ(v[3], node_of(4));
  free_lsvector(v, 1, 3);
  const std::string log = read_file("memacct.txt");
  EXPECT_THAT(log, ::testing::MatchesRegex(
                       "(.|\n)*In genomevector\\(\\), allocated 3 genome vector of pointers  at "
                       "0x[0-9a-f]+\n(.|\n)*In free_lsvector\\(\\), deallocated 3 long vector of "
                       "pointers at 0x[0-9a-f]+\n(.|\n)*"));
}

// Neighbours are the delicate case, since each node's links point at the other one; both orders of
// the arguments are tried, and also the two ends of the list. The result is 1 after a swap. For a
// node with itself or a null pointer it is 0 and the list stays as it was.
TEST_F(GenomeListTest, SwapKeepsBothDirectionsOfTheList) {
  chain(6);
  EXPECT_EQ(swap_genome_nodes(node_of(2), node_of(3)), 1);  // neighbours
  EXPECT_THAT(markers(), ElementsAre(1, 3, 2, 4, 5, 6));
  EXPECT_EQ(swap_genome_nodes(node_of(4), node_of(2)), 1);  // neighbours, later node first
  EXPECT_THAT(markers(), ElementsAre(1, 3, 4, 2, 5, 6));
  EXPECT_EQ(swap_genome_nodes(node_of(3), node_of(5)), 1);  // distant
  EXPECT_THAT(markers(), ElementsAre(1, 5, 4, 2, 3, 6));
  EXPECT_EQ(swap_genome_nodes(node_of(1), node_of(6)), 1);  // first and last
  EXPECT_THAT(markers(), ElementsAre(6, 5, 4, 2, 3, 1));
  EXPECT_EQ(swap_genome_nodes(node_of(6), node_of(5)), 1);  // first with its neighbour
  EXPECT_THAT(markers(), ElementsAre(5, 6, 4, 2, 3, 1));
  EXPECT_EQ(swap_genome_nodes(node_of(4), node_of(4)), 0);
  EXPECT_EQ(swap_genome_nodes(nullptr, node_of(4)), 0);
  EXPECT_THAT(markers(), ElementsAre(5, 6, 4, 2, 3, 1));
}

// A null target means the end of the list. Moving a node before itself, or moving the last node to
// the end, changes nothing, and moving to the head returns the new first node.
TEST_F(GenomeListTest, MoveBeforeAnotherNodeOrToTheEnd) {
  chain(5);
  move_node_before(node_of(1), nullptr);  // the first node to the end
  EXPECT_THAT(markers(), ElementsAre(2, 3, 4, 5, 1));
  move_node_before(node_of(4), node_of(2));  // before the first node
  EXPECT_THAT(markers(), ElementsAre(4, 2, 3, 5, 1));
  move_node_before(node_of(1), node_of(3));  // the last node into the middle
  EXPECT_THAT(markers(), ElementsAre(4, 2, 1, 3, 5));
  move_node_before(node_of(5), nullptr);  // the last node stays last
  EXPECT_THAT(markers(), ElementsAre(4, 2, 1, 3, 5));
  move_node_before(node_of(2), node_of(2));
  EXPECT_THAT(markers(), ElementsAre(4, 2, 1, 3, 5));
  EXPECT_EQ(move_node_to_head(node_of(3)), node_of(3));
  EXPECT_THAT(markers(), ElementsAre(3, 4, 2, 1, 5));
}

TEST_F(GenomeListTest, QtlFlagsMarkTheFirstNodeOfEachRecord) {
  map_ = testing::make_map({{0.0, 0.1, 0.2, 0.0}, {0.0, 0.1, 0.0}});
  map_->traits = 1;
  // The number of QTLs has to be in the map before qtlvector is called, because the records are
  // allocated from it.
  map_->qtls_per_trait = ivector(1, 1);
  map_->qtls_per_trait[1] = 2;
  params P;
  P.markermap = map_;
  P.qtls = qtlvector(map_);
  P.qtls[1].chromosome = 1;
  P.qtls[1].marker = 2;
  P.qtls[2].chromosome = 2;
  P.qtls[2].marker = 1;
  list_ = map_to_genome(map_);
  // A leftover flag, to show that clearing comes first: marking alone would leave the 7 on a node
  // that has no QTL.
  list_->qtl_flag = 7;
  clear_qtl_flags(list_);
  mark_qtl_nodes(&P, list_);
  std::vector<int> flags;
  for (genome_node* node = list_; node != nullptr; node = node->next) flags.push_back(node->qtl_flag);
  // The records name marker 2 of chromosome 1 and marker 1 of chromosome 2, the second and fourth
  // of five nodes. Each flag is 1, not the number of the record.
  EXPECT_THAT(flags, ElementsAre(0, 1, 0, 1, 0));
  // The map is needed to free the records, and it stays in map_ for the fixture to free, so P lets
  // go of both pointers here.
  free_qtlvector(P.qtls, map_);
  P.markermap = nullptr;
  P.qtls = nullptr;
}

TEST_F(GenomeListTest, PrintedTableOfTheList) {
  map_ = testing::make_map({{0.0, 0.1, 0.0}}, 0.0, true);
  list_ = map_to_genome(map_);
  name_genome_nodes(map_, list_);
  // Each of the last three columns gets a value on one node only, so that exchanged columns or
  // rows would show. The distance 0.112 is the Haldane distance of 0.1 rounded to three decimals.
  list_->qtl_flag = 1;
  list_->mxo = 0.25;
  list_->next->pxo = 1.5;
  print_genome(list_, "genome.txt");
  const std::string rule = "\n" + std::string(50, '-');
  EXPECT_EQ(read_file("genome.txt"),
            "\n\n\tHere is the genome: " + rule + rule +
                "\nMarkername Chr Mrk Distan Positi QTL mxo    pxo " + rule +
                "\n      c1m1   1   1  0.112  0.000   1  0.250  0.000"
                "\n      c1m2   1   2  0.000  0.112   0  0.000  1.500" +
                rule + rule + "\n\n");
  print_genome(list_, "-");
  EXPECT_THAT(output(), ::testing::HasSubstr("Here is the genome"));
}

}  // namespace
}  // namespace engine
