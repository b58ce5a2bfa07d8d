/*
 * Follows a parameter block through its life: create_params with flag 1 builds it and may read a
 * resource file, set_file_stem derives its file names, finish_run logs the times and can rewrite
 * the resource file, and create_params with flag 0 frees the block with the records attached to
 * it. The tests share P, which starts null and which TearDown releases. Memory is checked through
 * live_block_count, which must fall to zero after a release.
 */
#include "engine/core/run_setup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine_state.h"
#include "engine/core/genome_node.h"
#include "engine/core/individual.h"
#include "engine/core/markermap.h"
#include "engine/core/module_type.h"
#include "engine/core/offset_vector.h"
#include "engine/core/qtl_record.h"
#include "engine/core/run_memory.h"
#include "engine_test_support.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

class RunSetupTest : public testing::EngineTest {
 protected:
  void TearDown() override {
    // Runs after tests that have already released P as well; those store the returned value in P,
    // so the old pointer is not passed in twice.
    create_params(P, 0, nullptr);
    EngineTest::TearDown();
  }
  params* P = nullptr;
};

TEST_F(RunSetupTest, FreshBlockHasTheDefaults) {
  engine_state().map_function = 5;  // as an earlier run's map left them
  engine_state().map_parameter = 0.7;
  P = create_params(nullptr, 1, nullptr);
  EXPECT_EQ(P->rcfile, "veltrix.rc");
  EXPECT_EQ(P->error, "veltrix.log");
  EXPECT_EQ(P->map, "veltrix.map");
  EXPECT_EQ(P->ifile, "veltrix.cro");
  EXPECT_EQ(P->tally, "veltrix.tly");
  EXPECT_EQ(P->swqfile, "veltrix.swq");
  EXPECT_EQ(P->mimfile, "veltrix.mim");
  EXPECT_EQ(P->mqtfile, "veltrixi.mqt");
  EXPECT_EQ(P->mqtout, "veltrixo.mqt");
  EXPECT_EQ(P->estsumfile, "veltrix.eqt");
  EXPECT_EQ(P->mrinput, "veltrix.zr");
  EXPECT_EQ(P->Thecross, "B1");
  EXPECT_EQ(P->workcode, "smprtSeC");
  EXPECT_EQ(P->terminal, "windows");
  // The default seed is half the clock value, so it can be predicted only because the test time is
  // fixed.
  EXPECT_EQ(P->seed, fixed_time() / 2);
  EXPECT_EQ(P->cross, 1);
  EXPECT_EQ(P->nn, 200);
  EXPECT_EQ(P->Model, 3);
  EXPECT_EQ(P->walk, 2.0);
  EXPECT_EQ(P->siglevel, 3.84);
  EXPECT_EQ(P->Environ, -1.0);
  EXPECT_EQ(P->markermap, nullptr);
  // These would still be 5 and 0.7 if creating a block left the engine-wide map settings alone.
  EXPECT_EQ(engine_state().map_function, 1);
  EXPECT_EQ(engine_state().map_parameter, 0.0);
}

TEST_F(RunSetupTest, SummaryModuleStartsWithItsOwnWorkCode) {
  // Must be set before create_params, which picks the work code while it fills the block.
  engine_state().module_type = kEstsum;
  P = create_params(nullptr, 1, nullptr);
  EXPECT_EQ(P->workcode, "ZMjbp");
}

TEST_F(RunSetupTest, ResourceFileIsReadWhenItExistsOrWhenNamed) {
  write_file("veltrix.rc", "-nn 50\n");
  write_file("other.rc", "-nn 70\n");
  P = create_params(nullptr, 1, nullptr);
  EXPECT_EQ(P->nn, 50);
  // P is about to be overwritten, so the first block has to be released before its pointer is
  // lost.
  create_params(P, 0, nullptr);
  P = create_params(nullptr, 1, "other.rc");
  // Both files exist here; 70 instead of 50 shows that the named file wins over veltrix.rc.
  EXPECT_EQ(P->nn, 70);
  EXPECT_EQ(P->rcfile, "other.rc");
}

TEST_F(RunSetupTest, StemDerivesTheNamesWithThePhaseRule) {
  P = create_params(nullptr, 1, nullptr);
  // Must precede set_file_stem, which reads the phase. At phase 2 the mim and mqt inputs carry the
  // number of the phase before, Phase1, and mqtout carries Phase2; the other names are just the
  // stem and an extension.
  P->phasemim = 2;
  set_file_stem("m", P);
  EXPECT_EQ(P->mimfile, "mPhase1.mim");
  EXPECT_EQ(P->mqtfile, "mPhase1.mqt");
  EXPECT_EQ(P->mqtout, "mPhase2.mqt");
  EXPECT_EQ(P->zfile, "m.z");
  EXPECT_EQ(P->bayesfile, "m.bys");
  EXPECT_EQ(P->mroutput, "m.mr");
}

TEST_F(RunSetupTest, StemReadsTheChromosomeCountOfAnExistingMap) {
  P = create_params(nullptr, 1, nullptr);
  std::filesystem::create_directory("work");
  write_file("work/run.map", "#  header\n-c 7 chromosomes\n");
  // Given without the closing slash, which set_file_stem adds. The map is looked up as
  // work/run.map, yet the block keeps the bare name run.map.
  P->workdir = "work";
  set_file_stem("run", P);
  EXPECT_EQ(P->chrom, 7);
  EXPECT_EQ(P->map, "run.map");
  EXPECT_EQ(P->workdir, "work/");
  // A map without a "-c" word leaves the count alone and does not hang.
  write_file("work/run.map", "no count here");
  // Differs from the 7 found before, so a count left over from the first map would show.
  P->chrom = 3;
  set_file_stem("run", P);
  EXPECT_EQ(P->chrom, 3);
}

TEST_F(RunSetupTest, ReleaseFreesTheRecordsOnTheBlock) {
  P = create_params(nullptr, 1, nullptr);
  markermap* map = allocate_markermap();
  // These counts must agree with the bounds of the arrays allocated below: chromosomes 1 to 2,
  // markers up to 3, one trait, which gets two QTLs.
  map->chromosomes = 2;
  map->max_markers = 3;
  map->traits = 1;
  map->markers_per_chrom = ivector(1, 2);
  map->intervals = dmatrix(1, 2, 0, 3);
  map->qtls_per_trait = ivector(1, 1);
  map->qtls_per_trait[1] = 2;
  map->trait_names = cmatrix(1, 1, 0, 255);
  P->markermap = map;
  P->qtls = qtlvector(map);
  P->qtls[1].aa_dd = dmatrix(1, 2, 1, 2);
  P->qtls[1].ad_da = dmatrix(1, 2, 1, 2);
  P->nn = 4;
  P->individuals = indvector(4, map, P->qtls);
  // The last marker of the last chromosome of the last individual: the far corner shows that the
  // fill reaches the ends of the arrays.
  EXPECT_EQ(P->individuals[4].genotypes[2][3], -2);
  EXPECT_EQ(P->individuals[4].qtl_genotypes[1][2], -1);
  EXPECT_EQ(P->individuals[1].in_use, 'y');
  EXPECT_EQ(P->qtls[2].additive, 0.5);
  EXPECT_EQ(P->qtls[2].further_flag, 1);
  P->individuals[2].name = cvector(0, 255);
  // Only the head of this list hangs on the block, and only the second node owns values, so the
  // release has to follow next to free everything.
  genome_node* first = alloc_genome();
  genome_node* second = alloc_genome();
  first->next = second;
  second->prev = first;
  second->values = dvector(1, 2);
  second->value_count = 2;
  P->genome = first;
  // Raised just before the release, whose lines in memacct.txt are checked below.
  engine_state().debug_level = 3;
  P = create_params(P, 0, nullptr);
  EXPECT_EQ(live_block_count(), 0u);
  EXPECT_THAT(read_file("memacct.txt"), HasSubstr("In create_params(), deallocated 1 param node  at 0x"));
  EXPECT_THAT(read_file("memacct.txt"), HasSubstr("In free_indvector(), deallocated 4 individuals  at 0x"));
}

TEST_F(RunSetupTest, MultipleIntervalModuleReleasesOneMoreIndividual) {
  engine_state().module_type = kMulscan;
  P = create_params(nullptr, 1, nullptr);
  P->markermap = allocate_markermap();
  P->nn = 3;
  P->individuals = indvector(4, P->markermap, nullptr);
  // Individual 4 lies beyond nn = 3. A release that stopped at nn would leave this name allocated
  // and the count above zero.
  P->individuals[4].name = cvector(0, 255);
  P = create_params(P, 0, nullptr);
  EXPECT_EQ(live_block_count(), 0u);
}

TEST_F(RunSetupTest, FinishRunLogsTheTimesAndRewritesTheResourceFile) {
  P = create_params(nullptr, 1, nullptr);
  P->nn = 77;
  // The start text brings its own newline. The last argument asks for the resource file to be
  // rewritten; 0 leaves it alone.
  finish_run(P, "09:00:00 on Monday, 01 December 2003\n", 1);
  EXPECT_EQ(read_file("veltrix.log"),
            "\nProgram started: 09:00:00 on Monday, 01 December 2003\n"
            "and finished:    10:11:12 on Monday, 01 December 2003\n\n" +
                std::string(70, '#'));
  EXPECT_THAT(read_file("veltrix.rc"), HasSubstr("\n-nn                 77  # (Sample size: Popugen)"));
  EXPECT_THAT(output(), HasSubstr("\nProgram started: 09:00:00 on Monday, 01 December 2003\n"
                                  "and finished:    10:11:12 on Monday, 01 December 2003\n"));
  EXPECT_THAT(output(), HasSubstr("\n Aside from deallocating memory, this program is finished.\n"));
}

TEST_F(RunSetupTest, FinishRunStripsTheWorkingDirectoryAndWritesTheResourceFileHere) {
  P = create_params(nullptr, 1, nullptr);
  P->Verbosity = 0;
  std::filesystem::create_directory("w");
  P->workdir = "w/";
  P->rcfile = "w/veltrix.rc";
  P->error = "w/veltrix.log";
  finish_run(P, "start\n", 1);
  // The log lands in w under the prefixed name, while the resource file goes to the current
  // directory and the block ends up with the bare log name.
  EXPECT_TRUE(std::filesystem::exists("w/veltrix.log"));
  EXPECT_TRUE(std::filesystem::exists("veltrix.rc"));
  EXPECT_EQ(P->error, "veltrix.log");
  // Verbosity 0 silences the closing messages but not the log file.
  EXPECT_EQ(output(), "");
}

TEST_F(RunSetupTest, FinishRunWithoutRewriteLeavesAReminder) {
  P = create_params(nullptr, 1, nullptr);
  finish_run(P, "start\n", 0);
  EXPECT_FALSE(std::filesystem::exists("veltrix.rc"));
  EXPECT_THAT(output(), HasSubstr(" \nA Reminder:  This program doesn't rewrite the resource file."));
}

}  // namespace
}  // namespace engine
