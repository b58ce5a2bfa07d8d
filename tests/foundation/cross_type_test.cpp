/*
 * Runs the cross name parsers over tables of names and compares the return value and each output
 * argument. ParseCrossType turns a whole name into a class count, a generation and two flags;
 * ParseGenerationNumber reads the digits from a given position; ParseCrossCode yields a code with
 * two generations and a class count. Outputs are preset to a value no parse should give, so the
 * tables also pin what a refused name writes and what it leaves alone.
 */
#include "foundation/cross_type.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

namespace {

// Differs from each number the parser is expected to write, so an untouched argument cannot pass
// for a parsed 0 or 1.
constexpr int kUnset = -77;

TEST(ParseCrossTypeTest, EveryNameOfTheTable) {
  struct Case {
    const char* name;
    int result;
    int generation;  // kUnset: left as the caller had it
    int design_iii;
    int half_sib;
  };
  // A result of -1 does not mean untouched outputs: "SF301" is refused but still stores 301, and
  // "T(D3)XX" has already set design_iii to 1. Both flags are expected as 0 or 1 in each row, even
  // for the empty name.
  const Case cases[] = {
      {"B1", 2, 1, 0, 0},
      {"b2", 2, 1, 0, 0},
      {"b12", 2, 1, 0, 0},
      {"B1x", 2, 1, 0, 0},
      {"B3", -1, 1, 0, 0},
      {"B", -1, 1, 0, 0},
      {"b1(400)", -1, 1, 0, 0},
      {"SF2", 3, 2, 0, 0},
      {"sf300", 3, 300, 0, 0},
      {"SF301", -1, 301, 0, 0},
      {"SF0", -1, 0, 0, 0},
      {"SF", -1, kUnset, 0, 0},
      {"sf2x", 3, 2, 0, 0},
      {"sf(2)", 3, 2, 0, 0},
      {"S2", -1, kUnset, 0, 0},
      {"RF2", 3, 2, 0, 0},
      {"rf", -1, kUnset, 0, 0},
      {"RI1", 2, kUnset, 0, 0},
      {"ri0", 2, kUnset, 0, 0},
      {"Ri2", 2, kUnset, 0, 0},
      {"RI1x", 1, kUnset, 0, 0},
      {"RI3", 1, kUnset, 0, 0},
      {"R", 1, kUnset, 0, 0},
      {"T(B1)SF3", 2, 3, 0, 0},
      {"T(B2)RF2", 2, 2, 0, 0},
      {"t(b1)rf12", 2, 12, 0, 0},
      {"T(B1)XF2", -1, kUnset, 0, 0},
      {"T(B1)SF", -1, kUnset, 0, 0},
      {"T(SF2)SF3", 3, 3, 0, 0},
      {"T(SF2)", -1, 2, 0, 0},
      {"T(SF0)SF3", -1, 0, 0, 0},
      {"T(SF2)RF3", -1, 2, 0, 0},
      {"T(D3)SF3", 3, 3, 1, 0},
      {"T(D3)XX", -1, kUnset, 1, 0},
      {"t(d3)sf", -1, kUnset, 1, 0},
      {"T(X)", -1, kUnset, 0, 0},
      {"TB1", -1, kUnset, 0, 0},
      {"HS-SF", 2, 3, 0, 1},
      {"hs-sf2", 2, 3, 0, 1},
      {"hs-s", -1, kUnset, 0, 0},
      {"F2", -1, kUnset, 0, 0},
      {"", -1, kUnset, 0, 0},
  };
  for (const Case& c : cases) {
    // Preset again for each row, so a value left by the row before cannot satisfy this one.
    int generation = kUnset;
    int design_iii = kUnset;
    int half_sib = kUnset;
    EXPECT_EQ(ParseCrossType(c.name, &generation, &design_iii, &half_sib), c.result) << c.name;
    EXPECT_EQ(generation, c.generation) << c.name;
    EXPECT_EQ(design_iii, c.design_iii) << c.name;
    EXPECT_EQ(half_sib, c.half_sib) << c.name;
  }
}

TEST(ParseCrossTypeTest, LeavesTheCallersTextAlone) {
  const std::string name = "SF2";
  int generation = 0, design_iii = 0, half_sib = 0;
  ParseCrossType(name, &generation, &design_iii, &half_sib);
  EXPECT_EQ(name, "SF2");
}

TEST(ParseGenerationNumberTest, SkipsParenthesesAndStopsAtTheFirstOtherCharacter) {
  struct Case {
    const char* name;
    int start;
    int result;
    int generation;
    int position;
  };
  // Digits on both sides of a parenthesis join: "b1(3)" read from 1 gives 13. In "t(sf2)sf3" the
  // scan from 4 takes the 2, passes the parenthesis and stops at the "s", so position becomes 6. A
  // refused number leaves position at the start, and one too large for an int is stored as
  // 2147483647.
  const Case cases[] = {
      {"sf(2)", 2, 0, 2, 2},  // the end is reached: position unchanged
      {"b1(3)", 1, 0, 13, 1},
      {"sf2x", 2, 0, 2, 3},
      {"t(sf2)sf3", 4, 0, 2, 6},
      {"sfx", 2, -1, 0, 2},
      {"sf0", 2, -1, 0, 2},
      {"sf301", 2, -1, 301, 2},
      {"sf99999999999999", 2, -1, 2147483647, 2},
  };
  for (const Case& c : cases) {
    int position = c.start;
    int generation = kUnset;
    EXPECT_EQ(ParseGenerationNumber(c.name, position, &generation), c.result) << c.name;
    EXPECT_EQ(generation, c.generation) << c.name;
    EXPECT_EQ(position, c.position) << c.name;
  }
  // With no character left to read, generation stays unwritten, whereas "sfx" above stores 0.
  int position = 2;
  int generation = kUnset;
  EXPECT_EQ(ParseGenerationNumber("sf", position, &generation), -1);
  EXPECT_EQ(generation, kUnset);
}

TEST(ParseCrossCodeTest, CodesOfTheGenotypeTestGrammar) {
  // "T(SF3)SF5" and "T(SF5)SF3" share one result because the smaller generation is expected first.
  const std::map<std::string, std::array<int, 4>> expected = {
      {" sf3 ", {1, 3, -1, 3}},     {"SF", {1, 2, -1, 3}},       {"SF1", {1, 2, -1, 3}},
      {"RF4", {2, 4, -1, 3}},       {"RI1", {3, -1, -1, 3}},     {"T(B1)SF3", {4, 3, -1, 2}},
      {"t(b2)sf", {42, 2, -1, 2}},  {"T(B1)RF5", {5, 5, -1, 2}}, {"T(B2)RF2", {52, 2, -1, 2}},
      {"B1", {6, 1, -1, 2}},        {"B13", {62, 3, -1, 2}},     {"B2", {61, 1, -1, 2}},
      {"B20", {63, 1, -1, 2}},      {"RI0", {7, -1, -1, 2}},     {"RI2", {8, -1, -1, 3}},
      {"T(SF3)SF5", {9, 3, 5, 3}},  {"T(SF5)SF3", {9, 3, 5, 3}}, {"T(SF4)SF4", {9, 4, 5, 3}},
      {"T(SF6", {9, 0, 1, 3}},
  };
  // Code, first and second generation, class count; -7 where nothing is written.
  const auto parse = [](const std::string& text) {
    std::array<int, 4> values = {-7, -7, -7, -7};
    ParseCrossCode(text, values[0], values[1], values[2], values[3]);
    return values;
  };
  for (const auto& [text, values] : expected) EXPECT_EQ(parse(text), values) << text;
  // A text no rule matches sets only the second generation and the class count.
  EXPECT_EQ(parse("HS-SF"), (std::array<int, 4>{-7, -7, -1, 2}));
}

}  // namespace
