#include "foundation/cross_type.h"

#include <algorithm>
#include <climits>

#include "foundation/text_case.h"

namespace {

constexpr int kFirstGeneration = 1;
constexpr int kLastGeneration = 300;

// The piece of the text from `start` of at most `count` characters; shorter
// (or empty) where the text ends first.
std::string Piece(const std::string& text, std::size_t start, std::size_t count) {
  return start < text.size() ? text.substr(start, count) : std::string();
}

// Reads a number from `start`; its result as ParseGenerationNumber's, true on
// success. `position` receives where the read stopped.
bool ReadNumber(const std::string& name, int start, int* generation, int* position = nullptr) {
  int at = start;
  const bool valid = ParseGenerationNumber(name, at, generation) == 0;
  if (position != nullptr) *position = at;
  return valid;
}

int ParseBackcross(const std::string& s, int* generation) {
  const bool read = (s[1] == '1' || s[1] == '2') && ReadNumber(s, 1, generation);
  *generation = 1;
  return read ? 2 : -1;
}

int ParseSelfed(const std::string& s, int* generation) {
  if (s[1] != 'f') return -1;
  return ReadNumber(s, 2, generation) ? 3 : -1;
}

int ParseRandomMatedOrInbred(const std::string& s, int* generation) {
  if (s == "ri0" || s == "ri1" || s == "ri2") return 2;
  if (s[1] == 'f') return ReadNumber(s, 2, generation) ? 3 : -1;
  return 1;
}

int ParseTestCross(const std::string& s, int* generation) {
  if (s[1] != '(') return -1;
  const std::string parent = Piece(s, 2, 2);
  if (parent == "b1" || parent == "b2") {
    const std::string tester = Piece(s, 4, 3);
    if (tester != ")sf" && tester != ")rf") return -1;
    return ReadNumber(s, 7, generation) ? 2 : -1;
  }
  if (parent == "sf") {
    int after_first = 0;
    if (!ReadNumber(s, 4, generation, &after_first)) return -1;
    if (Piece(s, after_first - 1, 3) != ")sf") return -1;
    return ReadNumber(s, after_first + 2, generation) ? 3 : -1;
  }
  if (Piece(s, 2, 5) == "d3)sf") return ReadNumber(s, 7, generation) ? 3 : -1;
  return -1;
}

}  // namespace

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
  name = LowerCased(std::move(name));
  *design_iii = name.starts_with("t(d3)") ? 1 : 0;
  *half_sib = 0;
  if (name.starts_with("hs-sf")) {
    *half_sib = 1;
    *generation = 3;
    return 2;
  }
  // A one-character name is compared with its terminating NUL as s[1].
  switch (name.empty() ? '\0' : name[0]) {
    case 'b':
      return ParseBackcross(name, generation);
    case 's':
      return ParseSelfed(name, generation);
    case 'r':
      return ParseRandomMatedOrInbred(name, generation);
    case 't':
      return ParseTestCross(name, generation);
    default:
      return -1;
  }
}
