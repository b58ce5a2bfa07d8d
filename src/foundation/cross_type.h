#pragma once
// Cross names: the short names of experimental designs as users write them
// ("B1", "SF2", "RI1", "T(B1)SF3", "T(D3)SF3", "HS-SF", ...; any letter
// case). One reader (ReadCrossName) serves every place that reads them, each
// with the rules its users expect (CrossNameRules); ParseCrossType and
// ParseCrossCode below, and the engine's parse_cross_type, turn what it read
// into the values their callers keep.

#include <array>
#include <optional>
#include <string>

// The parent a backcross goes back to, or the tester of a test cross.
enum class CrossParent { kFirst, kSecond };

enum class CrossNameRules {
  // The window side (source-data and result files): a generation is read
  // from its position by ParseGenerationNumber (a backcross's from its
  // parent's digit on) and must lie in 1 to 300; Design III and half-sib
  // names are known; a name of no form is invalid.
  kSourceData,
  // The engine's parameter block: numbers as strtol reads them, no range;
  // the numeric codes "1", "2", "3" and the four-way cross "SWn" are known,
  // every name beginning "R" but "RF" names recombinant inbred lines, and a
  // test cross is read by its tester's character and the text behind its
  // first ")".
  kEngine,
  // The genotype-probability test's own grammar: blanks at both ends
  // dropped; generations as atoi reads them, raised to the least the form
  // allows; only its fourteen forms are known.
  kGenotypeTest,
};

enum class CrossForm {
  kNone,               // no form of the rules
  kEngineCode,         // "1", "2", "3": the engine's cross codes as numbers
  kBackcross,          // "B1", "B2", "B1n", ...
  kSelfed,             // "SFn"
  kRandomMated,        // "RFn"
  kRecombinantInbred,  // "RIn"
  kFourWay,            // "SWn"
  kTestCross,          // "T(" tester ")" tested line
  kHalfSib,            // "HS-SF"
};

// The tester of a test cross.
enum class CrossTester { kFirstParent, kSecondParent, kDesignIII, kSelfedLine };

// What a cross name says, as one set of rules reads it.
struct CrossName {
  CrossForm form = CrossForm::kNone;
  // The rules accept the name. A name of a known form may still be invalid:
  // a number out of range, a letter the form does not allow.
  bool valid = false;
  CrossParent parent = CrossParent::kFirst;            // a backcross's parent
  CrossTester tester = CrossTester::kFirstParent;       // a test cross's tester
  bool randomMatedLine = false;  // a test cross of a random-mated line (else a selfed one)
  bool numbered = false;         // a backcross with text behind its parent's digit
  // The generation as the rules read it; absent where nothing was read. For
  // the window side this is the last number read, also one out of range.
  std::optional<int> generation;
  std::optional<int> testerGeneration;  // a selfed tester line's generation
  int code = 0;                         // the engine's numeric code
  bool designIII = false;               // the window side: the name begins "t(d3)"
};

CrossName ReadCrossName(const std::string& name, CrossNameRules rules);

// --- The window side (source-data and result files) ---

// Returns the number of genotype classes of the design: 2 (backcrosses,
// recombinant inbred lines, test crosses of backcrosses, half-sib data), 3
// (selfed and random-mated generations and their test crosses), 1 for other
// names beginning with "r", and -1 for an invalid name. Sets the Design III
// flag (name beginning "t(d3)", even when invalid) and the half-sib flag
// (name beginning "hs-sf"); the generation (1 to 300) is written only where
// the name fixes it: backcrosses 1, half-sib data 3, the numbered forms the
// number read (also when it is out of range).
int ParseCrossType(std::string name, int* generation, int* design_iii, int* half_sib);

// Why a source-data file cannot hold the cross name: "Cross type <name> is
// not valid (valid example: B1,SF2 etc.)" when ParseCrossType refuses it;
// the empty text when it takes it.
std::string CrossTypeProblem(const std::string& name);

// The codominant genotype classes a cross produces, in the order of the
// translation table (AA, Aa, aa), as the window side reads its name: all
// three in selfed and random-mated generations, in their test crosses to a
// selfed line or to the Design III backcrosses, and in half-sib data; the
// parent's homozygote and the heterozygote in a backcross or in a test cross
// to a parent; the two homozygotes in recombinant inbred lines (also in the
// other names beginning "R", which the engine reads as such lines). A name
// of no form produces all three.
using GenotypeClasses = std::array<bool, 3>;
inline constexpr GenotypeClasses kEveryGenotypeClass = {true, true, true};
GenotypeClasses ProducedGenotypeClasses(const CrossName& cross);

// Reads a generation number from the name at `position`: digits are
// collected, "(" and ")" passed over, and the first other character stops
// the read (the position is then left on it; at the end of the name it stays
// unchanged). The number goes to `generation` (0 when there are no digits);
// returns 0 when it lies in 1 to 300, else -1. At the end of the name returns
// -1 at once and writes nothing.
int ParseGenerationNumber(const std::string& name, int& position, int* generation);

// --- The genotype-probability test ---

// Cross code, generations and class count of a cross text: codes 1 (SFn), 2
// (RFn), 3 (RI1), 4 (T(B1)SFn), 42 (T(B2)SFn), 5 (T(B1)RFn), 52 (T(B2)RFn), 6
// (B1), 62 (B1n), 61 (B2), 63 (B2n), 7 (RI0), 8 (RI2) and 9 (T(SFm)SFn). A text
// that no rule matches sets only the class count (2) and the second
// generation (-1).
void ParseCrossCode(std::string crossText, int& crossCode, int& firstGeneration,
                    int& secondGeneration, int& classCount);
