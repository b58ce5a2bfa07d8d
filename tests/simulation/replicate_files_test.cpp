/*
 * Checks the files a simulation study writes: numbered replicate files, a data set file equal to
 * the first replicate, and the list of simulated QTL. The fixture prepares a very small study
 * whose parameters carry the seed, so writing replicates depends on the state left by the map
 * generation. Other tests extract single replicates from a file and confirm that refused studies
 * throw before anything is generated or written.
 */
#include "simulation/replicate_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "../dataset/mcd_test_support.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"
#include "simulation/qtl_placement.h"
#include "simulation/simulated_map.h"
#include "simulation_test_support.h"

namespace {

// Holds the parameters and the data set together, because the data set is prepared from these
// parameters and both are passed to the writer.
class ReplicateFilesTest : public SimulationFilesTest {
 protected:

  // A study of four individuals, one chromosome of two markers and one trait
  // with one QTL, ready for its replicates.
  void PrepareStudy(int replicates) {
    // Starts from default parameters, so that neither changed values nor an advanced seed carry
    // over when a test prepares several studies.
    params_ = CSimulationParams();
    params_.m_repnum = replicates;
    params_.m_samplesize = 4;
    params_.m_chromnum = 1;
    params_.m_markernum[0] = 2;
    params_.SizeTraitArrays();
    data_ = PreparedDataSet(params_);
    // The order matters: the draws are started before the map consumes them, and the seed left
    // afterwards is the one the first replicate begins with.
    StartSimulationDraws(params_);
    GenerateMarkerPositions(*data_, params_);
    // The QTL is set by hand instead of drawn, so no random numbers are used for it. Its nonzero
    // effect and a heritability strictly between 0 and 1 let the trait be simulated.
    params_.m_qtlpos[0][0] = {5.0};
    params_.m_chromqtl[0][0] = 1;
    params_.m_traitqtl[0] = 1;
    params_.m_bceffect[0][0][0] = 1.0;
    params_.m_heritability[0] = 0.5;
    BuildQtlGenotypeMatrix(params_, 0);
  }

  std::vector<std::string> Lines(const std::string& name) const {
    const std::string text = folder().Read(name);
    std::vector<std::string> lines;
    // The pieces are views into the local text, so they are copied into strings before it goes out
    // of scope.
    for (std::string_view line : SplitLines(text)) lines.emplace_back(line);
    return lines;
  }

  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder().File(""))) {
      names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order; sorting makes the lists comparable.
    std::sort(names.begin(), names.end());
    return names;
  }

  CSimulationParams params_;
  std::unique_ptr<CSourceData> data_;
};

TEST_F(ReplicateFilesTest, ThousandReplicatesGoToEachFile) {
  struct Case {
    int replicates;
    std::vector<std::string> ranges;
  };
  // Numbering runs on across files: with 1001 replicates the second file holds number 1001 alone,
  // and its header gives 1001 as both first and last.
  const Case cases[] = {{1000, {"#TotalRep 1 1000"}},
                        {1001, {"#TotalRep 1 1000", "#TotalRep 1001 1001"}},
                        {2500, {"#TotalRep 1 1000", "#TotalRep 1001 2000", "#TotalRep 2001 2500"}}};
  for (const Case& c : cases) {
    // Files of the previous case would otherwise appear in the folder listing checked at the end.
    for (const std::string& name : FilesInFolder()) std::filesystem::remove(folder().File(name));
    PrepareStudy(c.replicates);
    // Taken before the writer runs, because generating replicates advances the seed.
    const std::int32_t firstSeed = params_.m_seed;
    ASSERT_TRUE(WriteSimulationReplicates(params_, *data_, "", "run"));
    std::vector<std::string> expectedFiles{"run.mcd"};
    std::set<std::string> fileIds;
    int replicate = 0;
    for (std::size_t f = 0; f < c.ranges.size(); ++f) {
      const std::string name = "runSimuRep-" + std::to_string(f + 1) + ".dat";
      expectedFiles.push_back(name);
      const std::vector<std::string> lines = Lines(name);
      EXPECT_EQ(lines[0], c.ranges[f]);
      for (std::size_t k = 1; k < lines.size(); ++k) {
        // The counter is not reset per file, so this also checks that numbers continue without
        // gaps or repeats. The line that follows holds the replicate's starting seed as its file
        // id.
        if (lines[k].starts_with("#SReplicate")) {
          EXPECT_EQ(lines[k], "#SReplicate " + std::to_string(++replicate));
          EXPECT_TRUE(lines[k + 1].starts_with("#FileID "));
          fileIds.insert(lines[k + 1]);
        }
        if (lines[k].starts_with("#EReplicate")) {
          EXPECT_EQ(lines[k - 1], "");
          EXPECT_EQ(lines[k], "#EReplicate " + std::to_string(replicate));
        }
      }
    }
    EXPECT_EQ(replicate, c.replicates);
    // Every replicate starts from another seed, the first from the study's.
    EXPECT_EQ(fileIds.size(), static_cast<std::size_t>(c.replicates));
    EXPECT_EQ(*fileIds.find("#FileID " + std::to_string(firstSeed)),
              "#FileID " + std::to_string(firstSeed));
    std::sort(expectedFiles.begin(), expectedFiles.end());
    EXPECT_EQ(FilesInFolder(), expectedFiles);  // nothing temporary is left
  }
}

TEST_F(ReplicateFilesTest, TheDataSetFileIsReplicateOneAndReadsAsSourceData) {
  PrepareStudy(3);
  ASSERT_TRUE(WriteSimulationReplicates(params_, *data_, folder().File(""), "run"));
  const std::vector<std::string> replicates = Lines("runSimuRep-1.dat");
  const std::vector<std::string> dataSet = Lines("run.mcd");
  // The lines of replicate 1 without its empty line, up to its end line.
  std::vector<std::string> expected;
  // Index 0 is the range header and 1 the start line, so copying begins at 2. Testing line k - 1
  // stops the loop one step after the end line, which is therefore included.
  for (std::size_t k = 2; !replicates[k - 1].starts_with("#EReplicate"); ++k) {
    if (!replicates[k].empty()) expected.push_back(TrimWhitespace(replicates[k]));
  }
  EXPECT_EQ(dataSet, expected);
  EXPECT_EQ(dataSet[dataSet.size() - 3], "-quit");
  EXPECT_EQ(dataSet[dataSet.size() - 2], "-end");
  EXPECT_EQ(dataSet.back(), "#EReplicate 1");

  // Reads the file back through the ordinary source data loader, where a result of 1 means
  // success.
  const LoadedMcd loaded = LoadMcdText(folder().Read("run.mcd"));
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  EXPECT_EQ(loaded.data->m_sampleSize, 4);
  EXPECT_EQ(loaded.data->m_traits[0].m_name, "Trait_1");
  EXPECT_EQ(loaded.data->m_markers[0][1].m_name, "MK-1-2");
}

TEST_F(ReplicateFilesTest, AStudyMadeAgainFromItsSeedWritesTheSameReplicates) {
  // The map's single normal deviate leaves the other of its pair cached.
  PrepareStudy(20);
  ASSERT_TRUE(WriteSimulationReplicates(params_, *data_, "", "first"));
  // Preparing the study again must also discard the cached normal deviate. If it survived, the
  // second run would use it before drawing from the seed and the files would differ.
  PrepareStudy(20);
  ASSERT_TRUE(WriteSimulationReplicates(params_, *data_, "", "second"));
  EXPECT_EQ(folder().Read("firstSimuRep-1.dat"), folder().Read("secondSimuRep-1.dat"));
}

TEST_F(ReplicateFilesTest, StudiesWithUndefinedTraitValuesOrUnwritableFilesAreRefused) {
  struct Case {
    void (*change)(CSimulationParams&);
    std::string folder;
    std::string message;
  };
  // The heritability limits themselves are refused: with Ve = Vg (1 - h^2) / h^2, a value of 0
  // divides by zero and 1 leaves no residual variance. The last case changes nothing in the study
  // and fails on the folder.
  const Case cases[] = {
      {[](CSimulationParams& p) { p.m_heritability[0] = 1.0; }, "",
       "The heritability of trait 1 must lie between 0 and 1. "},
      {[](CSimulationParams& p) { p.m_heritability[0] = 0.0; }, "",
       "The heritability of trait 1 must lie between 0 and 1. "},
      {[](CSimulationParams& p) { p.m_bceffect[0][0][0] = 0.0; }, "",
       "The QTL effects of trait 1 give it no genetic variance. "},
      {[](CSimulationParams&) {}, "missing",
       "Veltrixpad cannot create the file <missing/runSimuRep-1.dat>. "},
  };
  for (const Case& c : cases) {
    platform::HeadlessDesktop().Reset();
    PrepareStudy(2);
    c.change(params_);
    const std::int32_t seed = params_.m_seed;
    EXPECT_THAT([&] { WriteSimulationReplicates(params_, *data_, c.folder, "run"); },
                ::testing::ThrowsMessage<UserError>(::testing::StrEq(c.message)));
    // The refusal reaches the caller as an exception alone; no message is shown on the way.
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(params_.m_seed, seed);  // no replicate was generated
    // Not even an empty or partial file may remain after a refusal.
    EXPECT_TRUE(FilesInFolder().empty());
  }
}

TEST_F(ReplicateFilesTest, ExtractingAReplicateCopiesItsTrimmedNonEmptyLines) {
  // Replicate 3 stands before 2, so a block has to be found by its number and not by its place.
  // Block 2 has no end line.
  folder().Write("reps.dat",
                 "#TotalRep 1 3\n#SReplicate 1\n  a b  \n\nc\n\n#EReplicate 1\n"
                 "#SReplicate 3\nd\n#EReplicate 3\n#SReplicate 2\ne\n");
  EXPECT_TRUE(ExtractReplicate("reps.dat", "one.mcd", 1));
  // The start line is left out and the end line kept; blank lines vanish and the spaces around "a
  // b" are trimmed.
  EXPECT_EQ(folder().Read("one.mcd"), "a b\nc\n#EReplicate 1\n");
  EXPECT_TRUE(ExtractReplicate("reps.dat", "three.mcd", 3));
  EXPECT_EQ(folder().Read("three.mcd"), "d\n#EReplicate 3\n");
  // Outside the range, a block cut short, and a file of another kind.
  EXPECT_FALSE(ExtractReplicate("reps.dat", "four.mcd", 4));
  EXPECT_FALSE(ExtractReplicate("reps.dat", "two.mcd", 2));
  // The header reads "#Total" instead of "#TotalRep", which is enough to refuse a file whose block
  // is otherwise complete.
  folder().Write("other.dat", "#Total 1 3\n#SReplicate 1\na\n#EReplicate 1\n");
  EXPECT_FALSE(ExtractReplicate("other.dat", "one-again.mcd", 1));
  // None of the three refused calls leaves an output file behind.
  EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"one.mcd", "other.dat", "reps.dat", "three.mcd"}));
}

TEST_F(ReplicateFilesTest, TheQtlFileListsEveryTraitsQtlWithTheirEffects) {
  CSimulationParams params;
  params.m_chromnum = 2;
  params.m_traitnum = 2;
  params.SizeTraitArrays();
  // Each trait has its QTL on a different chromosome, so the file must also show chromosomes
  // without any, written as a bare 0.
  params.m_qtlpos[0] = {{12.34}, {}};
  params.m_qtlpos[1] = {{}, {40.0}};
  params.m_traitqtl[0] = params.m_traitqtl[1] = 1;
  params.m_bceffect[0][0][0] = 0.5;
  params.m_bceffect[1][0][0] = -1.25;
  WriteSimulatedQtlFile(params, "study.qtl");
  // Positions are written with one decimal and effects with three, so 12.34 becomes 12.3. The
  // second effect column is 0.000 in a backcross, and the four interval bounds repeat the
  // position.
  EXPECT_EQ(folder().Read("study.qtl"),
            "=== QTL information ===\n"
            "// QTL number of each trait and chromosome //\n"
            "// number, cM, effect, LOD1-left1, right1, LOD2-left2, right2 ...... //\n"
            "\n-qtls of trait 1\n"
            "1 12.3  0.500  0.000  12.3  12.3  12.3  12.3  \n"
            "0 \n"
            "\n-qtls of trait 2\n"
            "0 \n"
            "1 40.0  -1.250  0.000  40.0  40.0  40.0  40.0  \n"
            "\n-end\n");
  // For an F2 the two effects come from the diagonals of the additive and dominance matrices, so
  // the backcross effect 0.5 still stored in params must not appear.
  params.m_cross = kSimCrossSF2;
  params.m_addmatrix[0][0][0] = 0.75;
  params.m_dommatrix[0][0][0] = -0.3;
  WriteSimulatedQtlFile(params, "f2.qtl");
  EXPECT_NE(folder().Read("f2.qtl").find("1 12.3  0.750  -0.300  12.3"), std::string::npos);
  EXPECT_THAT([&] { WriteSimulatedQtlFile(params, "missing/f2.qtl"); },
              ::testing::ThrowsMessage<FileError>(
                  ::testing::StrEq("Veltrixpad cannot create the file <missing/f2.qtl>. ")));
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
