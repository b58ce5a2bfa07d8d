/*
 * Checks the text written for a simulated data set in three ways: character by character, at the
 * entry counts where lines break, and by reading it back with the source-data reader. The data
 * sets are filled by hand rather than drawn, so the expected text is fixed.
 */
#include "simulation/replicate_text.h"

#include <gtest/gtest.h>

#include <string>

#include "../dataset/mcd_test_support.h"
#include "simulation/simulated_map.h"
#include "simulation_test_support.h"

namespace {

// Two chromosomes (two markers and one), three individuals, one trait.
std::unique_ptr<CSourceData> SmallReplicate(CSimulationParams& params) {
  // The sizes are set here, but the cross and map function are the caller's and must be set before
  // the call, as PreparedDataSet receives them with the rest.
  params.m_chromnum = 2;
  params.m_markernum[0] = 2;
  params.m_markernum[1] = 1;
  params.m_samplesize = 3;
  auto data = PreparedDataSet(params);
  SetMarkerPositions(*data, params, {{0.0, 12.5}, {0.0}}, true);
  // Rows are markers and columns individuals: the last row is MK-2-1, with 2, 2, 1.
  const char* genotypes[3][3] = {{"2", "1", "1"}, {"1", "1", "2"}, {"2", "2", "1"}};
  for (int i = 0; i < 3; ++i) {
    data->m_markers[0][0].m_genotypes.Set(i, genotypes[0][i]);
    data->m_markers[0][1].m_genotypes.Set(i, genotypes[1][i]);
    data->m_markers[1][0].m_genotypes.Set(i, genotypes[2][i]);
  }
  data->m_fileId = "777";
  data->m_traits[0].m_name = "Trait_1";
  data->m_traits[0].m_rawValues[0] = 1.5;
  data->m_traits[0].m_rawValues[1] = -2.25;
  // Has more digits than the four decimals written, so it appears as 36.1235; it would not come
  // back unchanged from a reading.
  data->m_traits[0].m_rawValues[2] = 36.123456;
  return data;
}

TEST(ReplicateTextTest, AReplicateIsACompleteSourceDataText) {
  CSimulationParams params;
  auto data = SmallReplicate(params);
  EXPECT_EQ(FormatSimulatedDataSet(*data),
            "#FileID 777\n"
            "#bychromosome\n"
            "-type position\n"
            "-function 1\n"
            "-Units cM\n"
            "-chromosomes 2\n"
            "-maximum 2 \n"
            "-named yes\n"
            "-start\n"
            "-Chromosome C1\n"
            "  MK-1-1          0.0000\n"
            "  MK-1-2         12.5000\n"
            "-Chromosome C2\n"
            "  MK-2-1          0.0000\n"
            "-stop\n"
            "\n"
            "---------------------------------------------------\n"
            "#bycross\n"
            "-SampleSize 3\n"
            "-Cross B1\n"
            "-traits 1\n"
            "-missingtrait .\n"
            "-case yes\n"
            "-TranslationTable\n"
            "  AA    2     2 \n"
            "  Aa    1     1 \n"
            "  aa    0     0 \n"
            "  A-    12    12\n"
            "  a-    10    10\n"
            "  --    -1    -1\n"
            "-start markers\n"
            "MK-1-1 2 1 1\n"
            "MK-1-2 1 1 2\n"
            "MK-2-1 2 2 1\n"
            "-stop markers\n"
            "-start traits\n"
            "Trait_1  1.5000 -2.2500 36.1235 \n"
            "\n"
            "-stop traits\n"
            "-quit\n"
            "-end\n");
}

TEST(ReplicateTextTest, GenotypeAndTraitLinesBreakAfterTheir35thAnd15thEntry) {
  // The trait values are not set in this test, so the text is expected to show each as zero.
  const std::string values15 = [] {
    std::string s;
    for (int i = 0; i < 15; ++i) s += "0.0000 ";
    return s;
  }();
  // 15 fills a trait line exactly, 35 fills a genotype line exactly, and 36 carries one genotype
  // over to a second line.
  for (int individuals : {15, 35, 36}) {
    CSimulationParams params;
    params.m_chromnum = 1;
    params.m_markernum[0] = 1;
    params.m_samplesize = individuals;
    auto data = PreparedDataSet(params);
    SetMarkerPositions(*data, params, {{0.0}}, true);
    for (int i = 0; i < individuals; ++i) data->m_markers[0][0].m_genotypes.Set(i, "1");
    data->m_traits[0].m_name = "T";
    const std::string text = FormatSimulatedDataSet(*data);
    std::string genotypes = "MK-1-1";
    for (int i = 0; i < std::min(individuals, 35); ++i) genotypes += " 1";
    // The break follows the 35th entry even when none is left, so 35 individuals give an empty
    // line before "-stop", while 36 put " 1" there.
    genotypes += individuals == 15 ? "\n-stop" : individuals == 35 ? "\n\n-stop" : "\n 1\n-stop";
    EXPECT_NE(text.find(genotypes), std::string::npos) << individuals;
    if (individuals == 15) {
      // Three newlines: the break after the 15th value, the end of the trait and the blank line
      // before "-stop traits". The three values of the small replicate give only two.
      EXPECT_NE(text.find("T  " + values15 + "\n\n\n-stop traits"), std::string::npos);
    }
  }
}

TEST(ReplicateTextTest, TheReplicateReadsThroughTheSourceDataReader) {
  CSimulationParams params;
  params.m_cross = kSimCrossSF2;
  // Becomes the code "2" in the text, one more than the number set here.
  params.m_mapfunc = 1;
  auto data = SmallReplicate(params);
  const LoadedMcd loaded = LoadMcdText(FormatSimulatedDataSet(*data));
  // An ASSERT, because the loaded data set is dereferenced next.
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  const CSourceData& read = *loaded.data;
  EXPECT_EQ(read.m_fileId, "777");
  EXPECT_EQ(read.m_crossType, "SF2");
  EXPECT_EQ(read.m_mapFunction, "2");
  EXPECT_EQ(read.m_sampleSize, 3);
  EXPECT_EQ(read.m_chromosomeCount, 2);
  EXPECT_EQ(read.m_markers[0][1].m_name, "MK-1-2");
  EXPECT_DOUBLE_EQ(read.m_markers[0][1].m_position, 12.5);
  EXPECT_EQ(read.m_markers[1][0].m_genotypes[2], "1");
  EXPECT_EQ(read.m_traits[0].m_name, "Trait_1");
  EXPECT_DOUBLE_EQ(read.m_traits[0].m_rawValues[1], -2.25);
  EXPECT_TRUE(read.m_warnings.empty()) << read.m_warnings;
}

}  // namespace
