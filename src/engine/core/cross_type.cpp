#include "engine/core/cross_type.h"

#include "engine/core/console.h"
#include "engine/core/file_access.h"
#include "engine/core/params.h"
#include "engine/core/text_reader.h"
#include "foundation/cross_type.h"

namespace engine {
namespace {

// The fields of the cross as a fresh parameter block holds them: the forms
// set only the fields they name, and what they leave must not come from a
// cross read before (an earlier run's cross in the resource file, the X
// chromosome's test cross among them).
void start_cross_fields(params* P) {
  P->crosspattern = 1;
  P->nclasses = 2;
  P->crossgen = 0;
  P->testcross = kNoTester;
  P->testgen = 0;
}

int backcross(params* P, const CrossName& c) {
  const bool first = c.parent == CrossParent::kFirst;
  if (!first) P->crosspattern = 2;
  P->crossgen = *c.generation;
  return first ? kBackcrossP1 : kBackcrossP2;
}

// A selfed or random-mated generation: its code is its pattern, with three
// classes.
int generation_of_three_classes(params* P, int code, const CrossName& c) {
  P->crosspattern = code;
  P->nclasses = 3;
  P->crossgen = *c.generation;
  return code;
}

// A test cross: of a random-mated line to a parent, or of a selfed line to
// a parent, to the Design III backcrosses or to a later selfed generation.
int test_cross(params* P, const CrossName& c) {
  P->crossgen = *c.generation;
  if (c.randomMatedLine) {
    P->testcross = c.tester == CrossTester::kFirstParent ? kTesterP1 : kTesterP2;
    if (c.tester != CrossTester::kFirstParent) P->crosspattern = 2;
    return kRandomMated;
  }
  P->testgen = 1;
  switch (c.tester) {
    case CrossTester::kFirstParent:
      P->testcross = kTesterP1;
      break;
    case CrossTester::kSecondParent:
      P->testcross = kTesterP2;
      P->crosspattern = 2;
      break;
    case CrossTester::kDesignIII:
      P->testcross = kDesignIII;
      P->testgen = P->crossgen + 1;
      break;
    case CrossTester::kSelfedLine:
      P->testcross = kSelfedTester;
      P->crosspattern = 3;
      P->nclasses = 3;
      P->testgen = *c.testerGeneration;
      break;
  }
  return kSelfed;
}

// The cross code of a name the engine reads; sets the cross fields it names.
int cross_code(params* P, const CrossName& c, const std::string& text) {
  switch (c.form) {
    case CrossForm::kEngineCode:
      P->crosspattern = c.code;
      P->crossgen = text[0] == '3' ? 2 : 1;
      if (text[0] == '3') P->nclasses = 3;
      return c.code;
    case CrossForm::kBackcross:
      return backcross(P, c);
    case CrossForm::kSelfed:
      if (!c.valid) return 0;  // "S" and a letter other than "F" or "W"
      return generation_of_three_classes(P, kSelfed, c);
    case CrossForm::kFourWay:
      P->crosspattern = kFourWay;
      P->crossgen = *c.generation;
      P->testcross = P->crossgen;
      return kFourWay;
    case CrossForm::kRandomMated:
      return generation_of_three_classes(P, kRandomMated, c);
    case CrossForm::kRecombinantInbred:
      P->crosspattern = kRecombinantInbred;
      P->crossgen = *c.generation;
      return kRecombinantInbred;
    case CrossForm::kTestCross:
      return test_cross(P, c);
    default:
      P->crossgen = 1;
      P->Thecross = "B1";
      return kBackcrossP1;
  }
}

// The two-letter forms whose generation follows their letters.
bool shifts_text(CrossForm form) {
  return form == CrossForm::kSelfed || form == CrossForm::kFourWay ||
         form == CrossForm::kRandomMated || form == CrossForm::kRecombinantInbred;
}

}  // namespace

int parse_cross_type(params* P, std::string& text) {
  start_cross_fields(P);
  P->Thecross = text;
  const CrossName c = ReadCrossName(text, CrossNameRules::kEngine);
  const int code = cross_code(P, c, text);
  if (shifts_text(c.form) && c.valid) text.erase(0, 2);
  P->cross = code;
  return code;
}

int read_cross_type_from_file(const std::string& path, params* P) {
  FILE* stream = open_file(path, "r");
  if (stream == nullptr) return -1;
  std::string line;
  int first;
  do {
    first = read_text_line(line, 511, stream);
    if (line.compare(0, 2, "-c") == 0) {
      std::string name = nth_word(2, line);
      close_file(path, stream);
      return parse_cross_type(P, name);
    }
    if (line.compare(0, 2, "-q") == 0) {
      close_file(path, stream);
      console_printf("\nYou did not specify the type of cross...\n");
      return -1;
    }
  } while (first != -1);
  close_file(path, stream);
  console_printf("\nTime to close the input file after an EOF...\n");
  return -1;
}

}  // namespace engine
