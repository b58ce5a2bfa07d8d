// The basic-information edit: the header rewrite of a source file's text
// (changed values in front of the old ones, marker positions converted for
// a new map function) read back by the source reader, the dialog's ties
// between the map lists, and the edit from the data-summary form.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <utility>

#include "../workbench_fixture.h"
#include "../../dataset/mcd_test_support.h"
#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "app/data_set/basic_info_dlg.h"
#include "app/data_set/data_summary_form.h"
#include "dataset/half_sib_grid_absence.h"
#include "dataset/source_header_rewrite.h"
#include "engine/modules/module_list.h"
#include "foundation/format_text.h"
#include "foundation/map_function_parameters.h"
#include "../../foundation/map_function_formulas.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A backcross whose header spells its type and units as the example does.
std::string SmallText(const std::string& type = "positions", const std::string& values = "0.0 20.0 45.0") {
  std::istringstream positions(values);
  double a = 0, b = 0, c = 0;
  positions >> a >> b >> c;
  return "#FileID 7\n#bychromosome\n-type       " + type +
         "\n-function 1  Haldane\n-Units cM  centiMorgans\n-chromosomes 1\n-maximum 3\n"
         "-named yes\n-start\n-Chromosome c1\n"
         "// a comment line among the markers\n" +
         FormatText("m1  %.4f\nm2  %.4f\nm3  %.4f\n", a, b, c) +
         "-stop\n#bycross\n-SampleSize 4\n-Cross B1\n-traits 1\n-otraits 0\n"
         "-missingtrait .\n-case yes\n-TranslationTable\n"
         "  AA 2 2\n  Aa 1 1\n  aa 0 0\n  A- 12 12\n  a- 10 10\n  -- -1 -\n"
         "-start markers\nm1 2 1 1 2\nm2 2 1 - 2\nm3 1 1 2 2\n-stop markers\n"
         "-start traits\nw 1.0 2.0 3.5 4.0\n-stop traits\n-quit\n-end\n";
}

class BasicInfoTest : public WorkbenchTest {
 protected:
  // The data set of a text, as the reader reads it.
  std::unique_ptr<CSourceData> Read(const std::string& text) {
    const std::string path = WriteFile("read/data.mcd", text);
    std::ostringstream traits;
    SourceFile source = ReadSourceFile(path, traits);
    EXPECT_EQ(source.result, 1) << source.error;
    return std::move(source.data);
  }
  // The text rewritten for the choices; the choices start from the file.
  std::string Rewrite(const std::string& text, const std::function<void(BasicInfoChoices&)>& edit,
                      std::string* refusal = nullptr) {
    std::unique_ptr<CSourceData> data = Read(text);
    BasicInfoChoices choices = ReadBasicInfo(*data, text);
    edit(choices);
    std::string why;
    std::string rewritten = RewriteSourceHeader(text, *data, choices, why);
    if (refusal != nullptr) *refusal = why;
    return rewritten;
  }
  static std::vector<double> Positions(const CSourceData& data) {
    std::vector<double> positions;
    for (int j = 0; j < data.m_markerCounts[0]; ++j) positions.push_back(data.m_markers[0][j].m_position);
    return positions;
  }
};

TEST_F(BasicInfoTest, CrossTextsAndListIndexesGoBothWays) {
  struct Case {
    const char* text;
    int index;
    int generation;
    const char* name;
  } cases[] = {{"B1", 0, 2, "B1"},         {"b2", 1, 2, "B2"},          {"RI1", 3, 2, "Ri1"},
               {"SF3", 5, 3, "SF3"},       {"rf7", 6, 7, "RF7"},        {"T(B1)SF4", 7, 4, "T(B1)SF4"},
               {"t(b2)rf2", 10, 2, "T(B2)RF2"}, {"Design3", -1, 2, "B1"}};
  for (const Case& c : cases) {
    int generation = 2;
    EXPECT_EQ(CrossTypeIndex(c.text, generation), c.index) << c.text;
    EXPECT_EQ(generation, c.generation) << c.text;
    EXPECT_EQ(CrossTypeName(c.index, c.generation), c.name) << c.text;
  }
}

TEST_F(BasicInfoTest, UnchangedChoicesLeaveTheTextAsItIs) {
  // The file spells "positions" and "cM": compared by meaning, nothing is written.
  for (const std::string& text : {SmallText(), BackcrossText()})
    EXPECT_EQ(Rewrite(text, [](BasicInfoChoices&) {}), text);
}

// A changed cross, missing-trait symbol or genotype symbol is written into
// the line the reader takes it from, also where a comment line ahead of the
// header or of the cross part names the keywords (the values went into the
// comment, and the file was read with the old ones). A value that the file
// has no such line for is refused, nothing written: without a
// "-missingtrait" line, or with one the reader passes over ("-Missingtrait",
// or one inside a block comment ahead of the one it takes), the choice was
// dropped without a word.
TEST_F(BasicInfoTest, ChangedHeaderValuesAreWrittenInFrontOfTheOldOnes) {
  const std::string text = SmallText();
  const auto choose = [](BasicInfoChoices& c) {
    c.cross = 5;
    c.generation = 3;
    c.missing = "NA";
    c.symbols[1] = "H";
  };
  std::string rewritten = Rewrite(text, choose);
  EXPECT_THAT(rewritten, HasSubstr("\n-Cross sf3 // B1\n"));
  EXPECT_THAT(rewritten, HasSubstr("\n-missingtrait NA // .\n"));
  // Only the Aa line of the table changes.
  EXPECT_THAT(rewritten, HasSubstr("-TranslationTable\n  AA 2 2\n  Aa 1  H //1\n  aa 0 0\n"
                                   "  A- 12 12\n  a- 10 10\n  -- -1 -\n"));

  const std::string mention = "# -cross B1, -missingtrait . and -TranslationTable were tried\n";
  for (const std::string& written :
       {text, Replaced(text, "#bychromosome\n", "#bychromosome\n" + mention),
        Replaced(text, "#bycross\n", "#bycross\n" + mention)}) {
    std::string refusal;
    rewritten = Rewrite(written, choose, &refusal);
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(rewritten.find(mention), written.find(mention));
    std::unique_ptr<CSourceData> data = Read(rewritten);
    EXPECT_EQ(data->m_crossType, "sf3");
    EXPECT_EQ(data->m_missingSymbol, "NA");
    EXPECT_EQ(data->m_genotypeSymbols[1], "H");
    EXPECT_EQ(data->m_genotypeSymbols[0], "2");
  }

  const std::string line = "-missingtrait .\n";
  for (const std::string& unstated :
       {Replaced(text, line, ""), Replaced(text, line, "-Missingtrait .\n"),
        Replaced(text, line, "/*\n-missingtrait x\n*/\n" + line)}) {
    std::string refusal;
    EXPECT_EQ(Rewrite(unstated, [](BasicInfoChoices& c) { c.missing = "NA"; }, &refusal), "");
    EXPECT_EQ(refusal,
              "Changing the symbol for a missing trait value to \"NA\" is refused, and nothing is "
              "changed or written: the data set's file has no \"-missingtrait\" line to state it "
              "in, and would be read as before.  ");
  }

  // A symbol that the file would read as another (its words end at a
  // blank, a comma or a comment) is refused: "N A" was read back as "N".
  std::string refusal;
  EXPECT_EQ(Rewrite(text, [](BasicInfoChoices& c) { c.missing = "N A"; }, &refusal), "");
  EXPECT_EQ(refusal,
            "The missing-trait symbol 'N A' chosen cannot be written to a source data file: it "
            "holds a blank. Nothing has been changed.  ");
  EXPECT_EQ(Rewrite(text, [](BasicInfoChoices& c) { c.symbols[1] = "H,1"; }, &refusal), "");
  EXPECT_EQ(refusal,
            "The genotype symbol 'H,1' chosen for Aa cannot be written to a source data file: it "
            "holds a comma, which the file reads as a point. Nothing has been changed.  ");
}

TEST_F(BasicInfoTest, ANewMapFunctionRewritesEveryMarkerPositionConverted) {
  // Haldane to Kosambi on an interval map: distances, the last one 0.
  const std::string text = SmallText("interval", "20.0 25.0 0.0");
  const std::string rewritten = Rewrite(text, [](BasicInfoChoices& c) { c.map_function = 1; });
  EXPECT_THAT(rewritten, HasSubstr("-function 2 // 1  Haldane"));
  const auto kosambi = [](double haldane_cm) {
    return 100.0 * MapDistance(RecombinationFraction(haldane_cm / 100.0, true), false);
  };
  EXPECT_THAT(rewritten, HasSubstr("m1  " + FormatText("%8.4f // ", kosambi(20.0)) + "20.0000\n"));
  EXPECT_THAT(rewritten, HasSubstr("m2  " + FormatText("%8.4f // ", kosambi(25.0)) + "25.0000\n"));
  EXPECT_THAT(rewritten, HasSubstr("m3  " + FormatText("%8.4f // ", 0.0) + "0.0000\n"));
  std::unique_ptr<CSourceData> data = Read(rewritten);
  EXPECT_EQ(data->m_mapFunction, "2");
  EXPECT_NEAR(Positions(*data)[2], kosambi(20.0) + kosambi(25.0), 1e-4);
}

TEST_F(BasicInfoTest, RecombinationUnitsGiveTheFractionsOfTheIntervalsNotRelabelledCentiMorgans) {
  const std::string text = SmallText("positions", "0.0 20.0 45.0");
  std::string rewritten = Rewrite(text, [](BasicInfoChoices& c) {
    c.map_function = 2;
    c.position_type = 1;
    c.units = 2;
  });
  const double r1 = 0.5 * (1.0 - std::exp(-2.0 * 0.20));
  const double r2 = 0.5 * (1.0 - std::exp(-2.0 * 0.25));
  // Six significant digits of each fraction.
  EXPECT_THAT(rewritten, HasSubstr("m1  " + FormatText("%8.6g // ", r1) + "0.0000\n"));
  EXPECT_THAT(rewritten, HasSubstr("m2  " + FormatText("%8.6g // ", r2) + "20.0000\n"));
  EXPECT_THAT(rewritten, HasSubstr("-type interval //       positions"));
  EXPECT_THAT(rewritten, HasSubstr("-Units r // cM"));
  std::unique_ptr<CSourceData> data = Read(rewritten);
  EXPECT_EQ(data->m_mapFunction, "3");
  EXPECT_EQ(data->m_markerCounts[0], 3);
  // Read again under the Fixed (Morgan's) function, which the engine maps
  // with, the fractions are the intervals' lengths: the engine meets them.
  EXPECT_NEAR(Positions(*data)[1], 100.0 * r1, 1e-4);
  EXPECT_NEAR(Positions(*data)[2], 100.0 * (r1 + r2), 2e-4);

  // Positions that do not ascend have no fractions: refused, nothing written.
  std::string refusal;
  EXPECT_EQ(Rewrite(SmallText("positions", "0.0 30.0 20.0"),
                    [](BasicInfoChoices& c) {
                      c.map_function = 2;
                      c.position_type = 1;
                      c.units = 2;
                    },
                    &refusal),
            "");
  EXPECT_THAT(refusal, HasSubstr("cannot be given as recombination fractions"));
}

// The positions are converted from the map function the data set states,
// with its parameter, as the engine maps them: Haldane's from the Fixed
// (Morgan's) function makes a 40 cM interval 80.47 cM (it was read as
// Kosambi's and became 54.5 cM).
TEST_F(BasicInfoTest, ANewMapFunctionConvertsFromTheFunctionTheDataSetStates) {
  const struct {
    const char* lines;
    int code;
    double parameter;
  } cases[] = {{"-function 3", 3, 0.0},
               {"-function 4", 4, 0.0},
               {"-function 5\n-parameter 0.7", 5, 0.7},
               {"-function 6\n-parameter 2", 6, 2.0},
               {"-function 7\n-parameter 1.5", 7, 1.5},
               // Above K = 2 (it was refused as outside the range).
               {"-function 7\n-parameter 4", 7, 4.0},
               {"-function 8\n-parameter 3", 8, 3.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    const std::string text =
        Replaced(SmallText("positions", "0.0 10.0 50.0"), "-function 1  Haldane", c.lines);
    const std::string rewritten = Rewrite(text, [](BasicInfoChoices& b) { b.map_function = 0; });
    const auto haldane = [&](double cm) {
      return 100.0 * map_formulas::Distance(1, 0.0,
                                            map_formulas::Fraction(c.code, c.parameter, cm / 100.0));
    };
    // Four decimals are written; bisection finds fractions within 0.00001.
    const double tolerance = c.code == 4 || c.code == 5 ? 3e-3 : 2e-4;
    std::unique_ptr<CSourceData> data = Read(rewritten);
    EXPECT_EQ(data->m_mapFunction, "1");
    EXPECT_NEAR(Positions(*data)[1], haldane(10.0), tolerance);
    EXPECT_NEAR(Positions(*data)[2], haldane(10.0) + haldane(40.0), 2.0 * tolerance);
    if (c.code == 3) {
      EXPECT_NEAR(Positions(*data)[2] - Positions(*data)[1], 80.47, 0.005);
    }
  }
}

// Positions that have no recombination fraction under the data set's map
// function cannot be given under another: its parameter missing or out of
// its range, an interval at or beyond 0.5 (50 cM under Morgan's function),
// or one beyond the reach of the arctangent form's search, whose fraction
// 0.49999 gives back 327.09 cM (an interval of 400 cM became Haldane's
// 540.99 cM, as every interval beyond that reach did). Refused with the
// reason and what works (the refusal of a parameter advised giving the data
// set Haldane's or Kosambi's function, which is what the dialog was
// refusing), and nothing is written.
TEST_F(BasicInfoTest, AMapFunctionChangeWithoutFractionsIsRefused) {
  const struct {
    const char* lines;
    const char* values;
    std::string refusal;
  } cases[] = {
      {"-function 6", "0.0 10.0 50.0",
       "Map function 6, Sturt's, takes a parameter, L, above 0, the chromosome's length in "
       "Morgans, at which the recombination fraction reaches 0.5. The data set does not give it "
       "(or gives it as 0): the marker positions cannot be converted to another map function "
       "without a parameter in its range. Give it in the file's \"-parameter\" line, or change "
       "the file's \"-function\" line by hand (the positions are then read under the new "
       "function as they stand). Nothing has been changed.  "},
      {"-function 5\n-parameter 2", "0.0 10.0 50.0",
       "Map function 5, Rao's, takes a parameter, p, from 0 to 1, which places the function "
       "between Morgan's (p = 0), Kosambi's (p = 0.5) and Haldane's (p = 1). The data set's "
       "\"-parameter\" line gives p = 2, outside that range, the family from Morgan's function "
       "(p = 0) to Haldane's (p = 1): the marker positions cannot "
       "be converted to another map function without a parameter in its range. Give it in the "
       "file's \"-parameter\" line, or change the file's \"-function\" line by hand (the "
       "positions are then read under the new function as they stand). Nothing has been "
       "changed.  "},
      {"-function 3", "0.0 10.0 65.0",
       "The interval of 55 cM from marker m2 to marker m3 on chromosome 1 has no recombination "
       "fraction below 0.5 under the data set's map function 3, so the marker positions cannot "
       "be converted to another map function. Nothing has been changed.  "},
      {"-function 4", "0.0 10.0 410.0",
       "The interval of 400 cM from marker m2 to marker m3 on chromosome 1 has no recombination "
       "fraction that gives back its length under the data set's map function 4, whose "
       "fractions reach no farther than 327.092 cM, so the marker positions cannot be converted "
       "to another map function. Nothing has been changed.  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    const std::string text =
        Replaced(SmallText("positions", c.values), "-function 1  Haldane", c.lines);
    for (int choice : {0, 1}) {
      std::string refusal;
      EXPECT_EQ(Rewrite(text, [choice](BasicInfoChoices& b) { b.map_function = choice; }, &refusal),
                "");
      EXPECT_EQ(refusal, c.refusal);
    }
  }
}

// The text with marker `name`'s line ("m1    0.00000") giving `value`.
std::string WithMarkerAt(std::string text, const std::string& name, const std::string& value) {
  const std::size_t line = text.find("\n" + name + " ") + 1;
  text.replace(line, text.find('\n', line) - line, name + " " + value);
  return text;
}

// What a written file is checked for beyond opening and mapping.
enum class WrittenMap {
  kAsBefore,         // the original's positions and interval mapping profile
  kStatedFractions,  // each interval the original's fraction under its function, in Morgans
  kConverted,        // each interval the original's fraction, as a distance under the new function
  kOpensAndMaps,
};

// Basic Info's map choices, made in the dialog (whose ties go with them) and
// confirmed, on data sets where a choice wrote a file that no longer opened
// (a Fixed map relabelled as recombination fractions, a negative first
// position relabelled as an interval) or no longer fit its half-sib grid, or
// was refused for a conversion it does not make (Fixed from Sturt's and
// Karlin's functions with an interval that they leave unlinked), whose map
// labels the reader reads otherwise than the rewrite took them (no "-type"
// line, which the reader reads as intervals; "-Type" and "-Function" lines,
// which it passes over; "-type inte", which it reads as positions; a
// comment line ahead of the lines that mentions their keywords, where the
// labels were written; a comment line ahead of the map block that names
// "-start", behind which each converted position was written one line
// early), or whose unlinked interval a rounding turned into
// one of many Morgans under another function or into a fraction above 0.5
// under Morgan's. Each is
// refused, with the data set's file (and the half-sib probability file)
// byte for byte as it was and the data set as it was, or writes a file that
// the document opens again, stating the map function that was chosen, and
// that the main job's chain maps as its header says.
TEST_F(BasicInfoTest, EachMapChoiceIsRefusedWithNothingChangedOrWritesAFileThatOpensAndMaps) {
  using D = CBasicInfoDlg;
  engine::ModuleRegistry modules;
  engine::register_engine_modules(modules);
  BayesianIntervalMapping bayesian;
  FILE* quiet = std::tmpfile();
  const EngineDrivers drivers(modules, bayesian, {nullptr, quiet, quiet});
  // The interval mapping profile of a data set: each position's LR.
  const auto profile = [&](CSourceData& data) {
    EXPECT_TRUE(RunBasicStatisticsChain(drivers, data, "b.txt").ok);
    const MappingChainResult mapped =
        RunMappingChain(drivers, data, MappingMethod::kInterval, "m.qrt");
    EXPECT_TRUE(mapped.ok) << mapped.message;
    std::vector<double> lr;
    if (mapped.ok)
      for (const auto& trait : mapped.result->m_points)
        for (const auto& chromosome : trait)
          for (const QrtPoint& point : chromosome) lr.push_back(point.slot[2]);
    EXPECT_FALSE(lr.empty());
    return lr;
  };

  const std::string examples = std::string(VELTRIX_TEST_DATA) + "/../../examples/";
  const std::string fixed = Replaced(BackcrossText(), "-function 1", "-function 3");
  const std::string negative = WithMarkerAt(BackcrossText(), "m1", "-5.0");
  // m2 at 12.5 cM: m3 60 cM on, and 223.3 cM on.
  const std::string fixedFarApart = WithMarkerAt(fixed, "m3", "72.5");
  const std::string fixedWithoutUnits = Replaced(fixed, "-Units cM\n", "");
  const std::string withoutUnits = Replaced(BackcrossText(), "-Units cM\n", "");
  const std::string unlinked = WithMarkerAt(BackcrossText(), "m3", "235.8");
  const std::string sturt = Replaced(unlinked, "-function 1", "-function 6\n-parameter 2");
  const std::string karlin = Replaced(unlinked, "-function 1", "-function 8\n-parameter 2");
  // Without a "-type" line, or with a "-Type" line, which the reader passes
  // over, the map is read as intervals (it was taken for positions, and a
  // new map function wrote positions that were read as intervals).
  std::string intervals = BackcrossText();
  for (const auto& [marker, value] : {std::pair{"m1", "12.5"}, {"m2", "17.6"}, {"m3", "0.0"},
                                      {"m4", "20.0"}, {"m5", "25.3"}, {"m6", "0.0"}})
    intervals = WithMarkerAt(intervals, marker, value);
  const std::string withoutType = Replaced(intervals, "-type position\n", "");
  const std::string spelledType = Replaced(intervals, "-type position", "-Type position");
  // "-Function", which the reader passes over: the data set is Haldane's.
  const std::string spelledFunction = Replaced(BackcrossText(), "-function 1", "-Function 1");
  // Fractions under the Fixed function, m2 to m3 unlinked: 50 cM, which
  // the positions 49.4176 and 99.4176 give as 49.99999999999999.
  std::string fixedUnlinked = Replaced(Replaced(fixed, "-type position", "-type interval"),
                                       "-Units cM", "-Units r");
  for (const auto& [marker, value] : {std::pair{"m1", "0.494176"}, {"m2", "0.5"}, {"m3", "0"},
                                      {"m4", "0.2"}, {"m5", "0.253"}, {"m6", "0"}})
    fixedUnlinked = WithMarkerAt(fixedUnlinked, marker, value);
  // m2 to m3 50 cM, which the positions give as 50.00000000000001.
  const std::string fixedFifty =
      WithMarkerAt(WithMarkerAt(fixed, "m2", "25.3101"), "m3", "75.3101");
  const std::string typeInte = Replaced(BackcrossText(), "-type position", "-type inte");
  const std::string mentioned =
      Replaced(BackcrossText(), "#bychromosome\n",
               "#bychromosome\n# -function 2, -type interval and -Units M were tried\n");
  const std::string startMentioned =
      Replaced(BackcrossText(), "-named yes\n", "-named yes\n# the markers follow -start\n");
  const std::string halfSib = ReadWholeFile(examples + "halfsib.mcd");
  const std::string grid =
      "the half-sib data set's probability file <halfsib.prob> gives "
      "chromosome 1 ";
  const std::string fixedTies =
      "Changing the map function to \"Fixed\", the position type to "
      "\"Interval\" and the position units to \"Recombination\"";
  const struct {
    const char* name;
    const std::string& text;
    int list;
    int choice;
    std::string refusal;   // its start; "" where the file is written
    const char* function;  // the map function the written file states
    WrittenMap map;
    int code;  // the original's map function and parameter
    double parameter;
  } cases[] = {
      {"Fixed, Recombination", fixed, D::kUnitsList, D::kRecombination, "", "3",
       WrittenMap::kAsBefore, 3, 0.0},
      {"Fixed, Morgan", fixed, D::kUnitsList, D::kMorgan, "", "1", WrittenMap::kOpensAndMaps, 3,
       0.0},
      {"Fixed, Interval", fixed, D::kPositionTypeList, D::kInterval, "", "3",
       WrittenMap::kOpensAndMaps, 3, 0.0},
      {"Fixed, Kosambi", fixed, D::kMapFunctionList, D::kKosambi, "", "2",
       WrittenMap::kOpensAndMaps, 3, 0.0},
      {"Fixed, 60 cM, Recombination", fixedFarApart, D::kUnitsList, D::kRecombination,
       "The interval of 60 cM from marker m2 to marker m3 on chromosome 1 has no recombination "
       "fraction under the data set's map function 3, which gives it 0.6, above 0.5, so the marker "
       "positions cannot be given as recombination fractions. Nothing has been changed.  ",
       "", WrittenMap::kOpensAndMaps, 3, 0.0},
      {"Fixed without a units line, Recombination", fixedWithoutUnits, D::kUnitsList,
       D::kRecombination,
       "Changing the position type to \"Interval\" and the position units to \"Recombination\" "
       "is refused, and nothing is changed or written: the data set's file has no \"-Units\" "
       "line to state it in, and its marker values, rewritten for it, would be read as before.  ",
       "", WrittenMap::kOpensAndMaps, 3, 0.0},
      {"negative, Interval", negative, D::kPositionTypeList, D::kInterval,
       "Changing the position type to \"Interval\" is refused, and nothing is changed or "
       "written: the marker values would stay as they are, and the data set's file would then no "
       "longer be read (The interval -5.0000 cM behind marker m1 on chromosome 1 is negative).  ",
       "", WrittenMap::kOpensAndMaps, 1, 0.0},
      {"negative, Recombination", negative, D::kUnitsList, D::kRecombination, "", "3",
       WrittenMap::kStatedFractions, 1, 0.0},
      {"negative, Kosambi", negative, D::kMapFunctionList, D::kKosambi, "", "2",
       WrittenMap::kOpensAndMaps, 1, 0.0},
      {"half-sib, Kosambi", halfSib, D::kMapFunctionList, D::kKosambi,
       "Changing the map function to \"Kosambi\" is refused, and nothing is changed or written: " +
           grid,
       "", WrittenMap::kOpensAndMaps, 1, 0.0},
      {"half-sib, Fixed", halfSib, D::kMapFunctionList, D::kFixed,
       fixedTies + " is refused, and nothing is changed or written: " + grid, "",
       WrittenMap::kOpensAndMaps, 1, 0.0},
      {"half-sib, Interval", halfSib, D::kPositionTypeList, D::kInterval,
       "Changing the position type to \"Interval\" is refused, and nothing is changed or "
       "written: " +
           grid,
       "", WrittenMap::kOpensAndMaps, 1, 0.0},
      {"half-sib, Morgan", halfSib, D::kUnitsList, D::kMorgan,
       "Changing the position units to \"Morgan\" is refused, and nothing is changed or "
       "written: " +
           grid,
       "", WrittenMap::kOpensAndMaps, 1, 0.0},
      {"Sturt, Fixed", sturt, D::kMapFunctionList, D::kFixed, "", "3", WrittenMap::kStatedFractions,
       6, 2.0},
      {"Karlin, Fixed", karlin, D::kMapFunctionList, D::kFixed, "", "3",
       WrittenMap::kStatedFractions, 8, 2.0},
      {"no type line, Kosambi", withoutType, D::kMapFunctionList, D::kKosambi, "", "2",
       WrittenMap::kConverted, 1, 0.0},
      {"-Type, Kosambi", spelledType, D::kMapFunctionList, D::kKosambi, "", "2",
       WrittenMap::kConverted, 1, 0.0},
      {"-Function, Kosambi", spelledFunction, D::kMapFunctionList, D::kKosambi,
       "Changing the map function to \"Kosambi\" is refused, and nothing is changed or written: "
       "the data set's file has no \"-function\" line to state it in, and its marker values, "
       "rewritten for it, would be read as before.  ",
       "", WrittenMap::kOpensAndMaps, 1, 0.0},
      {"Fixed, unlinked, Haldane", fixedUnlinked, D::kMapFunctionList, D::kHaldane,
       "The interval of 50 cM from marker m2 to marker m3 on chromosome 1 has no recombination "
       "fraction below 0.5 under the data set's map function 3, so the marker positions cannot "
       "be converted to another map function. Nothing has been changed.  ",
       "", WrittenMap::kOpensAndMaps, 3, 0.0},
      {"Fixed, 50 cM, Recombination", fixedFifty, D::kUnitsList, D::kRecombination, "", "3",
       WrittenMap::kAsBefore, 3, 0.0},
      {"-type inte, Kosambi", typeInte, D::kMapFunctionList, D::kKosambi, "", "2",
       WrittenMap::kConverted, 1, 0.0},
      {"keywords in a comment, Recombination", mentioned, D::kUnitsList, D::kRecombination, "",
       "3", WrittenMap::kStatedFractions, 1, 0.0},
      {"-start in a comment, Kosambi", startMentioned, D::kMapFunctionList, D::kKosambi, "", "2",
       WrittenMap::kConverted, 1, 0.0},
      // A label alone with no line to state it in was dropped without a word.
      {"no type line, Position", withoutType, D::kPositionTypeList, D::kPosition,
       "Changing the position type to \"Position\" is refused, and nothing is changed or "
       "written: the data set's file has no \"-type\" line to state it in, and would be read "
       "as before.  ",
       "", WrittenMap::kOpensAndMaps, 1, 0.0},
      {"no units line, Morgan", withoutUnits, D::kUnitsList, D::kMorgan,
       "Changing the position units to \"Morgan\" is refused, and nothing is changed or "
       "written: the data set's file has no \"-Units\" line to state it in, and would be read "
       "as before.  ",
       "", WrittenMap::kOpensAndMaps, 1, 0.0},
  };
  int folderNumber = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = FormatText("case%d/", ++folderNumber);
    const bool halfSibData = &c.text == &halfSib;
    const std::string probability =
        halfSibData ? WriteFile(folder + "halfsib.prob", ReadWholeFile(examples + "halfsib.prob"))
                    : std::string();
    const std::string path = WriteFile(folder + (halfSibData ? "halfsib.mcd" : "data.mcd"), c.text);
    ASSERT_TRUE(Open(path, kSourceFileKind));
    auto& form = dynamic_cast<CVeltrixpadFormView&>(*frame().InnerSplitter().Pane(0, 0));
    script.Paint(form);
    const std::vector<double> positions = Positions(*doc().m_pSrcData);
    const CSourceData* opened = doc().m_pSrcData.get();
    const std::size_t shown = script.MessageBoxTexts().size();
    script.OnModal(resources::kBasicInfoDialog, [&c](ui::Dialog& d) {
      d.Combo(c.list).Choose(c.choice);
      d.Press(platform::IDOK);
    });
    form.Press(CVeltrixpadFormView::kBasicInfo);
    script.PumpUntilIdle();
    std::vector<std::string> boxes = script.MessageBoxTexts();
    boxes.erase(boxes.begin(), boxes.begin() + static_cast<std::ptrdiff_t>(shown));
    if (!c.refusal.empty()) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_THAT(boxes[0], testing::StartsWith(c.refusal));
      // Said from where the user stands: the dialog has closed.
      EXPECT_EQ(ReadWholeFile(path), c.text);
      if (halfSibData) {
        EXPECT_THAT(boxes[0], testing::EndsWith("file together, then open the data set again "
                                                "with File > Open."));
        EXPECT_EQ(ReadWholeFile(probability), ReadWholeFile(examples + "halfsib.prob"));
        EXPECT_EQ(MissingHalfSibGridMessage(*doc().m_pSrcData), "");
      }
      EXPECT_EQ(Positions(*doc().m_pSrcData), positions);
      continue;
    }
    for (const std::string& box : boxes) EXPECT_THAT(box, testing::Not(HasSubstr("refused")));
    ASSERT_NE(ReadWholeFile(path), c.text);
    // The document opened the written file again.
    ASSERT_NE(doc().m_pSrcData.get(), opened) << testing::PrintToString(boxes);
    CSourceData& written = *doc().m_pSrcData;
    EXPECT_EQ(written.m_mapFunction, c.function);
    const std::vector<double> now = Positions(written);
    ASSERT_EQ(now.size(), positions.size());
    if (c.map == WrittenMap::kAsBefore) {
      for (std::size_t j = 0; j < now.size(); ++j) EXPECT_NEAR(now[j], positions[j], 1e-9);
      const std::vector<double> before = profile(*Read(c.text));
      const std::vector<double> after = profile(written);
      ASSERT_EQ(after.size(), before.size());
      for (std::size_t k = 0; k < after.size(); ++k) EXPECT_NEAR(after[k], before[k], 1e-6);
      continue;
    }
    if (c.map == WrittenMap::kConverted) {
      // Four decimals of each position are written.
      EXPECT_EQ(now[0], 0.0);
      for (std::size_t j = 0; j + 1 < now.size(); ++j) {
        const double r =
            map_formulas::Fraction(c.code, c.parameter, 0.01 * (positions[j + 1] - positions[j]));
        const double distance = map_formulas::Distance(std::atoi(c.function), 0.0, r);
        EXPECT_NEAR(now[j + 1] - now[j], 100.0 * distance, 2e-4) << "from marker " << j + 1;
      }
    }
    if (c.map == WrittenMap::kStatedFractions) {
      // Six significant digits of each fraction are written.
      EXPECT_EQ(now[0], 0.0);
      for (std::size_t j = 0; j + 1 < now.size(); ++j) {
        const double r =
            map_formulas::Fraction(c.code, c.parameter, 0.01 * (positions[j + 1] - positions[j]));
        EXPECT_NEAR(0.01 * (now[j + 1] - now[j]), r, 1e-6) << "from marker " << j + 1;
      }
    }
    profile(written);
  }
  std::fclose(quiet);
}

TEST_F(BasicInfoTest, TheDialogKeepsTheMapListsConsistent) {
  CBasicInfoDlg dialog;
  dialog.m_choices.cross = 0;
  dialog.m_choices.map_function = 0;
  script.OnModal(resources::kBasicInfoDialog, [](ui::Dialog& d) {
    using D = CBasicInfoDlg;
    // A first backcross: AA, Aa and A- only, no generation.
    EXPECT_TRUE(d.Item(D::kSymbolEdits[0]).IsEnabled());
    EXPECT_FALSE(d.Item(D::kSymbolEdits[2]).IsEnabled());
    EXPECT_FALSE(d.Item(D::kGeneration).IsEnabled());
    d.Combo(D::kCrossList).Choose(5);
    EXPECT_TRUE(d.Item(D::kSymbolEdits[5]).IsEnabled());
    EXPECT_TRUE(d.Item(D::kGeneration).IsEnabled());
    d.Combo(D::kUnitsList).Choose(D::kRecombination);
    EXPECT_EQ(d.Combo(D::kMapFunctionList).GetCurSel(), D::kFixed);
    EXPECT_EQ(d.Combo(D::kPositionTypeList).GetCurSel(), D::kInterval);
    d.Combo(D::kPositionTypeList).Choose(D::kPosition);
    EXPECT_EQ(d.Combo(D::kMapFunctionList).GetCurSel(), D::kHaldane);
    EXPECT_EQ(d.Combo(D::kUnitsList).GetCurSel(), D::kCentiMorgan);
    d.Combo(D::kMapFunctionList).Choose(D::kFixed);
    EXPECT_EQ(d.Combo(D::kUnitsList).GetCurSel(), D::kRecombination);
    d.Combo(D::kUnitsList).Choose(D::kMorgan);
    EXPECT_EQ(d.Combo(D::kMapFunctionList).GetCurSel(), D::kHaldane);
    d.Press(platform::IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), platform::IDOK);
  EXPECT_EQ(dialog.m_choices.cross, 5);
  EXPECT_EQ(dialog.m_choices.units, CBasicInfoDlg::kMorgan);
}

TEST_F(BasicInfoTest, TheFormWritesTheFileAndOpensItAgainOrLeavesItOnCancel) {
  const std::string path = WriteFile("data/small.mcd", SmallText());
  ASSERT_TRUE(Open(path, kSourceFileKind));
  auto& form = dynamic_cast<CVeltrixpadFormView&>(*frame().InnerSplitter().Pane(0, 0));
  script.Paint(form);
  script.OnModal(resources::kBasicInfoDialog, [](ui::Dialog& d) { d.Press(platform::IDCANCEL); });
  form.Press(CVeltrixpadFormView::kBasicInfo);
  script.PumpUntilIdle();
  EXPECT_EQ(ReadWholeFile(path), SmallText());

  script.OnModal(resources::kBasicInfoDialog, [](ui::Dialog& d) {
    d.Combo(CBasicInfoDlg::kCrossList).Choose(1);
    d.Press(platform::IDOK);
  });
  form.Press(CVeltrixpadFormView::kBasicInfo);
  script.PumpUntilIdle();
  EXPECT_THAT(ReadWholeFile(path), HasSubstr("-Cross b2 // B1"));
  EXPECT_EQ(doc().m_pSrcData->m_crossType, "b2");
  // Read as b2, its AA scores lie in a class the cross cannot produce, of
  // which the reader warns.
  const std::string warned = "  Please check warnning error messages in file <WarnErrMsg.txt>. ";
  EXPECT_THAT(script.MessageBoxTexts(), ElementsAre(warned));

  // A file removed meanwhile is said to be missing, not written anew.
  std::filesystem::remove(path);
  form.Press(CVeltrixpadFormView::kBasicInfo);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre(warned, "Veltrixpad cannot open the file <" + path + ">. "));
}

}  // namespace
