// The half-sib probability grid as the reader takes it from the file that
// the "-ProbFile" line names: line 1 numbers each point with its chromosome,
// positions lie on the chromosome's markers whatever their order, and a
// data set read without its grid says why and what to do. The files that a
// data set names beside itself are read only from regular files.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dataset/half_sib_grid_absence.h"
#include "dataset/half_sib_grid_reader.h"
#include "dataset/half_sib_grid_values.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "../foundation/heap_peak.h"
#include "mcd_test_support.h"
#include "../foundation/in_scratch_folder.h"

namespace {

using HalfSibGrid = InScratchFolder;
using ::testing::HasSubstr;

// What a window's refusal says to do once the grid is mended: the window
// keeps the data set it was opened on.
const std::string kAgainInAWindow =
    "then close this window, open the data set again with File > Open and open the window again.";

// Half-sib data of three chromosomes (c1 with markers at 0 and 2 cM: five
// grid points; c2 and c3 at 0 and 1 cM: three each) and two individuals,
// with the probability file "grid.txt".
constexpr const char* kThreeChromosomes =
    "#FileID hs\n#bychromosome\n-type position\n-chromosomes 3\n-maximum 2\n-named yes\n-start\n"
    "-Chromosome c1\nh1 0\nh2 2\n-Chromosome c2\nh3 0\nh4 1\n-Chromosome c3\nh5 0\nh6 1\n-stop\n"
    "#bycross\n-SampleSize 2\n-Cross HS-SF\n-traits 1\n-TranslationTable\nAA 2 AA\nAa 1 AB\n"
    "aa 0 BB\nA- 12 A-\na- 10 B-\n-- -1 --\no- O1\noo O2\nAo O3\nao O4\n-start sire gametes\n"
    "sire1 1 2 1 2 1 2\nsire2 2 1 2 1 2 1\n-stop sire gametes\n-start individuals markers\n"
    "I1 AA O1 AB AB BB AA\nI2 AB AB O3 BB AA AB\n-stop individuals markers\n"
    "-start traits\nt 1 2\n-stop traits\n-ProbFile grid.txt\n-quit\n";

// Line 2 and the individuals' rows of the full grid of kThreeChromosomes.
constexpr const char* kFullGridRest =
    "0 0.5 1 1.5 2 0 0.5 1 0 0.5 1\n"
    "0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1 0\n"
    "0.9 0.8 0.7 0.6 0.5 0.4 0.3 0.2 0.1 0 1\n";

// The analyses take a chromosome's grid points by its number on line 1:
// a grid numbered from 0 (or with a chromosome's codes left out, so that
// the next chromosome's fall to it) was read without a word, and every
// position took a point of another chromosome, or point 0. Such a grid is
// not built: the data set opens, with a warning, and every half-sib run is
// refused with the message that says what line 1 must hold. Where line 1
// ends early, each point added belongs to the chromosome it is added to.
TEST_F(HalfSibGrid, LineOneMustNumberEachPointWithItsChromosome) {
  const std::string refused =
      "The probability file <grid.txt> that the half-sib data set's \"-ProbFile\" line names "
      "gives point %d of chromosome %d the code %d on its line 1, not the chromosome's number %d, "
      "so the data set is read without the probability grid that half-sib mapping fits: line 1 "
      "must give each grid point the number of its chromosome, from 1 (1 1 ... 2 2 ... 3 3 ...): "
      "write it so, and " + kAgainInAWindow;
  const std::string warned =
      "grid.txt, line 1: point %d of chromosome %d carries the code %d, not its chromosome's "
      "number %d: the data set is read without its probability grid\r\n";
  const struct {
    const char* name;
    std::string file;
    std::vector<std::vector<int>> codes;  // the grid's codes when it is built
    std::vector<int> off;                 // else point, chromosome and code found (from 1)
  } cases[] = {
      {"from 1", std::string("1 1 1 1 1 2 2 2 3 3 3\n") + kFullGridRest,
       {{1, 1, 1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, {}},
      {"from 0", std::string("0 0 0 0 0 1 1 1 2 2 2\n") + kFullGridRest, {}, {1, 1, 0}},
      {"chromosome 2's codes left out", std::string("1 1 1 1 1 3 3 3\n") + kFullGridRest, {},
       {1, 2, 3}},
      {"one point of chromosome 3 numbered 2",
       std::string("1 1 1 1 1 2 2 2 3 2 3\n") + kFullGridRest, {}, {2, 3, 2}},
      // Line 1 ends in chromosome 1 after three codes: it gets four points,
      // chromosomes 2 and 3 one each.
      {"line 1 ending early",
       "1 1 1\n0 0.5 1 1.5 0.5 0.5\n0.1 0.2 0.3 0.4 0.5 0.6\n0.6 0.5 0.4 0.3 0.2 0.1\n",
       {{1, 1, 1, 1}, {2}, {3}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder().Write("grid.txt", c.file);
    const LoadedMcd loaded = LoadMcdText(kThreeChromosomes);
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    const CSourceData& d = *loaded.data;
    if (c.off.empty()) {
      EXPECT_EQ(d.m_gridCodes, c.codes);
      EXPECT_EQ(MissingHalfSibGridMessage(d), "");
      EXPECT_EQ(d.m_warnings, "");
      continue;
    }
    EXPECT_TRUE(d.m_gridProbabilities.empty());
    EXPECT_TRUE(d.m_gridCodes.empty());
    EXPECT_EQ(MissingHalfSibGridMessage(d),
              FormatText(refused.c_str(), c.off[0], c.off[1], c.off[2], c.off[1]));
    EXPECT_EQ(d.m_warnings, FormatText(warned.c_str(), c.off[0], c.off[1], c.off[2], c.off[1]));
  }
}

// A grid that does not fit the data set made the whole data set unreadable
// (a chromosome deleted beside its unchanged grid, one position beyond its
// chromosome, a row too long): as for line 1's numbering, the data set now
// opens without its grid, the warning names the file, line and reason, and
// every half-sib run is refused with the message that says what to do.
TEST_F(HalfSibGrid, EveryGridFaultOpensTheDataSetWithoutItsGrid) {
  // kThreeChromosomes without its chromosome 1 (markers h1, h2), beside the
  // grid of all three: what deleting a chromosome left.
  std::string twoChromosomes = Replaced(kThreeChromosomes, "-chromosomes 3", "-chromosomes 2");
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"-Chromosome c1\nh1 0\nh2 2\n", ""},
           {"sire1 1 2 1 2 1 2", "sire1 1 2 1 2"},
           {"sire2 2 1 2 1 2 1", "sire2 2 1 2 1"},
           {"I1 AA O1 AB AB BB AA", "I1 AB AB BB AA"},
           {"I2 AB AB O3 BB AA AB", "I2 O3 BB AA AB"}}) {
    twoChromosomes = Replaced(twoChromosomes, from, to);
  }
  const std::string fullGrid = std::string("1 1 1 1 1 2 2 2 3 3 3\n") + kFullGridRest;
  const struct {
    const char* name;
    std::string mcd, grid;
    int line;
    std::string reason;
  } faults[] = {
      {"a chromosome deleted beside its grid", twoChromosomes, fullGrid, 1,
       "the grid codes hold more values than the 6 points of the grid: 5 more stand on the line"},
      {"a position beyond its chromosome", kThreeChromosomes,
       Replaced(fullGrid, "0 0.5 1 0 0.5 1", "0 0.5 1 0 0.5 1.6"), 2,
       "the grid position 1.6 cM is not on chromosome 3 (0 to 1 cM)"},
      {"codes beyond the points", kThreeChromosomes, "1 " + fullGrid, 1,
       "the grid codes hold more values than the 11 points of the grid: 1 more stand on the line"},
      // It was "not a whole number", then "out of range" without the range.
      {"a code out of range", kThreeChromosomes,
       Replaced(fullGrid, "1 1 1 1 1 2", "1 1 1 1 99999999999 2"), 1,
       "the grid code \"99999999999\" is out of range (a point's code is the number of its "
       "chromosome, from 1 to 3)"},
      {"an individual's row short", kThreeChromosomes, Replaced(fullGrid, " 0.1 0 1\n", "\n"), 4,
       "the probabilities of individual 2 end before point 1 of chromosome 3"},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.name);
    folder().Write("grid.txt", f.grid);
    const LoadedMcd loaded = LoadMcdText(f.mcd);
    ExpectReadWithoutItsGrid(loaded, FormatText("grid.txt, line %d: ", f.line) + f.reason);
    if (loaded.result != 1) continue;
    EXPECT_EQ(MissingHalfSibGridMessage(*loaded.data),
              FormatText("The probability file <grid.txt> that the half-sib data set's \"-ProbFile\" "
                         "line names holds a grid that does not fit the data set (line %d: %s), so "
                         "the data set is read without the probability grid that half-sib mapping "
                         "fits: write the grid of the data set's chromosomes and individuals as they "
                         "are into that file, and %s",
                         f.line, f.reason.c_str(), kAgainInAWindow.c_str()));
  }
}

// A map may hold a chromosome's markers out of order (the reader warns and
// keeps them): its grid positions lie between its lowest and its highest
// marker, or from 0 over its length for a grid that counts from 0, with half
// a cM to spare at either end; the message names that range. The range was
// taken from the first marker to the last, so that markers at 10 and 5 cM
// refused a point at 10 cM, and markers at 100 and -100 cM every point.
TEST_F(HalfSibGrid, GridPositionsLieBetweenTheLowestAndTheHighestMarker) {
  CSourceData data(1, 1, 2, RecordArrays::kEveryRecord);
  data.m_markerCounts[0] = 2;
  const struct {
    double first, second;
    std::vector<double> taken;
    double refused;
    const char* message;
  } maps[] = {
      {0, 2, {-0.5, 0, 2, 2.5}, 2.6, "the grid position 2.6 cM is not on chromosome 1 (0 to 2 cM)"},
      {10, 20, {0, 9.5, 20.5}, -0.6,
       "the grid position -0.6 cM is not on chromosome 1 (0 to 20 cM)"},
      {10, 5, {5, 10, 10.5, -0.5}, 10.6,
       "the grid position 10.6 cM is not on chromosome 1 (0 to 10 cM)"},
      {100, -100, {-100.5, -100, 0, 100, 200.5}, -100.6,
       "the grid position -100.6 cM is not on chromosome 1 (-100 to 200 cM)"},
  };
  for (const auto& m : maps) {
    SCOPED_TRACE(testing::Message() << m.first << " and " << m.second << " cM");
    data.m_markers[0][0].m_position = m.first;
    data.m_markers[0][1].m_position = m.second;
    data.m_chromosomeLengths[0] = m.second - m.first;
    double value = 0.0;
    for (const double x : m.taken) {
      EXPECT_EQ(ReadGridPosition(data, 0, FormatText("%g", x), value), "") << x;
      EXPECT_EQ(value, x);
    }
    EXPECT_EQ(ReadGridPosition(data, 0, FormatText("%g", m.refused), value), m.message);
  }

  // The data set of the markers at 10 and 5 cM on chromosome 2, whose grid
  // has one point, at its first marker.
  folder().Write("grid.txt",
                 "1 1 1 1 1 2 3 3 3\n0 0.5 1 1.5 2 10 0 0.5 1\n0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 "
                 "0.9\n0.9 0.8 0.7 0.6 0.5 0.4 0.3 0.2 0.1\n");
  const LoadedMcd loaded = LoadMcdText(Replaced(kThreeChromosomes, "h3 0\nh4 1", "h3 10\nh4 5"));
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  EXPECT_THAT(loaded.data->m_warnings, HasSubstr("not in ascendent order"));
  EXPECT_EQ(loaded.data->m_gridPositions[1], std::vector<double>({10.0}));
  EXPECT_EQ(MissingHalfSibGridMessage(*loaded.data), "");
}

// Grid positions are positions on the data set's map. A grid left where
// it was when a chromosome's markers moved was read, and mapped at its own
// positions, without a word: markers beyond its end took its last point's
// probabilities. The reader names a chromosome whose grid leaves more than
// its step of the markers' range uncovered at either end; the stretch under
// 1 cM beyond the whole cM of a chromosome's length, which the grid's point
// count leaves to every grid, is not counted, at either end: it was counted
// at the low end, so that a grid ending at its chromosome's last marker was
// named for the 0.5875 cM the example leaves uncovered at its top. The
// example's grid (which make_examples.sh writes) and a grid on a chromosome
// of 2.9 cM covering 0 to 2 cM are named by nothing. The half-sib runs say
// the same before they start (HalfSibGridCoverageNote).
TEST_F(HalfSibGrid, AGridThatLeavesItsMarkersUncoveredIsNamed) {
  const std::string examples = std::string(VELTRIX_TEST_DATA) + "/../../examples/";
  folder().Write("halfsib.prob", ReadWholeFile(examples + "halfsib.prob"));
  const std::string example = ReadWholeFile(examples + "halfsib.mcd");
  // The example with chromosome `c`'s markers (named c<c>m1...) moved by
  // `by` cM.
  const auto moved = [&](int c, double by) {
    std::string text = example;
    for (int m = 1; m <= 6; ++m) {
      const std::string name = FormatText("c%dm%d ", c, m);
      const std::size_t at = text.find(name);
      const std::size_t end = text.find('\n', at);
      const double position = std::stod(text.substr(at + name.size(), end - at - name.size()));
      text.replace(at, end - at, name + FormatText("%.4f", position + by));
    }
    return text;
  };
  const std::string kept = "; a position there takes the probabilities of the grid's nearest point "
                           "(grid positions are positions on the data set's map)\r\n";
  const struct {
    const char* name;
    std::string mcd;
    std::string warnings;
  } cases[] = {
      {"the example", example, ""},
      {"chromosome 2's markers moved to 10-63.2 cM", moved(2, 10.0),
       "halfsib.prob, line 2: the probability grid of chromosome 2 runs from 0 to 53 cM, its "
       "markers from 10 to 63.2275 cM: the grid leaves 53 to 63.2275 cM uncovered, more than its "
       "step of 0.5 cM" + kept},
      {"chromosome 1's markers moved to -5-49.6 cM", moved(1, -5.0),
       "halfsib.prob, line 2: the probability grid of chromosome 1 runs from 0 to 54 cM, its "
       "markers from -5 to 49.5875 cM: the grid leaves -5 to 0 cM uncovered, more than its step "
       "of 0.5 cM" + kept},
      // The 0.5875 cM beyond the whole cM of chromosome 1's 54.5875 cM, and
      // a step, are left at either end; more is named.
      {"the grid ending at chromosome 1's last marker", moved(1, -0.5875), ""},
      {"chromosome 1's markers 1.2 cM below the grid", moved(1, -1.2),
       "halfsib.prob, line 2: the probability grid of chromosome 1 runs from 0 to 54 cM, its "
       "markers from -1.2 to 53.3875 cM: the grid leaves -1.2 to 0 cM uncovered, more than its "
       "step of 0.5 cM" + kept},
      {"chromosome 1's markers 0.5 cM above the grid", moved(1, 0.5), ""},
      {"chromosome 1's markers 0.6 cM above the grid", moved(1, 0.6),
       "halfsib.prob, line 2: the probability grid of chromosome 1 runs from 0 to 54 cM, its "
       "markers from 0.6 to 55.1875 cM: the grid leaves 54 to 55.1875 cM uncovered, more than its "
       "step of 0.5 cM" + kept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LoadedMcd loaded = LoadMcdText(c.mcd);
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_EQ(loaded.data->m_warnings, c.warnings);
    EXPECT_EQ(MissingHalfSibGridMessage(*loaded.data), "");
    std::string note = Replaced(c.warnings, "halfsib.prob, line 2: the", "The");
    if (!note.empty()) note = Replaced(note, "\r\n", ".");
    EXPECT_EQ(HalfSibGridCoverageNote(*loaded.data), note);
  }

  folder().Write("grid.txt", std::string("1 1 1 1 1 2 2 2 3 3 3\n") + kFullGridRest);
  const LoadedMcd tail = LoadMcdText(Replaced(kThreeChromosomes, "h2 2\n", "h2 2.9\n"));
  ASSERT_EQ(tail.result, 1) << tail.Failure();
  EXPECT_EQ(tail.data->m_warnings, "");
}

// Each reason why a half-sib data set holds no grid, with what the message
// says to do: a line that names no file said that the file <> could not be
// opened; a file that could not be opened is named with the path tried (a
// relative name beside the data set, an absolute one as written). The
// headless chain, which reads the data set on each run, says to run it
// again. An empty file (or one of blank lines only, which was refused at a
// line past its end) was not warned of as the data set opened, and a
// binary file opened without a word (its text ends at its first NUL byte)
// and was then called empty, or a grid that does not fit: each is warned of
// for what it is. A text grid followed by a NUL byte reads as before.
TEST_F(HalfSibGrid, EachMissingGridIsNamedWithWhatToDo) {
  const std::string without = "read without the probability grid that half-sib mapping fits: ";
  const std::string named = "that the half-sib data set's \"-ProbFile\" line names ";
  const std::string elsewhere = folder().File("elsewhere/absent.prob");
  const std::string beside = folder().File("data/absent.prob");
  std::filesystem::create_directories(folder().File("data/grids"));
  folder().Write("data/empty.prob", "");
  folder().Write("data/blank.prob", "\n");
  folder().Write("data/blank-crlf.prob", "\r\n\r\n");
  folder().Write("data/binary.prob", std::string("\0\x01\x02\n\x03", 5));
  folder().Write("data/picture.prob", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  folder().Write("data/nul-after.prob",
                 std::string("1 1 1 1 1 2 2 2 3 3 3\n") + kFullGridRest + std::string(1, '\0'));
  const std::string binary = "is a binary file, not a text file (<" + folder().File("data/%s") +
                             ">), so the data set is " + without +
                             "name the text file that holds the grid, and " + kAgainInAWindow;
  const std::string binaryWarning =
      "File <" + folder().File("data/%s") +
      "> is a binary file, not a text file: the data set is read without its probability grid\r\n";
  struct Case {
    std::string line;  // the "-ProbFile" line, "" for none
    std::string message;
    std::string warnings;
  };
  // A file without a word, as one without a byte.
  const auto empty = [&](const std::string& name) {
    return Case{"-ProbFile " + name,
                "The probability file <" + name + "> " + named + "is empty, so the data set is " +
                    without + "write the grid into that file, or name the file that holds it, and " +
                    kAgainInAWindow,
                "File <" + folder().File("data/" + name) +
                    "> is empty: the data set is read without its probability grid\r\n"};
  };
  const Case cases[] = {
      {"",
       "The half-sib data set has no \"-ProbFile\" line, so it is " + without +
           "add a line \"-ProbFile <file>\" that names its probability file, below its trait "
           "blocks and above any \"-quit\" line, and " + kAgainInAWindow,
       ""},
      {"-ProbFile",
       "The half-sib data set's \"-ProbFile\" line names no file, so it is " + without +
           "write the name of its probability file after \"-ProbFile\" on that line, and " +
           kAgainInAWindow,
       "The -ProbFile line names no probability file (line '-ProbFile')\r\n"},
      empty("empty.prob"),
      empty("blank.prob"),
      empty("blank-crlf.prob"),
      {"-ProbFile binary.prob",
       "The probability file <binary.prob> " + named + FormatText(binary.c_str(), "binary.prob"),
       FormatText(binaryWarning.c_str(), "binary.prob")},
      {"-ProbFile picture.prob",
       "The probability file <picture.prob> " + named + FormatText(binary.c_str(), "picture.prob"),
       FormatText(binaryWarning.c_str(), "picture.prob")},
      {"-ProbFile nul-after.prob", "", ""},
      {"-ProbFile absent.prob",
       "The probability file <absent.prob> " + named + "could not be opened as <" + beside +
           ">, so the data set is " + without +
           "put the file there, or name it as it is called (a relative name is taken from the "
           "data set's folder, an absolute one as written), and " + kAgainInAWindow,
       "File <" + beside + "> can not be opened"},
      {"-ProbFile " + elsewhere,
       "The probability file <" + elsewhere + "> " + named + "could not be opened as <" +
           elsewhere + ">, so the data set is " + without +
           "put the file there, or name it as it is called (a relative name is taken from the "
           "data set's folder, an absolute one as written), and " + kAgainInAWindow,
       "File <" + elsewhere + "> can not be opened"},
      {"-ProbFile /dev/null",
       "The probability file </dev/null> " + named +
           "is a character device, not a regular file (</dev/null>), so the data set is " +
           without + "name the file that holds the grid, and " + kAgainInAWindow,
       "File </dev/null> is a character device, not a regular file: it is not read\r\n"},
      {"-ProbFile grids",
       "The probability file <grids> " + named + "is a folder, not a regular file (<" +
           folder().File("data/grids") + ">), so the data set is " + without +
           "name the file that holds the grid, and " + kAgainInAWindow,
       "File <" + folder().File("data/grids") +
           "> is a folder, not a regular file: it is not read\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const LoadedMcd loaded =
        LoadMcdText(Replaced(kThreeChromosomes, "-ProbFile grid.txt\n", c.line + "\n"),
                    folder().File("data/hs.mcd"));
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_EQ(MissingHalfSibGridMessage(*loaded.data), c.message);
    EXPECT_EQ(MissingHalfSibGridMessage(*loaded.data, GridRetry::kRunChain),
              Replaced(c.message, kAgainInAWindow, "run the analysis chain again."));
    EXPECT_EQ(MissingHalfSibGridMessage(*loaded.data, GridRetry::kOpenDataSet),
              Replaced(c.message, kAgainInAWindow, "open the data set again with File > Open."));
    EXPECT_EQ(loaded.data->m_warnings, c.warnings);
  }
}

// A named pipe in the scratch folder whose writer stands ready with `text`,
// so that a reader that opens the pipe gets the text at once instead of
// waiting for ever: the test cannot hang, whatever the reader does. When it
// ends, the pipe's reading end is opened without waiting, which lets a
// writer that no reader met go on and end, and the pipe is removed.
class ReadyPipe {
 public:
  ReadyPipe(const std::string& path, const std::string& text) : path_(path) {
    made_ = ::mkfifo(path.c_str(), 0600) == 0;
    if (made_) writer_ = std::thread([this, text] { std::ofstream(path_) << text; });
  }
  ~ReadyPipe() {
    if (!made_) return;
    const int reading = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    writer_.join();
    if (reading >= 0) ::close(reading);
    std::filesystem::remove(path_);
  }
  bool Made() const { return made_; }

 private:
  std::string path_;
  bool made_ = false;
  std::thread writer_;
};

// A probability file or a population file that names a named pipe was read
// from it, and without a writer the read waited for ever; one that names a
// device such as /dev/zero was read until memory ran out (here /dev/null
// stands for the devices, which a read would not hold). Neither is read:
// the grid is missing, with the file's name and what it is; the population
// is left out with a warning that says so.
TEST_F(HalfSibGrid, NamedPipesAndDevicesAreRefusedWithoutBeingRead) {
  {
    ReadyPipe pipe(folder().File("grid.fifo"),
                   std::string("1 1 1 1 1 2 2 2 3 3 3\n") + kFullGridRest);
    ASSERT_TRUE(pipe.Made());
    const LoadedMcd loaded =
        LoadMcdText(Replaced(kThreeChromosomes, "grid.txt", "grid.fifo"), folder().File("hs.mcd"));
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_TRUE(loaded.data->m_gridProbabilities.empty());
    EXPECT_EQ(MissingHalfSibGridMessage(*loaded.data),
              "The probability file <grid.fifo> that the half-sib data set's \"-ProbFile\" line "
              "names is a named pipe (FIFO), not a regular file (<" +
                  folder().File("grid.fifo") +
                  ">), so the data set is read without the probability grid that half-sib "
                  "mapping fits: name the file that holds the grid, and " + kAgainInAWindow);
  }
  const struct {
    std::string named;
    std::string warning;
  } populations[] = {
      {"pop2.fifo",
       "The population file <pop2.fifo> is a named pipe (FIFO), not a regular file; 1 "
       "population(s) are used. "},
      {"/dev/null",
       "The population file </dev/null> is a character device, not a regular file; 1 "
       "population(s) are used. "},
  };
  for (const auto& p : populations) {
    SCOPED_TRACE(p.named);
    ReadyPipe pipe(folder().File("pop2.fifo"), kBackcrossPopulation2);
    ASSERT_TRUE(pipe.Made());
    const LoadedMcd loaded =
        LoadMcdText(BackcrossWithPopulation2(p.named), folder().File("main.mcd"));
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_EQ(loaded.data->m_populationCount, 1);
    EXPECT_EQ(loaded.data->m_warnings, p.warning);
  }
}

// Half-sib data of one chromosome of `length` cM (markers at its ends) and
// `individuals` individuals, whose probability file "grid.txt" holds the
// grid's codes, its positions and `rows` rows of probabilities.
std::string OneChromosomeHalfSibData(double length, int individuals) {
  std::string text = FormatText(
      "#FileID big\n#bychromosome\n-type position\n-chromosomes 1\n-maximum 2\n-named yes\n"
      "-start\n-Chromosome c1\nh1 0\nh2 %g\n-stop\n#bycross\n-SampleSize %d\n-Cross HS-SF\n"
      "-traits 1\n-TranslationTable\nAA 2 AA\nAa 1 AB\naa 0 BB\nA- 12 A-\na- 10 B-\n-- -1 --\n"
      "o- O1\noo O2\nAo O3\nao O4\n-start sire gametes\nsire1 1 2\nsire2 2 1\n"
      "-stop sire gametes\n-start individuals markers\n",
      length, individuals);
  for (int i = 0; i < individuals; ++i) text += FormatText("I%d AA AB\n", i + 1);
  text += "-stop individuals markers\n-start traits\nt";
  for (int i = 0; i < individuals; ++i) text += FormatText(" %d", i % 7);
  return text + "\n-stop traits\n-ProbFile grid.txt\n-quit\n";
}
std::string OneChromosomeGrid(double length, int rows) {
  const long long points = GridPointsOfLength(length);
  std::string codes, positions, row;
  for (long long k = 0; k < points; ++k) {
    codes += k > 0 ? " 1" : "1";
    positions += FormatText(k > 0 ? " %g" : "%g", 0.5 * static_cast<double>(k));
    row += k > 0 ? " 0.5" : "0.5";
  }
  std::string grid = codes + "\n" + positions + "\n";
  for (int r = 0; r < rows; ++r) grid += row + "\n";
  return grid;
}

// The reader made room for the whole grid, from the data set's lengths and
// individuals, before it read a row: 3,000 individuals and a chromosome of
// 99,000 cM took 4.75 GB for a file of 2.5 MB holding one row (a run under
// a limit of 4 GB ended on the failed allocation), one of 20,000 cM 0.96 GB
// to refuse its file at line 3. The memory now follows the rows read: the
// grid takes a few times its file's bytes beyond what the data set takes
// with a grid of three points.
TEST_F(HalfSibGrid, AGridTakesTheMemoryOfWhatItsFileHolds) {
  if (!HeapPeak::Known()) GTEST_SKIP() << "the heap is counted in a build with AddressSanitizer";
  constexpr int kIndividuals = 3000;
  const auto read = [&](double length, const std::string& grid) {
    folder().Write("grid.txt", grid);
    const std::string mcd = OneChromosomeHalfSibData(length, kIndividuals);
    LoadedMcd loaded;
    const long long peak = HeapPeak::Of([&] { loaded = LoadMcdText(mcd); });
    EXPECT_EQ(loaded.result, 1) << loaded.Failure();
    return std::make_pair(peak, loaded.result == 1 ? loaded.data->m_warnings : "");
  };
  const long long withoutGrid = read(1, OneChromosomeGrid(1, kIndividuals)).first;
  const struct {
    double length;
    long long limit;  // bytes
  } cases[] = {{99000, 4LL << 30}, {20000, 300LL << 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string grid = OneChromosomeGrid(c.length, 1);
    const auto [peak, warnings] = read(c.length, grid);
    EXPECT_EQ(warnings,
              "grid.txt, line 3: the file ends before the probabilities of individual 2: the data "
              "set is read without its probability grid\r\n");
    EXPECT_LT(peak, c.limit);
    EXPECT_LT(peak - withoutGrid, 8 * static_cast<long long>(grid.size())) << peak;
  }
}

}  // namespace
