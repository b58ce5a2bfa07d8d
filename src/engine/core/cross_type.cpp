#include "engine/core/cross_type.h"

#include <cctype>

#include "engine/core/console.h"
#include "engine/core/file_access.h"
#include "engine/core/number_text.h"
#include "engine/core/params.h"
#include "engine/core/text_reader.h"

namespace engine {
namespace {

// The character at a position, or 0 past the end.
char char_at(const std::string& text, std::size_t position) {
  return position < text.size() ? text[position] : '\0';
}

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The integer written from a position on (0 past the end).
int int_from(const std::string& text, std::size_t position) {
  return position < text.size() ? to_int32(text.c_str() + position) : 0;
}

// The generation behind a two-letter form, read after shifting the text.
int shifted_generation(std::string& text) {
  text.erase(0, 2);
  return to_int32(text);
}

void plain_generation(params* P) {
  P->testcross = kNoTester;
  P->testgen = 0;
}

int parse_backcross(params* P, const std::string& text) {
  const int code = char_at(text, 1) == '1' ? kBackcrossP1 : kBackcrossP2;
  if (code == kBackcrossP2) P->crosspattern = 2;
  P->crossgen = std::isdigit(static_cast<unsigned char>(char_at(text, 2))) ? int_from(text, 2) : 1;
  plain_generation(P);
  return code;
}

int parse_selfed_or_four_way(params* P, std::string& text) {
  const char second = upper(char_at(text, 1));
  if (second == 'F') {
    P->crosspattern = kSelfed;
    P->nclasses = 3;
    P->crossgen = shifted_generation(text);
    return kSelfed;
  }
  if (second == 'W') {
    P->crosspattern = kFourWay;
    P->crossgen = shifted_generation(text);
    P->testcross = P->crossgen;
    return kFourWay;
  }
  return 0;
}

int parse_random_mated_or_inbred(params* P, std::string& text) {
  if (upper(char_at(text, 1)) == 'F') {
    P->crosspattern = kRandomMated;
    P->nclasses = 3;
    P->crossgen = shifted_generation(text);
    return kRandomMated;
  }
  P->crosspattern = kRecombinantInbred;
  P->crossgen = shifted_generation(text);
  return kRecombinantInbred;
}

// "T(" tester ")" cross: the tail behind the first ")" is the crossed
// population, the fourth character names the tester.
int parse_test_cross(params* P, const std::string& text) {
  const std::size_t close = text.find(')');
  const std::string tail = close == std::string::npos ? std::string() : text.substr(close + 1);
  const char tester = char_at(text, 3);
  P->crossgen = int_from(tail, 2);
  if (upper(char_at(tail, 0)) != 'S') {
    P->testcross = tester == '1' ? kTesterP1 : kTesterP2;
    if (tester != '1') P->crosspattern = 2;
    return kRandomMated;
  }
  P->testgen = 1;
  switch (tester) {
    case '1':
      P->testcross = kTesterP1;
      break;
    case '2':
      P->testcross = kTesterP2;
      P->crosspattern = 2;
      break;
    case '3':
      P->testcross = kDesignIII;
      P->testgen = P->crossgen + 1;
      break;
    default:
      P->testcross = kSelfedTester;
      P->crosspattern = 3;
      P->nclasses = 3;
      P->testgen = int_from(text, 4);
      break;
  }
  return kSelfed;
}

}  // namespace

int parse_cross_type(params* P, std::string& text) {
  P->crosspattern = 1;
  P->nclasses = 2;
  P->Thecross = text;
  int code;
  switch (upper(char_at(text, 0))) {
    case '1':
    case '2':
    case '3':
      code = to_int32(text);
      P->crosspattern = code;
      P->crossgen = text[0] == '3' ? 2 : 1;
      if (text[0] == '3') P->nclasses = 3;
      plain_generation(P);
      break;
    case 'B':
      code = parse_backcross(P, text);
      break;
    case 'S':
      code = parse_selfed_or_four_way(P, text);
      break;
    case 'R':
      code = parse_random_mated_or_inbred(P, text);
      break;
    case 'T':
      code = parse_test_cross(P, text);
      break;
    default:
      code = kBackcrossP1;
      P->crossgen = 1;
      plain_generation(P);
      P->Thecross = "B1";
      break;
  }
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
