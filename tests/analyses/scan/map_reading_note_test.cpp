// What the windows say before MIM and category-trait models read the data
// set's map with another function than interval mapping: a table of map
// functions and parameters against the note of each kind of model, and the
// refusal of the MIM library's jobs where the engine's map of the data set
// has no marker interval.

#include "analyses/scan/map_reading_note.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataset/source_data.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

CSourceData MapData(const std::string& function, const std::string& parameter, int halfSib = 0) {
  CSourceData data(10, 1, 3);
  data.m_mapFunction = function;
  data.m_mapParameter = parameter;
  data.m_halfSib = halfSib;
  return data;
}

constexpr const char* kMimReading =
    "\n\nInterval mapping reads marker distances with it; the models of this window read them "
    "with Kosambi's function (2), as they do under every map function code but \"1\".";
constexpr const char* kCategoryReading =
    "\n\nThe category-trait models of this window read marker distances with Haldane's function "
    "(1) under every map function.";

struct NoteCase {
  const char* function;
  const char* parameter;
  const char* mim;       // how the MIM note names the function; "" for no note
  const char* category;  // the same for the category-trait note
};

// Interval mapping reads codes 1 to 8 with their parameter and any other
// code as Haldane's; the MIM models read "1" as Haldane's and every other
// text as Kosambi's; the category-trait models read Haldane's always.
const std::vector<NoteCase> kNoteCases = {
    {"1", "0.0000", "", ""},
    {"2", "", "", "Kosambi's function (2)"},
    {"3", "", "Morgan's function (3)", "Morgan's function (3)"},
    {"4", "0.0000", "the arctangent form (4)", "the arctangent form (4)"},
    {"5", "0.3", "Rao et al.'s function (5) with parameter p = 0.3",
     "Rao et al.'s function (5) with parameter p = 0.3"},
    {"5", "", "Rao et al.'s function (5) with parameter p = 0 (the data set gives none)",
     "Rao et al.'s function (5) with parameter p = 0 (the data set gives none)"},
    {"7", "1.5", "Felsenstein's function (7) with parameter K = 1.5",
     "Felsenstein's function (7) with parameter K = 1.5"},
    {"8", "12", "Karlin's function (8) with parameter N = 12",
     "Karlin's function (8) with parameter N = 12"},
    // Texts that are no code as they stand: interval mapping reads "1.0" as
    // Haldane's and "9" as Haldane's, the MIM models both as Kosambi's.
    {"1.0", "", "\"1.0\", which interval mapping reads as Haldane's function (1)", ""},
    {"9", "", "\"9\", which interval mapping reads as Haldane's function (1)", ""},
};

TEST(MapReadingNote, NamesTheDataSetsFunctionWhereTheModelsReadAnother) {
  for (const NoteCase& c : kNoteCases) {
    SCOPED_TRACE(std::string(c.function) + " / " + c.parameter);
    const CSourceData data = MapData(c.function, c.parameter);
    const std::string stated = "The data set's map function is ";
    EXPECT_EQ(MapReadingNote(data, ModelMapReading::kMim),
              *c.mim == '\0' ? "" : stated + c.mim + "." + kMimReading);
    EXPECT_EQ(MapReadingNote(data, ModelMapReading::kCategory),
              *c.category == '\0' ? "" : stated + c.category + "." + kCategoryReading);
    EXPECT_EQ(EngineMapRefusal(data), "");
  }
}

// Sturt's and Karlin's functions have no value without their parameter:
// interval mapping refuses the data set, while the MIM models read it with
// Kosambi's function; the jobs that fit on the engine's map of the data set
// are refused, saying what to do.
TEST(MapReadingNote, AFunctionWithoutItsParameterIsRefusedByIntervalMappingAndSaidSo) {
  const CSourceData sturt = MapData("6", "");
  EXPECT_EQ(MapReadingNote(sturt, ModelMapReading::kMim),
            std::string("The data set's map function is Sturt's function (6), without the "
                        "parameter L that it takes (the data set gives none, or 0).") +
                kMimReading +
                "\n\nInterval mapping refuses this data set, since Sturt's function has no "
                "value without its parameter; this window runs it with Kosambi's function.");
  EXPECT_EQ(MapReadingNote(sturt, ModelMapReading::kCategory),
            std::string("The data set's map function is Sturt's function (6), without the "
                        "parameter L that it takes (the data set gives none, or 0).") +
                kCategoryReading);
  EXPECT_EQ(EngineMapRefusal(sturt),
            "Multiple interval mapping in this window fits its models on the map that the engine "
            "makes of the data set, as interval mapping scans it, and the engine makes no map "
            "with the data set's map function as it stands.\n\nMap function 6, Sturt's, takes a "
            "parameter, L, above 0, the chromosome's length in Morgans, at which the "
            "recombination fraction reaches 0.5. The data set does not give it (or gives it as "
            "0): give it in a \"-parameter\" line below the \"-function\" line, or give the data "
            "set a map function without one, Haldane's (1) or Kosambi's (2), in its "
            "\"-function\" line.");
  const CSourceData karlin = MapData("8", "0.0000");
  EXPECT_THAT(MapReadingNote(karlin, ModelMapReading::kMim),
              HasSubstr("Karlin's function (8), without the parameter N that it takes"));
  EXPECT_THAT(MapReadingNote(karlin, ModelMapReading::kMim),
              HasSubstr("Interval mapping refuses this data set, since Karlin's function"));
  EXPECT_THAT(EngineMapRefusal(karlin), HasSubstr("Map function 8, Karlin's, takes a parameter"));
  // A parameter outside its range is said as such, and refused alike.
  const CSourceData rao = MapData("5", "1.5");
  EXPECT_THAT(MapReadingNote(rao, ModelMapReading::kMim),
              HasSubstr("Rao et al.'s function (5) with parameter p = 1.5, outside its range."));
  EXPECT_THAT(MapReadingNote(rao, ModelMapReading::kMim),
              HasSubstr("Interval mapping refuses this data set, since Rao et al.'s function "
                        "does not map with that parameter; this window runs it with Kosambi's "
                        "function."));
  EXPECT_THAT(EngineMapRefusal(rao), HasSubstr("p = 1.5, outside that range"));
  // With its parameter Sturt's function has a value, and Felsenstein's has
  // one with every K (above 2 below 1/(2(K - 1))): nothing is refused.
  for (const auto& [function, said] :
       {std::pair{MapData("6", "2.5"), "Sturt's function (6) with parameter L = 2.5."},
        std::pair{MapData("7", "4"), "Felsenstein's function (7) with parameter K = 4."}}) {
    EXPECT_THAT(MapReadingNote(function, ModelMapReading::kMim), HasSubstr(said));
    EXPECT_THAT(MapReadingNote(function, ModelMapReading::kMim), Not(HasSubstr("refuses")));
    EXPECT_EQ(EngineMapRefusal(function), "");
  }
}

// Half-sib data give the MIM models their genotype probabilities on the
// data set's grid, where no map function enters.
TEST(MapReadingNote, HalfSibDataGetNoMimNote) {
  EXPECT_EQ(MapReadingNote(MapData("4", "", 1), ModelMapReading::kMim), "");
  EXPECT_EQ(MapReadingNote(MapData("6", "", 1), ModelMapReading::kMim), "");
}

}  // namespace
