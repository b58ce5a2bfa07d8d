// Edits of the map and the individuals of the half-sib example, whose
// probability grid stands for its chromosomes and individuals as they are:
// each edit either leaves a data set that, saved and read again, holds the
// grid that matches it, or is refused before anything changes.

#include "dataset/half_sib_grid_edits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../foundation/in_scratch_folder.h"
#include "dataset/half_sib_grid_absence.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "foundation/user_error.h"
#include "foundation/whole_file.h"
#include "mcd_test_support.h"

namespace {

using HalfSibGridEdits = InScratchFolder;

// The example's probability file as rows of words, each chromosome's points
// told apart by line 1's numbers: the grid the test expects after an edit,
// taken from the file itself.
struct GridWords {
  std::vector<std::vector<std::string>> rows;  // line 1, line 2, then one per individual
  std::vector<int> chromosomeOf;              // of each point, from line 1

  explicit GridWords(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      rows.emplace_back();
      for (std::string word; words >> word;) rows.back().push_back(word);
    }
    for (const std::string& code : rows[0]) chromosomeOf.push_back(std::stoi(code));
  }
  // Without chromosome `c` (from 1), the later ones numbered one less.
  GridWords WithoutChromosome(int c) const {
    GridWords kept = *this;
    for (auto& row : kept.rows) row.clear();
    kept.chromosomeOf.clear();
    for (std::size_t k = 0; k < chromosomeOf.size(); ++k) {
      if (chromosomeOf[k] == c) continue;
      const int number = chromosomeOf[k] > c ? chromosomeOf[k] - 1 : chromosomeOf[k];
      kept.chromosomeOf.push_back(number);
      kept.rows[0].push_back(std::to_string(number));
      for (std::size_t r = 1; r < rows.size(); ++r) kept.rows[r].push_back(rows[r][k]);
    }
    return kept;
  }
  // Without individual `i` (from 1).
  GridWords WithoutIndividual(int i) const {
    GridWords kept = *this;
    kept.rows.erase(kept.rows.begin() + 1 + i);
    return kept;
  }
};

// The grid a data set holds, point by point, as the numbers of GridWords.
void ExpectGrid(const CSourceData& d, const GridWords& expected) {
  ASSERT_EQ(d.m_gridCodes.size(), static_cast<std::size_t>(d.m_chromosomeCount));
  ASSERT_EQ(static_cast<int>(expected.rows.size()) - 2, d.m_sampleSize);
  std::size_t k = 0;
  for (int c = 0; c < d.m_chromosomeCount; ++c) {
    for (std::size_t p = 0; p < d.m_gridCodes[c].size(); ++p, ++k) {
      ASSERT_LT(k, expected.chromosomeOf.size());
      EXPECT_EQ(d.m_gridCodes[c][p], expected.chromosomeOf[k]) << c << " " << p;
      EXPECT_EQ(d.m_gridPositions[c][p], std::stod(expected.rows[1][k])) << c << " " << p;
      for (int i = 0; i < d.m_sampleSize; ++i) {
        EXPECT_EQ(d.m_gridProbabilities[c][p][i], std::stod(expected.rows[2 + i][k]))
            << c << " " << p << " " << i;
      }
    }
  }
  EXPECT_EQ(k, expected.chromosomeOf.size());
}

// Fresh folders "orig", with the example's grid "halfsib.prob", and
// "other"; the example written at `original` with its "-ProbFile" line
// naming `probFile`. Returns the text written there.
std::string WriteOriginal(const ScratchDirectory& folder, const std::string& original,
                          const std::string& probFile) {
  const std::string examples = std::string(VELTRIX_TEST_DATA) + "/../../examples/";
  for (const char* sub : {"orig", "other"}) {
    std::filesystem::remove_all(folder.File(sub));
    std::filesystem::create_directories(folder.File(sub));
  }
  folder.Write("orig/halfsib.prob", ReadWholeFile(examples + "halfsib.prob"));
  const std::string text = Replaced(ReadWholeFile(examples + "halfsib.mcd"),
                                    "-ProbFile halfsib.prob", "-ProbFile " + probFile);
  folder.Write(original, text);
  return text;
}

// A line of `count` words.
std::string Words(int count, const std::string& word) {
  std::string line;
  for (int k = 0; k < count; ++k) line += (k > 0 ? " " : "") + word;
  return line;
}

// The half-sib example (3 chromosomes of 6 markers, 0 to 54.6, 53.2 and 48.2
// cM; 100 individuals) and its grid of 109, 107 and 97 points. Deleting a
// chromosome or an individual keeps the rest of the grid, written to the
// probability file; an edit that keeps the chromosomes' lengths (a marker
// inside a chromosome deleted or added) keeps the file as it is. Adding a
// chromosome or individuals, for which the grid holds nothing, or making a
// chromosome shorter than its points stand for, is refused: it left a data
// set that did not read (deleting chromosome 1 left "the grid codes hold
// more values than the 204 points of the grid").
TEST_F(HalfSibGridEdits, AnEditKeepsTheGridItsDataSetReadsOrIsRefused) {
  const std::string examples = std::string(VELTRIX_TEST_DATA) + "/../../examples/";
  const std::string exampleGrid = ReadWholeFile(examples + "halfsib.prob");
  const std::string exampleText = ReadWholeFile(examples + "halfsib.mcd");
  const GridWords grid(exampleGrid);
  const std::string path = folder().File("halfsib.mcd");
  const std::string refusal =
      " is refused, and nothing is changed or written: the half-sib data set's probability file "
      "<halfsib.prob> %s, so the data set would be read without the probability grid that "
      "half-sib mapping fits. The workbench does not compute the grid: edit the data set's file "
      "and its probability file together, then close this window and open the data set again "
      "with File > Open.";
  const std::vector<std::string> twoMarkers{"n1", "n2"};
  const struct {
    const char* name;
    std::function<void(CSourceData&)> edit;
    std::string refused;     // the reason, "" when the edit is made
    std::optional<GridWords> after;  // the grid it leaves; none: the example's file unchanged
  } edits[] = {
      {"Deleting the chromosome", [](CSourceData& d) { d.DeleteChromosome(0); }, "",
       grid.WithoutChromosome(1)},
      {"Deleting the chromosome", [](CSourceData& d) { d.DeleteChromosome(2); }, "",
       grid.WithoutChromosome(3)},
      {"Deleting the individuals",
       [](CSourceData& d) {
         d.DeleteIndividual(99);
         d.DeleteIndividual(4);
       },
       "", grid.WithoutIndividual(100).WithoutIndividual(5)},
      {"Deleting the markers", [](CSourceData& d) { d.DeleteMarker(0, 2); }, "", std::nullopt},
      {"Adding the markers",
       [](CSourceData& d) {
         std::vector<std::string> cells{"n1", "30"};
         for (int i = 0; i < d.m_sampleSize; ++i) cells.push_back("AA");
         d.InsertMarker(1, cells);
       },
       "", std::nullopt},
      {"Deleting the markers", [](CSourceData& d) { d.DeleteMarker(0, 5); },
       "gives chromosome 1 109 grid points, two for each whole cM of its length and one more, "
       "and the edit makes the chromosome 45.8119 cM long, which takes 91",
       std::nullopt},
      {"Adding the chromosome",
       [&](CSourceData& d) {
         d.AppendChromosome(2, "c4", twoMarkers, {"0", "10"},
                            {Words(d.m_sampleSize, "AA"), Words(d.m_sampleSize, "Aa")});
       },
       "holds no grid points of chromosome 4, which the edit adds", std::nullopt},
      {"Adding the individuals",
       [](CSourceData& d) {
         d.AddIndividuals({"new"}, {Words(d.GetTotalMarkerCount(), "AA")}, {"1 2"}, {""}, 1);
       },
       "holds no probabilities of individual 101, which the edit adds", std::nullopt},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(std::string(e.name) + " " + e.refused);
    folder().Write("halfsib.prob", exampleGrid);
    folder().Write("halfsib.mcd", exampleText);
    const LoadedMcd loaded = LoadMcdText(exampleText, path);
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    CSourceData& d = *loaded.data;
    const std::string why = HalfSibGridEditRefusal(d, e.name, e.edit);
    if (!e.refused.empty()) {
      EXPECT_EQ(why, e.name + FormatText(refusal.c_str(), e.refused.c_str()));
      EXPECT_EQ(d.m_chromosomeCount, 3);
      EXPECT_EQ(d.m_sampleSize, 100);
      EXPECT_EQ(d.GetTotalMarkerCount(), 18);
      continue;
    }
    EXPECT_EQ(why, "");
    e.edit(d);
    d.WriteMcd(path, McdPart::kWhole, TraitValues::kRaw);
    if (!e.after) {
      EXPECT_EQ(ReadWholeFile(folder().File("halfsib.prob")), exampleGrid);
    }
    const LoadedMcd read = LoadMcdText(ReadWholeFile(path), path);
    ASSERT_EQ(read.result, 1) << read.Failure();
    EXPECT_EQ(read.data->m_warnings, "");
    EXPECT_EQ(MissingHalfSibGridMessage(*read.data), "");
    ExpectGrid(*read.data, e.after.value_or(grid));
  }

  // Deleting the last chromosome was refused as if the edit added
  // individual 1 ("holds no probabilities of individual 1").
  folder().Write("halfsib.mcd", exampleText);
  const LoadedMcd loaded = LoadMcdText(exampleText, path);
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  EXPECT_EQ(HalfSibGridEditRefusal(*loaded.data, "Deleting the chromosome",
                                   [](CSourceData& d) {
                                     while (d.m_chromosomeCount > 0) d.DeleteChromosome(0);
                                   }),
            "Deleting the chromosome is refused, and nothing is changed or written: it would leave "
            "the half-sib data set without a chromosome, and its probability file <halfsib.prob> "
            "without a grid point.");
  EXPECT_EQ(loaded.data->m_chromosomeCount, 3);
}

// An edited grid exists only in memory until the data set is saved; the
// file its data set was opened from still names the grid as it was. Saved
// under another name, the edited data set wrote its grid over the file that
// the unchanged original names (in the same folder, or wherever an absolute
// "-ProbFile" pointed), and the original then opened without its grid. The
// edited grid now goes beside the saved data set under that data set's own
// name, which its "-ProbFile" line gives; a name whose grid file would be the
// original's is refused before anything is written. A data set saved over
// its own file leaves a grid file of another name, which another data set
// may name, as it is too.
TEST_F(HalfSibGridEdits, AnEditedGridIsSavedBesideItsOwnDataSet) {
  const std::string examples = std::string(VELTRIX_TEST_DATA) + "/../../examples/";
  const std::string exampleGrid = ReadWholeFile(examples + "halfsib.prob");
  const GridWords edited = GridWords(exampleGrid).WithoutChromosome(1);
  const std::string absoluteGrid = folder().File("orig/halfsib.prob");
  const struct {
    const char* name;
    std::string original;  // the original data set, its grid "halfsib.prob" beside it
    std::string probFile;  // what its "-ProbFile" line names
    std::string saved;     // where the edited data set is saved
    std::string refused;   // the refusal, "" when it is saved
  } cases[] = {
      {"the same folder", "orig/halfsib.mcd", "halfsib.prob", "orig/copy.mcd", ""},
      {"another folder, an absolute name", "orig/halfsib.mcd", absoluteGrid, "other/copy.mcd", ""},
      {"a name without an extension", "orig/halfsib.mcd", "halfsib.prob", "other/copy", ""},
      {"over its own file, beside another's grid", "orig/copy.mcd", "halfsib.prob",
       "orig/copy.mcd", ""},
      {"the original's grid under the saved name", "orig/a.mcd", "halfsib.prob",
       "orig/halfsib.mcd",
       "The data set cannot be saved as <" + folder().File("orig/halfsib.mcd") +
           ">: its edited probability grid would be written to <" +
           folder().File("orig/halfsib.prob") +
           ">, the probability file of the data set it was read from. Choose another name. "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string originalText = WriteOriginal(folder(), c.original, c.probFile);
    const LoadedMcd loaded = LoadMcdText(originalText, folder().File(c.original));
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    CSourceData& d = *loaded.data;
    d.DeleteChromosome(0);
    const std::string saved = folder().File(c.saved);
    try {
      EXPECT_EQ(d.FilesReplacedBeside(saved, OwnedMcdWriter::kWhole), std::vector<std::string>());
      d.WriteMcd(saved, McdPart::kWhole, TraitValues::kRaw);
      EXPECT_EQ(c.refused, "");
    } catch (const UserError& error) {
      EXPECT_EQ(error.what(), c.refused);
    }
    // The original (unless it was saved over) and its grid are as they
    // were, and it opens with its grid.
    EXPECT_TRUE(folder().Read("orig/halfsib.prob") == exampleGrid) << "its grid written over";
    if (c.original != c.saved) {
      EXPECT_TRUE(folder().Read(c.original) == originalText) << "it was written over";
    }
    const LoadedMcd original = LoadMcdText(originalText, folder().File(c.original));
    ASSERT_EQ(original.result, 1) << original.Failure();
    EXPECT_EQ(original.data->m_warnings, "");
    ExpectGrid(*original.data, GridWords(exampleGrid));
    if (!c.refused.empty()) {
      EXPECT_FALSE(std::filesystem::exists(saved));
      continue;
    }
    // The copy names its own grid, beside it, and opens with the edited grid.
    const std::string copyText = ReadWholeFile(saved);
    EXPECT_NE(copyText.find("\n-ProbFile copy.prob\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(GetPathPart(saved, 0) + "/copy.prob"));
    const LoadedMcd copy = LoadMcdText(copyText, saved);
    ASSERT_EQ(copy.result, 1) << copy.Failure();
    EXPECT_EQ(copy.data->m_warnings, "");
    ExpectGrid(*copy.data, edited);
  }
}

}  // namespace

// A half-sib data set saved under another name without an edit named the
// grid file of the data set it was read from ("-ProbFile halfsib.prob" in
// copy.mcd beside halfsib.mcd): deleting a chromosome of the original then
// saved the edited grid over that file, and the copy opened without its
// grid. Saved or exported under another name, a data set with a grid now
// takes its own grid file, "<name>.prob" beside it, as an edited one does;
// saved over its own file, it keeps the name its file gives. A name whose
// grid file would be the original's is refused before anything is written.
TEST_F(HalfSibGridEdits, NoTwoSavedDataSetsShareAGridFile) {
  const std::string examples = std::string(VELTRIX_TEST_DATA) + "/../../examples/";
  const std::string exampleGrid = ReadWholeFile(examples + "halfsib.prob");
  const std::string exampleText = ReadWholeFile(examples + "halfsib.mcd");
  const std::string absoluteGrid = folder().File("orig/halfsib.prob");
  const auto saveWhole = [](const CSourceData& d, const std::string& path) {
    d.WriteMcd(path, McdPart::kWhole, TraitValues::kRaw);
  };
  const auto exportTraits = [](const CSourceData& d, const std::string& path) {
    std::vector<int> flags = {1};
    d.WriteMcdSelectedTraits(path, flags);
  };
  const struct {
    const char* name;
    std::string original;  // the original data set, its grid "halfsib.prob" beside it
    std::string probFile;  // what its "-ProbFile" line names
    std::string saved;     // where the unedited data set is saved
    OwnedMcdWriter writer;
    std::function<void(const CSourceData&, const std::string&)> save;
    std::string savedProbFile;  // what the saved file's "-ProbFile" names, "" when refused
  } cases[] = {
      {"Save As, the same folder", "orig/halfsib.mcd", "halfsib.prob", "orig/copy.mcd",
       OwnedMcdWriter::kWhole, saveWhole, "copy.prob"},
      {"Save As, an absolute name", "orig/halfsib.mcd", absoluteGrid, "other/copy.mcd",
       OwnedMcdWriter::kWhole, saveWhole, "copy.prob"},
      {"export of selected traits", "orig/halfsib.mcd", "halfsib.prob", "orig/copy.mcd",
       OwnedMcdWriter::kSelectedTraits, exportTraits, "copy.prob"},
      {"over its own file", "orig/a.mcd", "halfsib.prob", "orig/a.mcd", OwnedMcdWriter::kWhole,
       saveWhole, "halfsib.prob"},
      {"the original's grid under the saved name", "orig/a.mcd", "halfsib.prob",
       "orig/halfsib.txt", OwnedMcdWriter::kWhole, saveWhole, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string originalText = WriteOriginal(folder(), c.original, c.probFile);
    const LoadedMcd loaded = LoadMcdText(originalText, folder().File(c.original));
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    const std::string saved = folder().File(c.saved);
    try {
      EXPECT_EQ(loaded.data->FilesReplacedBeside(saved, c.writer), std::vector<std::string>());
      c.save(*loaded.data, saved);
      EXPECT_NE(c.savedProbFile, "");
    } catch (const UserError& error) {
      EXPECT_EQ(c.savedProbFile, "") << error.what();
      EXPECT_EQ(error.what(), "The data set cannot be saved as <" + saved +
                                  ">: its probability grid would be written to <" +
                                  absoluteGrid +
                                  ">, the probability file of the data set it was read from. "
                                  "Choose another name. ");
      EXPECT_FALSE(std::filesystem::exists(saved));
      continue;
    }
    const std::string savedText = ReadWholeFile(saved);
    EXPECT_NE(savedText.find("\n-ProbFile " + c.savedProbFile + "\n"), std::string::npos);
    if (c.original == c.saved) continue;
    const std::string copyGrid = GetPathPart(saved, 0) + "/copy.prob";
    EXPECT_TRUE(std::filesystem::exists(copyGrid) && ReadWholeFile(copyGrid) == exampleGrid);
    // The original, edited and saved over its own file, rewrites its own
    // grid; the copy keeps the grid it was saved with.
    const LoadedMcd original = LoadMcdText(originalText, folder().File(c.original));
    ASSERT_EQ(original.result, 1) << original.Failure();
    original.data->DeleteChromosome(0);
    EXPECT_EQ(original.data->FilesReplacedBeside(folder().File(c.original), OwnedMcdWriter::kWhole),
              std::vector<std::string>());
    original.data->WriteMcd(folder().File(c.original), McdPart::kWhole, TraitValues::kRaw);
    const LoadedMcd copy = LoadMcdText(savedText, saved);
    ASSERT_EQ(copy.result, 1) << copy.Failure();
    EXPECT_EQ(copy.data->m_warnings, "");
    ExpectGrid(*copy.data, GridWords(exampleGrid));
  }
  // A file of the copy's grid name with other text is replaced only when
  // the user says so.
  folder().Write("orig/copy.prob", "another grid\n");
  const LoadedMcd original = LoadMcdText(exampleText, folder().File("orig/halfsib.mcd"));
  ASSERT_EQ(original.result, 1) << original.Failure();
  EXPECT_EQ(original.data->FilesReplacedBeside(folder().File("orig/copy.mcd"), OwnedMcdWriter::kWhole),
            std::vector<std::string>{folder().File("orig/copy.prob")});
}
