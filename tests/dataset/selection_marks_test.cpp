// The analyses' selection marks ("+" in front of a name) go into the
// engine's inputs but never into a file the user owns.

#include "dataset/selection_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataset/source_data.h"
#include "mcd_test_support.h"
#include "../foundation/in_scratch_folder.h"

namespace {

class SelectionMarksTest : public InScratchFolder {};

std::vector<std::string> TraitNames(const CSourceData& data) {
  std::vector<std::string> names;
  for (int t = 0; t < data.m_traitCount; ++t) names.push_back(data.m_traits[t].m_name);
  return names;
}

std::vector<std::string> OtherTraitNames(const CSourceData& data) {
  std::vector<std::string> names;
  for (int o = 0; o < data.m_otherTraitCount; ++o) names.push_back(data.m_otherTraits[o].m_name);
  return names;
}

TEST_F(SelectionMarksTest, SavedFilesKeepTheUsersNamesAndTheEnginesInputsTheMarks) {
  // The user named the second trait and the second other trait with a "+"
  // of their own.
  std::string text = McdFixture("backcross.mcd");
  text.replace(text.find("\nheight "), 8, "\n+height ");
  text.replace(text.find("-otraits 1"), 10, "-otraits 2");
  text.replace(text.find("-stop otraits"), 13, "+pen 1 1 1 1 1 1 1 1 1 1\n-stop otraits");
  LoadedMcd loaded = LoadMcdText(text);
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  CSourceData& data = *loaded.data;
  const std::vector<std::string> traits = TraitNames(data);
  const std::vector<std::string> others = OtherTraitNames(data);
  ASSERT_EQ(traits, (std::vector<std::string>{"weight", "+height"}));

  // A multi-trait run selects the first trait only; a scan takes the first
  // other trait into its background and not the second.
  data.m_traits[0].m_selected = 1;
  data.m_traits[1].m_selected = 0;
  data.MarkSelectedTraitNames();
  SetSelectionMark(data.m_otherTraits[0].m_name, data.m_otherTraits[0].m_markChange, true);
  SetSelectionMark(data.m_otherTraits[1].m_name, data.m_otherTraits[1].m_markChange, false);
  EXPECT_EQ(TraitNames(data), (std::vector<std::string>{"+weight", "height"}));
  EXPECT_EQ(OtherTraitNames(data), (std::vector<std::string>{"+" + others[0], "pen"}));

  // The engine's cross data carries the marks.
  data.WriteMcd("temp.00c", McdPart::kCross, TraitValues::kRaw);
  const std::string cross = folder().Read("temp.00c");
  EXPECT_NE(cross.find("\n+weight "), std::string::npos);
  EXPECT_NE(cross.find("\nheight "), std::string::npos);

  // Every file the user owns reads back with the names the data set had.
  std::vector<int> both{1, 1};
  data.WriteMcd("saved.mcd", McdPart::kWhole, TraitValues::kRaw);
  data.WriteMcdReversed("reversed.mcd", "1");
  data.WriteMcdSelectedTraits("selected.mcd", both);
  data.WriteMcdWithoutOtherTraitValue("without.mcd", "(2) pen (0)");
  for (const char* file : {"saved.mcd", "reversed.mcd", "selected.mcd", "without.mcd"}) {
    const LoadedMcd saved = LoadMcdText(folder().Read(file));
    ASSERT_EQ(saved.result, 1) << file << saved.Failure();
    EXPECT_EQ(TraitNames(*saved.data), traits) << file;
    EXPECT_EQ(OtherTraitNames(*saved.data), others) << file;
  }

  // A copy of a marked trait into an other trait takes the user's name.
  data.CopyTraitToOtherTrait(0);
  EXPECT_EQ(data.m_otherTraits[2].m_name, "weight");

  // Taking the marks off again gives the user's names back.
  data.m_traits[0].m_selected = 0;
  data.m_traits[1].m_selected = 1;
  data.MarkSelectedTraitNames();
  EXPECT_EQ(TraitNames(data), traits);
  EXPECT_EQ(data.m_traits[1].m_markChange, 0);
}

}  // namespace
