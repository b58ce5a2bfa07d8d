// Mutated result files: whatever a damaged or hand-edited file holds, reading
// it ends with a usable result or an error text, never out of bounds (the
// suite runs under the address and undefined-behaviour sanitizers), and a
// result that reads is saved as text that reads again.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "result_files.h"
#include "results/mapping_result.h"

namespace {

// Cuts the text into lines that keep their '\n', so Join gives back exactly the same bytes. "a\nb"
// becomes "a\n" and "b"; an empty text gives no lines.
std::vector<std::string> SplitKeepingLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, stop - start));
    start = stop;
  }
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

// Makes random edits that repeat from run to run: std::mt19937 yields a fixed sequence for a seed,
// and Pick takes a plain remainder instead of a library distribution, whose results may differ
// between platforms.
class Mutator {
 public:
  explicit Mutator(unsigned seed) : random_(seed) {}

  std::string Mutate(const std::string& seed_text) {
    std::string text = seed_text;
    // One to three edits, each applied to the result of the one before. The loop stops once the
    // text is empty, because MutateOnce needs at least one line and one byte to pick from.
    const int edits = 1 + Pick(3);
    for (int e = 0; e < edits && !text.empty(); ++e) text = MutateOnce(text);
    return text;
  }

 private:
  // Gives 0 to n - 1. n must be positive, as a remainder by zero is undefined.
  int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

  std::string MutateOnce(const std::string& text) {
    std::vector<std::string> lines = SplitKeepingLines(text);
    const int line = Pick(static_cast<int>(lines.size()));
    // Picks 6 and 7 both fall to the default, so token insertion comes up twice as often as each
    // other edit.
    switch (Pick(8)) {
      case 0:  // drop a line
        lines.erase(lines.begin() + line);
        return Join(lines);
      case 1:  // repeat a line
        lines.insert(lines.begin() + line, lines[line]);
        return Join(lines);
      case 2:  // exchange two lines
        std::swap(lines[line], lines[Pick(static_cast<int>(lines.size()))]);
        return Join(lines);
      case 3:  // cut the file short
        // The length kept is at most size - 1, so at least one byte goes; a pick of 0 leaves an
        // empty text.
        return text.substr(0, Pick(static_cast<int>(text.size())));
      case 4: {  // another byte
        std::string changed = text;
        changed[Pick(static_cast<int>(text.size()))] = static_cast<char>(Pick(256));
        return changed;
      }
      case 5: {  // a digit changed
        std::string changed = text;
        // Searches forward from a random byte. With no digit from there on the text stays as it
        // is, and the new digit may equal the old one.
        const std::size_t at = changed.find_first_of("0123456789", Pick(static_cast<int>(text.size())));
        if (at != std::string::npos) changed[at] = static_cast<char>('0' + Pick(10));
        return changed;
      }
      default: {  // a token replaced by an extreme one
        static const char* const kTokens[] = {"-1", "0", "2147483647", "99999999", "-99999",
                                              "1e308", "nan", "-inf", "", "-s", "-e", "=",
                                              "-startme", "-endm", "Mk-1-1"};
        std::string& target = lines[line];
        // The + 1 lets the search start at the line's end, where no blank is found and the token
        // is appended. Behind a '\n' it then opens the next line.
        const std::size_t at = target.find(' ', Pick(static_cast<int>(target.size()) + 1));
        const std::string token = kTokens[Pick(static_cast<int>(std::size(kTokens)))];
        // Nothing is removed: "1 2 Mk" with the blank at 1 and the token "nan" becomes "1 nan 2
        // Mk".
        target.insert(at == std::string::npos ? target.size() : at, " " + token);
        // Half the time the token also goes in front, which pushes a key such as "-cnum" off the
        // start of its line.
        if (Pick(2) == 0) target = token + " " + target;
        return Join(lines);
      }
    }
  }

  std::mt19937 random_;
};

// Checks that the counts agree with the sizes of the arrays they describe. A failed ASSERT leaves
// only this function, so the caller's loop goes on.
void ExpectConsistent(const CMappingResult& r) {
  ASSERT_GE(r.m_tnum, 1);
  ASSERT_GE(r.m_cnum, 1);
  ASSERT_EQ(r.m_traitnames.size(), static_cast<std::size_t>(r.m_tnum));
  ASSERT_EQ(r.m_threshold.size(), static_cast<std::size_t>(r.m_tnum));
  ASSERT_EQ(r.m_markers.size(), static_cast<std::size_t>(r.m_cnum));
  for (int c = 0; c < r.m_cnum; ++c) {
    ASSERT_EQ(r.m_markers[c].size(), static_cast<std::size_t>(r.m_mknum[c]));
    for (int t = 0; t < r.m_tnum; ++t) {
      ASSERT_EQ(r.m_points[c][t].size(), static_cast<std::size_t>(r.m_ptnum[c][t]));
    }
  }
}

TEST(MappingResultFuzz, MutatedFilesNeverBreakTheReader) {
  std::string multi_trait = kTitle;
  multi_trait += "-s\n1 1 Mk-1-1 0.0000 5.4 0.3 0.1\n1 2 Mk-1-2 0.0500 9.4 0.2 0.1\n-e\n";
  multi_trait += "-s\n1 1 Mk-1-1 0.0000 9.8\n1 2 Mk-1-2 0.0500 12.1\n-e\n";
  multi_trait += "-tnum 2 a Joint-Trait 1.0 1.0\n-cnum 1\nC1 2 m1 0.0 m2 5.0\n-threshold 11.5 11.5\n";
  multi_trait += "-mtraits 430\n-cross SF2\n";
  std::string x_snp = kTitle;
  x_snp += "-tnum 1 t 1.0\n-cnum 2\n\nC1 2 a 0 b 10\nC2 2 c 0 d 10\n-mtraits 220\n-cross SF2\n";
  x_snp += "-xchrom 2 B1\n-SNPpos 2\n\nC1 2 100 200\nC2 2 300 400\n";
  x_snp += "-s\n1 1 0.0 3 1 1 1 1 1 1 8 9\n1 1 0.05 9 1 1 1 1 1 1 8 9\n1 2 0.1 2 1 1 1\n-e\n";
  x_snp += "-s\n2 1 0.0 3 0.1 0.2 0.3 0.4\n2 1 0.05 7 0.1 0.2 0.3\n-e\n";
  // The profile peaks at 36.5 cM, close to the model's QTL at 35.0 cM, so mutations also meet the
  // support interval calculation.
  std::string mim = kTitle;
  mim += "-s\n1 1 0.0 1\n1 1 0.3 12\n1 1 0.365 15\n1 2 0.4 9\n1 2 0.5 1\n-e\n";
  mim += "-tnum 1 wt\n-cnum 1\nC1 2 m1 0 m2 50\n-mtraits 320\n-cross SF2\n";
  mim += "-startme\n0 0 35.0 1 0.4 Additive\n0 0 35.0 1 0.1 Dominant\n-endm\n-1 0 1 4 0.2 AD\n-ende\n";
  const std::vector<std::string> seeds = {FixtureText("bc_im_two_traits.qrt"), multi_trait, x_snp, mim};

  ScratchDirectory folder;
  Mutator mutator(20240611u);
  int usable = 0;
  for (int i = 0; i < 400; ++i) {
    // The seeds take turns, so each of the four gets 100 of the 400 cases.
    const std::string text = mutator.Mutate(seeds[i % seeds.size()]);
    SCOPED_TRACE("case " + std::to_string(i) + ":\n" + text);
    CMappingResult result(folder.Write("fuzz.qrt", text));
    if (!result.m_errmsg.empty()) continue;
    ++usable;
    ExpectConsistent(result);
    const std::string saved = result.ToQrtText();
    // What the graph saves, the reader reads.
    EXPECT_EQ(CMappingResult(folder.Write("saved.qrt", saved)).m_errmsg, "") << saved;
    // Source and target are the same object here, so Merge must cope with its argument changing
    // while it reads it. The text was saved before this, from the result as read.
    EXPECT_EQ(result.Merge(result), 1);
    ExpectConsistent(result);
  }
  // Most single edits leave a readable file: the mutations reach the
  // reading passes, not only the early checks.
  EXPECT_GT(usable, 100);
}

}  // namespace
