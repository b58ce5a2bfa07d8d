#include "foundation/cross_type.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "foundation/format_text.h"
#include "foundation/text_case.h"

namespace {

constexpr int kFirstGeneration = 1;
constexpr int kLastGeneration = 300;

// The character at a position, or 0 past the end.
char At(const std::string& text, std::size_t position) {
  return position < text.size() ? text[position] : '\0';
}

// The piece of the text from `start` of at most `count` characters; shorter
// (or empty) where the text ends first.
std::string Piece(const std::string& text, std::size_t start, std::size_t count) {
  return start < text.size() ? text.substr(start, count) : std::string();
}

// The number written from a position on, as strtol reads it and held to the
// range of an int; 0 past the end.
int NumberFrom(const std::string& text, std::size_t position) {
  if (position >= text.size()) return 0;
  const long value = std::strtol(text.c_str() + position, nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// The text without the blanks at both ends.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The window side's read of a generation from `start`: true when it lies in
// 1 to 300. What ParseGenerationNumber wrote becomes the name's generation;
// `after` receives where the read stopped.
bool ReadGeneration(const std::string& s, int start, CrossName& c, int* after = nullptr) {
  int at = start;
  int generation = 0;
  const bool read = ParseGenerationNumber(s, at, &generation) == 0;
  if (start < static_cast<int>(s.size())) c.generation = generation;
  if (after != nullptr) *after = at;
  return read;
}

CrossParent ParentOfDigit(char digit) {
  return digit == '1' ? CrossParent::kFirst : CrossParent::kSecond;
}

bool IsParentDigit(char c) { return c == '1' || c == '2'; }

CrossName EngineCode(const std::string& s) {
  CrossName c;
  c.form = CrossForm::kEngineCode;
  c.valid = true;
  c.code = NumberFrom(s, 0);
  return c;
}

// "B" and the parent's digit, then the generation.
CrossName Backcross(const std::string& s, CrossNameRules rules) {
  CrossName c;
  c.form = CrossForm::kBackcross;
  c.parent = ParentOfDigit(At(s, 1));
  c.numbered = s.size() > 2;
  switch (rules) {
    case CrossNameRules::kSourceData:
      // The number is read from the parent's digit on; the generation is 1.
      c.valid = IsParentDigit(At(s, 1)) && ReadGeneration(s, 1, c);
      c.generation = 1;
      break;
    case CrossNameRules::kEngine:
      c.valid = true;
      c.generation = std::isdigit(static_cast<unsigned char>(At(s, 2))) ? NumberFrom(s, 2) : 1;
      break;
    case CrossNameRules::kGenotypeTest:
      if (!IsParentDigit(At(s, 1))) return {};
      c.valid = true;
      c.generation = c.numbered ? std::max(NumberFrom(s, 2), 1) : 1;
      break;
  }
  return c;
}

// A two-letter form ("SF", "RF", "SW", "RI") with its generation behind it.
CrossName Generation(const std::string& s, CrossForm form, CrossNameRules rules) {
  CrossName c;
  c.form = form;
  switch (rules) {
    case CrossNameRules::kSourceData:
      c.valid = ReadGeneration(s, 2, c);
      break;
    case CrossNameRules::kEngine:
      c.valid = true;
      c.generation = NumberFrom(s, 2);
      break;
    case CrossNameRules::kGenotypeTest:
      c.valid = true;
      c.generation = std::max(NumberFrom(s, 2), 2);
      break;
  }
  return c;
}

CrossName SelfedOrFourWay(const std::string& s, CrossNameRules rules) {
  if (At(s, 1) == 'F') return Generation(s, CrossForm::kSelfed, rules);
  if (At(s, 1) == 'W' && rules == CrossNameRules::kEngine) {
    return Generation(s, CrossForm::kFourWay, rules);
  }
  if (rules == CrossNameRules::kGenotypeTest) return {};
  CrossName c;  // an "S" name the rules do not know
  c.form = CrossForm::kSelfed;
  return c;
}

// Recombinant inbred lines: the window side knows the whole names RI0, RI1
// and RI2 (any other name beginning "R" is a line of no class count), the
// genotype test the names beginning so; their generation is the kind of
// line (0 doubled haploids, 1 selfing, 2 sib mating), not one read.
CrossName RecombinantInbred(const std::string& s, CrossNameRules rules) {
  if (rules == CrossNameRules::kEngine) return Generation(s, CrossForm::kRecombinantInbred, rules);
  CrossName c;
  c.form = CrossForm::kRecombinantInbred;
  const std::string head = Piece(s, 0, 3);
  const bool known = head == "RI0" || head == "RI1" || head == "RI2";
  c.valid = known && (rules == CrossNameRules::kGenotypeTest || s.size() == 3);
  if (rules == CrossNameRules::kGenotypeTest && !known) return {};
  c.code = known ? At(s, 2) - '0' : 0;
  return c;
}

CrossName RandomMatedOrInbred(const std::string& s, CrossNameRules rules) {
  if (At(s, 1) == 'F') return Generation(s, CrossForm::kRandomMated, rules);
  return RecombinantInbred(s, rules);
}

// The engine's test cross: the tested line is the text behind the first
// ")", a random-mated one unless it begins "S"; the fourth character names
// the tester.
CrossName EngineTestCross(const std::string& s) {
  CrossName c;
  c.form = CrossForm::kTestCross;
  c.valid = true;
  const std::size_t close = s.find(')');
  const std::string tail = close == std::string::npos ? std::string() : s.substr(close + 1);
  const char tester = At(s, 3);
  c.generation = NumberFrom(tail, 2);
  c.randomMatedLine = At(tail, 0) != 'S';
  if (c.randomMatedLine) {
    c.tester = tester == '1' ? CrossTester::kFirstParent : CrossTester::kSecondParent;
    return c;
  }
  switch (tester) {
    case '1':
      c.tester = CrossTester::kFirstParent;
      break;
    case '2':
      c.tester = CrossTester::kSecondParent;
      break;
    case '3':
      c.tester = CrossTester::kDesignIII;
      break;
    default:
      c.tester = CrossTester::kSelfedLine;
      c.testerGeneration = NumberFrom(s, 4);
      break;
  }
  return c;
}

// The window side's test crosses: "T(B1)SFn", "T(B2)RFn" ..., "T(SFm)SFn" and
// "T(D3)SFn".
CrossName SourceDataTestCross(const std::string& s) {
  CrossName c;
  c.form = CrossForm::kTestCross;
  if (At(s, 1) != '(') return c;
  const std::string parent = Piece(s, 2, 2);
  if (parent == "B1" || parent == "B2") {
    const std::string line = Piece(s, 4, 3);
    if (line != ")SF" && line != ")RF") return c;
    c.tester = parent == "B1" ? CrossTester::kFirstParent : CrossTester::kSecondParent;
    c.randomMatedLine = line == ")RF";
    c.valid = ReadGeneration(s, 7, c);
    return c;
  }
  if (parent == "SF") {
    int after = 0;
    if (!ReadGeneration(s, 4, c, &after)) return c;
    c.testerGeneration = c.generation;
    if (Piece(s, after - 1, 3) != ")SF") return c;
    c.tester = CrossTester::kSelfedLine;
    c.valid = ReadGeneration(s, after + 2, c);
    return c;
  }
  if (Piece(s, 2, 5) == "D3)SF") {
    c.tester = CrossTester::kDesignIII;
    c.valid = ReadGeneration(s, 7, c);
  }
  return c;
}

// The genotype test's test crosses: "T(B1)SF", "T(B2)SF", "T(B1)RF",
// "T(B2)RF" with a generation of at least 2, and "T(SFm)SFn", whose
// generations are m, read up to the first ")", and n, read behind the first
// "SF" from the fifth character on; the smaller one comes first and the
// second is always later.
CrossName GenotypeTestCross(const std::string& s) {
  CrossName c;
  c.form = CrossForm::kTestCross;
  c.valid = true;
  const std::string head = Piece(s, 0, 7);
  if (head == "T(B1)SF" || head == "T(B2)SF" || head == "T(B1)RF" || head == "T(B2)RF") {
    c.tester = At(s, 3) == '1' ? CrossTester::kFirstParent : CrossTester::kSecondParent;
    c.randomMatedLine = At(s, 5) == 'R';
    c.generation = std::max(NumberFrom(s, 7), 2);
    return c;
  }
  if (!s.starts_with("T(SF")) return {};
  c.tester = CrossTester::kSelfedLine;
  const std::size_t close = s.find(')');
  int tester = close == std::string::npos ? 0 : NumberFrom(s.substr(4, close - 4), 0);
  const std::size_t selfed = s.find("SF", 4);
  int line = selfed == std::string::npos ? 0 : NumberFrom(s, selfed + 2);
  if (tester < line) std::swap(line, tester);
  if (tester == line) ++tester;
  c.generation = line;
  c.testerGeneration = tester;
  return c;
}

CrossName TestCross(const std::string& s, CrossNameRules rules) {
  switch (rules) {
    case CrossNameRules::kSourceData:
      return SourceDataTestCross(s);
    case CrossNameRules::kEngine:
      return EngineTestCross(s);
    case CrossNameRules::kGenotypeTest:
      break;
  }
  return GenotypeTestCross(s);
}

}  // namespace

CrossName ReadCrossName(const std::string& name, CrossNameRules rules) {
  const std::string s =
      UpperCased(rules == CrossNameRules::kGenotypeTest ? Trimmed(name) : name);
  if (rules == CrossNameRules::kSourceData) {
    const bool designIII = s.starts_with("T(D3)");
    if (s.starts_with("HS-SF")) {
      CrossName c;
      c.form = CrossForm::kHalfSib;
      c.valid = true;
      c.generation = 3;
      return c;
    }
    CrossName c;
    switch (At(s, 0)) {
      case 'B':
        c = Backcross(s, rules);
        break;
      case 'S':
        c = SelfedOrFourWay(s, rules);
        break;
      case 'R':
        c = RandomMatedOrInbred(s, rules);
        break;
      case 'T':
        c = TestCross(s, rules);
        break;
      default:
        break;
    }
    c.designIII = designIII;
    return c;
  }
  switch (At(s, 0)) {
    case '1':
    case '2':
    case '3':
      return rules == CrossNameRules::kEngine ? EngineCode(s) : CrossName{};
    case 'B':
      return Backcross(s, rules);
    case 'S':
      return SelfedOrFourWay(s, rules);
    case 'R':
      return RandomMatedOrInbred(s, rules);
    case 'T':
      return TestCross(s, rules);
    default:
      return {};
  }
}

int ParseGenerationNumber(const std::string& name, int& position, int* generation) {
  const int length = static_cast<int>(name.size());
  if (position >= length) return -1;
  long long value = 0;
  for (int i = position; i < length; ++i) {
    const char c = name[i];
    if (c == '(' || c == ')') continue;
    if (c < '0' || c > '9') {
      position = i;
      break;
    }
    value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
  }
  *generation = static_cast<int>(value);
  return *generation >= kFirstGeneration && *generation <= kLastGeneration ? 0 : -1;
}

int ParseCrossType(std::string name, int* generation, int* design_iii, int* half_sib) {
  const CrossName c = ReadCrossName(name, CrossNameRules::kSourceData);
  *design_iii = c.designIII ? 1 : 0;
  *half_sib = c.form == CrossForm::kHalfSib ? 1 : 0;
  if (c.generation) *generation = *c.generation;
  switch (c.form) {
    case CrossForm::kRecombinantInbred:
      return c.valid ? 2 : 1;
    case CrossForm::kNone:
      return -1;
    default:
      break;
  }
  if (!c.valid) return -1;
  switch (c.form) {
    case CrossForm::kSelfed:
    case CrossForm::kRandomMated:
      return 3;
    case CrossForm::kTestCross:
      return c.tester == CrossTester::kFirstParent || c.tester == CrossTester::kSecondParent ? 2
                                                                                            : 3;
    default:
      return 2;
  }
}

std::string CrossTypeProblem(const std::string& name) {
  int generation = 0, design_iii = 0, half_sib = 0;
  if (ParseCrossType(name, &generation, &design_iii, &half_sib) != -1) return {};
  return FormatText("Cross type <%s> is not valid (valid example: B1,SF2 etc.)", name.c_str());
}

GenotypeClasses ProducedGenotypeClasses(const CrossName& cross) {
  constexpr GenotypeClasses kFirstParent = {true, true, false};
  constexpr GenotypeClasses kSecondParent = {false, true, true};
  switch (cross.form) {
    case CrossForm::kBackcross:
      return cross.parent == CrossParent::kFirst ? kFirstParent : kSecondParent;
    case CrossForm::kTestCross:
      if (cross.tester == CrossTester::kFirstParent) return kFirstParent;
      if (cross.tester == CrossTester::kSecondParent) return kSecondParent;
      return kEveryGenotypeClass;
    case CrossForm::kRecombinantInbred:
      return {true, false, true};
    default:
      return kEveryGenotypeClass;
  }
}

void ParseCrossCode(std::string crossText, int& crossCode, int& firstGeneration,
                    int& secondGeneration, int& classCount) {
  const CrossName c = ReadCrossName(crossText, CrossNameRules::kGenotypeTest);
  secondGeneration = -1;
  classCount = 2;
  switch (c.form) {
    case CrossForm::kSelfed:
      crossCode = 1;
      classCount = 3;
      break;
    case CrossForm::kRandomMated:
      crossCode = 2;
      classCount = 3;
      break;
    case CrossForm::kRecombinantInbred:
      // RI1 and RI2 keep the heterozygote's class (it does not occur).
      crossCode = c.code == 0 ? 7 : c.code == 1 ? 3 : 8;
      classCount = c.code == 0 ? 2 : 3;
      firstGeneration = -1;
      return;
    case CrossForm::kBackcross: {
      const bool first = c.parent == CrossParent::kFirst;
      crossCode = c.numbered ? (first ? 62 : 63) : (first ? 6 : 61);
      break;
    }
    case CrossForm::kTestCross:
      if (c.tester == CrossTester::kSelfedLine) {
        crossCode = 9;
        classCount = 3;
        secondGeneration = *c.testerGeneration;
      } else {
        const bool first = c.tester == CrossTester::kFirstParent;
        crossCode = c.randomMatedLine ? (first ? 5 : 52) : (first ? 4 : 42);
      }
      break;
    default:
      return;
  }
  firstGeneration = *c.generation;
}
