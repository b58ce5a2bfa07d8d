// Mutated map and data files: every reader must end normally or through its
// error path, never crash (the tests run under the address and
// undefined-behaviour sanitizers), and the records it leaves must release
// cleanly. The mutations include the shapes of bad input that readers must
// refuse: files cut before their data, zero, negative and huge counts,
// non-finite numbers and tokens longer than the engine's words.

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/cross_readers.h"
#include "engine/core/cross_writers.h"
#include "engine/core/engine_state.h"
#include "engine/core/map_readers.h"
#include "engine/core/params.h"
#include "engine/core/run_memory.h"
#include "engine/core/run_setup.h"
#include "engine_io_test_support.h"
#include "foundation/process_exit.h"

namespace engine {
namespace {

enum class Reader { kMap, kCross, kCrossOnMap, kPlabqtl };

struct Seed {
  const char* fixture;
  Reader reader;
};

const Seed kSeeds[] = {
    {"maps/intervals.inp", Reader::kMap},          {"maps/positions.inp", Reader::kMap},
    {"maps/linkgen_example.map", Reader::kMap},    {"maps/example.maps", Reader::kMap},
    {"crosses/standard.inp", Reader::kCross},      {"crosses/by_individual.inp", Reader::kCross},
    {"crosses/popugen.out", Reader::kCross},       {"crosses/mapmaker.raw", Reader::kCross},
    {"crosses/plabqtl.qdt", Reader::kPlabqtl},     {"crosses/combined.mcd", Reader::kCross},
    {"crosses/standard.inp", Reader::kCrossOnMap}, {"crosses/mapmaker.raw", Reader::kCrossOnMap},
};

constexpr int kMutantsPerSeed = 30;

const char* const kWords[] = {
    "-start", "-stop",       "-Chromosome", "-chromosomes", "-maximum", "-1",          "0",
    "7",      "99",          "-skip",       "-unskip",      "-traits",  "-SampleSize", "-otraits",
    "-l",     "-Number",     "*x",          "Telomere",     "-end",     "-s",          "-e",
    "-I",     "-n",          "named",       "individuals",  "markers",  "traits",      "otraits",
    "-b",     "markernames", "#bycross",    "symbols",      "case",     "-P",          "-T",
    "-type",  "positions",   "-Units",      "-named",       "-t",       "-ot",         "=",
};
const char kBytes[] = "0123456789-. \n*#=AHBCDaX\t";
// Numbers that no count or value of a good file holds: zero and huge counts,
// negative ones and non-finite values.
const char* const kBadNumbers[] = {"0",   "-3",   "2147483647", "100000", "-2147483648",
                                   "nan", "inf", "1e400",      "-1e400", "4294967296"};

class Mutator {
 public:
  explicit Mutator(unsigned seed) : random_(seed) {}

  std::string mutate(std::string text) {
    const int edits = 1 + pick(3);
    for (int e = 0; e < edits && !text.empty(); ++e) {
      switch (pick(10)) {
        case 0:
          text[position(text)] = kBytes[pick(sizeof(kBytes) - 1)];
          break;
        case 1:
          text.erase(position(text), 1 + pick(20));
          break;
        case 2:
          text.resize(position(text));
          break;
        case 3:
          text = with_lines(text, [&](std::vector<std::string>& lines) {
            const std::size_t i = pick_index(lines.size());
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), lines[i]);
          });
          break;
        case 4:
          text = with_lines(text, [&](std::vector<std::string>& lines) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(pick_index(lines.size())));
          });
          break;
        case 5:
          text = with_lines(text, [&](std::vector<std::string>& lines) {
            std::swap(lines[pick_index(lines.size())], lines[pick_index(lines.size())]);
          });
          break;
        case 6:
          cut_data_block(text);
          break;
        case 7:
          replace_number(text);
          break;
        case 8:
          // An over-long token: more characters than the engine's word holds.
          replace_word(text, std::string(300 + pick(200), "9."[pick(2)]));
          break;
        default:
          replace_word(text, kWords[pick(sizeof(kWords) / sizeof(kWords[0]))]);
          break;
      }
    }
    return text;
  }

 private:
  int pick(std::size_t n) { return static_cast<int>(random_() % n); }
  std::size_t pick_index(std::size_t n) { return static_cast<std::size_t>(random_() % n); }
  std::size_t position(const std::string& text) { return pick_index(text.size()); }

  template <class Edit>
  static std::string with_lines(const std::string& text, Edit edit) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin <= text.size()) {
      const std::size_t end = text.find('\n', begin);
      lines.push_back(
          text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
      if (end == std::string::npos) break;
      begin = end + 1;
    }
    edit(lines);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) joined += (i > 0 ? "\n" : "") + lines[i];
    return joined;
  }

  // Replaces the word after a random position.
  void replace_word(std::string& text, const std::string& word) {
    std::size_t at = position(text);
    while (at < text.size() && text[at] != ' ' && text[at] != '\n') ++at;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n')) ++at;
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
    text.replace(at, end - at, word);
  }

  // Replaces a number (a word that begins with a digit, or a sign and a
  // digit) by a bad one; a text without numbers stays as it is.
  void replace_number(std::string& text) {
    std::vector<std::pair<std::size_t, std::size_t>> numbers;
    for (std::size_t i = 0; i < text.size();) {
      while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
      const std::size_t begin = i;
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
      const std::size_t digit = begin + (text[begin] == '-' ? 1 : 0);
      if (digit < i && std::isdigit(static_cast<unsigned char>(text[digit]))) {
        numbers.emplace_back(begin, i - begin);
      }
    }
    if (numbers.empty()) return;
    const auto [at, length] = numbers[pick_index(numbers.size())];
    text.replace(at, length, kBadNumbers[pick(sizeof(kBadNumbers) / sizeof(kBadNumbers[0]))]);
  }

  // Cuts the file at the start of its data: from the first "-start" (or
  // "-s", "*" row, "-l" row of a map) to the end.
  void cut_data_block(std::string& text) {
    for (const char* start : {"\n-start", "\n-s", "\n*", "\n-l"}) {
      const std::size_t at = text.find(start);
      if (at != std::string::npos) {
        text.resize(at + 1);
        return;
      }
    }
  }

  std::mt19937 random_;
};

class ReaderFuzzTest : public testing::EngineIoTest {
 protected:
  // Reads the file with the reader of its kind, then writes what was read in
  // the standard format; an early end of the run is a normal outcome. False
  // when the run ended early.
  bool read_and_release(const std::string& path, Reader reader) {
    bool completed = true;
    try {
      switch (reader) {
        case Reader::kMap:
          read_map(P, path);
          break;
        case Reader::kCross:
          read_cross(P, path, 0);
          break;
        case Reader::kCrossOnMap:
          read_map(P, "intervals.inp");
          read_cross(P, path, 1);
          break;
        case Reader::kPlabqtl:
          P->iinfile = path;
          P->individuals = read_plabqtl_data(P);
          break;
      }
      if (P->individuals != nullptr && P->markermap != nullptr) {
        P->gout = 1;
        write_cross(P, P->individuals, P->nn, "written.inp");
      }
    } catch (const ProcessExit&) {
      completed = false;
    }
    create_params(P, 0, nullptr);
    release_all_blocks();
    EngineState& engine = engine_state();
    engine.map_function = 1;
    engine.map_parameter = 0.0;
    clear_output();
    P = create_params(nullptr, 1, nullptr);
    P->error = "run.log";
    return completed;
  }
};

TEST_F(ReaderFuzzTest, MutatedFilesNeverCrashAReader) {
  copy_fixture("maps/intervals.inp");
  Mutator mutator(20031201);
  int read = 0;
  int ended = 0;
  for (const Seed& seed : kSeeds) {
    const std::string original = read_file(copy_fixture(seed.fixture));
    for (int k = 0; k < kMutantsPerSeed; ++k) {
      SCOPED_TRACE(::testing::Message() << seed.fixture << " mutant " << k);
      write_file("mutant", mutator.mutate(original));
      ++(read_and_release("mutant", seed.reader) ? read : ended);
    }
  }
  EXPECT_EQ(read + ended, 360);
  // Both outcomes occur: files still read, and files that end the run.
  EXPECT_GT(read, 100);
  EXPECT_GT(ended, 20);
}

}  // namespace
}  // namespace engine
