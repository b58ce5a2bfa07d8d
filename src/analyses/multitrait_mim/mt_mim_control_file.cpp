/*
 * Turns the settings of a multi-trait MIM analysis into control-file text and back. The writer
 * clamps counts to the fixed list sizes and adds 1 to indexes. The reader pulls tokens through
 * ControlTokens, which gives MtMimFileNumbers the line and place of a token before it is checked.
 * Most keywords are skipped without being compared, so tokens must be consumed in exactly the
 * writer's order. Later sections are checked against earlier ones, such as pairs against the QTL
 * count. MtMimControlFileRefusal runs the writer and then the reader to learn whether settings
 * would read back.
 */
#include "analyses/multitrait_mim/mt_mim_control_file.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <sstream>
#include <utility>
#include <vector>

#include "analyses/mim/mt_mim_data.h"
#include "analyses/multitrait_mim/mt_mim_file_numbers.h"
#include "analyses/multitrait_mim/mt_mim_text_file.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"

namespace {

// The tokens of a control file with the line each stands on (whatever its
// line ends). A file cut short gives empty tokens, which read as 0.
class ControlTokens {
 public:
  // Takes in the whole stream at once and turns its line ends into \n, so that counting \n gives
  // the line number.
  ControlTokens(std::istream& in, std::string file)
      : numbers_(std::move(file)),
        text_(LineEndsToLf(std::string(std::istreambuf_iterator<char>(in), {}))) {}

  // The place in the settings of the next token read (of that one alone).
  ControlTokens& At(MtMimNumberList list, int population, int index) {
    place_ = {list, population, index};
    return *this;
  }

  // The line is set after the white space is skipped, so a refusal names the line of the token
  // itself. The exchange empties the place, so a later token read without At() does not inherit
  // it. At the end of the text the token is empty.
  std::string Next() {
    SkipSpace();
    numbers_.AtLine(line_);
    numbers_.AtPlace(std::exchange(place_, MtMimNumberPlace{}));
    const std::size_t start = at_;
    while (at_ < text_.size() && !IsSpace(text_[at_])) ++at_;
    last_ = text_.substr(start, at_ - start);
    return last_;
  }
  void Skip() { Next(); }
  // Skips white space first, so a file with nothing but blanks left counts as exhausted.
  bool Exhausted() {
    SkipSpace();
    return at_ >= text_.size();
  }

  int Int(const char* what) {
    const std::string token = Next();
    return token.empty() ? 0 : numbers_.Whole(token, what);
  }
  // A missing token is checked as 0, so it passes for a count but is refused where the range
  // starts at 1, as in Index().
  int Within(const char* what, int low, int high) {
    const std::string token = Next();
    return numbers_.Within(token.empty() ? "0" : token, what, low, high);
  }
  // A number from 1 to `count`, as an index from 0.
  int Index(const char* what, int count) { return Within(what, 1, count) - 1; }
  double Double(const char* what) {
    const std::string token = Next();
    return token.empty() ? 0.0 : numbers_.Finite(token, what);
  }
  // A missing token stands for position 0, which is still refused if the chromosome's markers do
  // not reach it.
  double Position(const CSourceData& source, int chromosome, int qtl) {
    const std::string token = Next();
    return numbers_.Position(token.empty() ? "0" : token, source, chromosome, qtl);
  }
  [[noreturn]] void Refuse(const std::string& what) const { numbers_.Refuse(what); }
  // Refuses the token last read, with `reason` said of it.
  [[noreturn]] void RefuseLast(const std::string& reason, const std::string& what) const {
    numbers_.RefuseNumber(last_, reason, what);
  }

 private:
  // The cast is needed because isspace is undefined for negative char values, which bytes above
  // 127 can be.
  static bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
  void SkipSpace() {
    for (; at_ < text_.size() && IsSpace(text_[at_]); ++at_) {
      if (text_[at_] == '\n') ++line_;
    }
  }

  MtMimFileNumbers numbers_;
  std::string text_;
  std::size_t at_ = 0;
  int line_ = 1;
  MtMimNumberPlace place_;
  // Kept so that RefuseLast can name a token whose check comes after it was converted.
  std::string last_;
};

int Clamped(int value, int low, int high) { return std::max(low, std::min(value, high)); }

// The default QTL: 5.25 cM past the first marker of chromosome 1, or its
// last marker when the chromosome is shorter.
double DefaultQtlPosition(const CSourceData& source) {
  if (source.m_chromosomeCount <= 0 || source.m_markerCounts[0] <= 0) return 5.25;
  // With the first marker at 2.0 this gives 7.25, or 6.0 if the last marker is at 6.0.
  return MtMimPositionOnChromosome(source, 0, source.m_markers[0][0].m_position + 5.25);
}

// The entries of a list read one by one: `listed` of them, or as many as the
// file still holds; `readEntry` returns false to end the list.
template <typename ReadEntry>
void ReadEntries(ControlTokens& tokens, int listed, ReadEntry readEntry) {
  // The end of the file also ends the loop, so a large count in a short file costs no extra
  // rounds.
  for (int k = 0; k < listed && !tokens.Exhausted(); ++k) {
    if (!readEntry(k)) return;
  }
}

// The traits of selected population `slot`, the data set's `population`.
void ReadTraits(ControlTokens& tokens, const CSourceData& source, int slot, int population,
                MtMimTraitList& traits) {
  // Two numberings meet here: `population` indexes the data set and bounds the trait numbers,
  // while `slot` is the place among the selected populations that a refusal reports.
  const int available = PopulationTraitCount(source, population);
  // A count above the data set's traits is lowered to them.
  const int listed = tokens.Int("trait count");
  if (listed < 0) tokens.Refuse(FormatText("the trait count %d is below 0", listed));
  // With 5 traits listed and 3 in the data set the count becomes 3, and the loop still consumes
  // the last two numbers to stay in step with the file.
  traits.count = std::min({listed, available, kMtMimMaxTraits});
  ReadEntries(tokens, listed, [&](int t) {
    // The numbers past those the data set holds are passed over.
    if (t >= traits.count) {
      // A surplus number must still be a whole number, but its range is not checked.
      tokens.Int("trait number");
      return true;
    }
    traits.index[t] = tokens.At(MtMimNumberList::kTraits, slot, t).Index("trait number", available);
    return true;
  });
}

// The QTL of selected population `slot`.
void ReadQtl(ControlTokens& tokens, const CSourceData& source, int slot, MtMimQtlList& qtl,
             MtMimSettings& settings) {
  qtl.count = tokens.Within("QTL count", 0, kMtMimMaxQtl);
  ReadEntries(tokens, qtl.count, [&](int j) {
    // Read without a range, because a negative number is the end mark of the list and not an
    // error.
    const int chromosome =
        tokens.At(MtMimNumberList::kChromosomes, slot, j).Int("chromosome number");
    if (chromosome < 0) {
      // The end mark has a position too, which must be consumed or it would be taken for the next
      // keyword.
      tokens.Double("position");
      // The count keeps its listed value: "-qtls 3 1 10.00 -1 0.00" gives three QTL, the first on
      // chromosome index 0 and the others open. Nothing more of the list may follow the mark,
      // since the next token is read as a keyword.
      for (int k = j; k < kMtMimMaxQtl; ++k) {
        qtl.chrom[k] = -1;
        qtl.pos[k] = 0.0;
      }
      settings.openQtlSlot = true;
      return false;
    }
    if (chromosome > source.m_chromosomeCount) {
      const std::string reason = FormatText("is not between 0 and %d", source.m_chromosomeCount);
      // Must come before the position is read, as RefuseLast reports the latest token.
      tokens.RefuseLast(reason, FormatText("the chromosome number %d of QTL %d %s", chromosome,
                                           j + 1, reason.c_str()));
    }
    // Chromosome 0 is an open slot (index -1).
    qtl.chrom[j] = chromosome - 1;
    // Sets the place for whichever of the two reads below takes the next token.
    tokens.At(MtMimNumberList::kPositions, slot, j);
    // An open slot has no chromosome to check against, so its position need only be a finite
    // number.
    qtl.pos[j] = chromosome == 0 ? tokens.Double("position")
                                 : tokens.Position(source, chromosome - 1, j);
    return true;
  });
}

// The pair list after "-epis": pairs of selected population `slot`'s
// `qtlCount` QTL.
void ReadPairs(ControlTokens& tokens, int slot, int qtlCount, MtMimPairList& pairs,
               MtMimSettings& settings) {
  pairs.count = tokens.Within("pair count", 0, kMtMimMaxPairs);
  ReadEntries(tokens, pairs.count, [&](int k) {
    const int first = tokens.At(MtMimNumberList::kQtl1, slot, k).Int("QTL-1 number");
    // Exactly -1 ends the list; a lower number falls through to the range check and is refused.
    if (first == -1) {
      tokens.Int("QTL-2 number");
      for (int rest = k; rest < kMtMimMaxPairs; ++rest) pairs.qtl1[rest] = pairs.qtl2[rest] = -1;
      settings.openPairSlot = true;
      return false;
    }
    // The limit is the QTL count read just before, open slots included, so the QTL list must be
    // read ahead of the pairs.
    if (first < 0 || first > qtlCount) {
      const std::string reason = FormatText("is not between 0 and %d", qtlCount);
      tokens.RefuseLast(
          reason, FormatText("the QTL-1 number %d of pair %d %s", first, k + 1, reason.c_str()));
    }
    const int second =
        tokens.At(MtMimNumberList::kQtl2, slot, k).Within("QTL-2 number", 0, qtlCount);
    // The test for first > 0 lets the open pair "0 0" through, which would otherwise count as a
    // QTL paired with itself.
    if (first > 0 && second == first) {
      tokens.RefuseLast(FormatText("pairs QTL %d with itself", first),
                        FormatText("pair %d pairs QTL %d with itself", k + 1, first));
    }
    // A 0 in the file becomes -1, the mark of an open pair.
    pairs.qtl1[k] = first - 1;
    pairs.qtl2[k] = second - 1;
    return true;
  });
}

// Starts behind "-pvsltest", which the caller has already consumed. Population numbers here count
// the selected populations, not those of the data set.
void ReadPleiotropyTests(ControlTokens& tokens, MtMimSettings& settings, int populations) {
  settings.pleiotropyTestCount = tokens.Within("pleiotropy test count", 0, kMtMimMaxPopulations);
  for (int k = 0; k < settings.pleiotropyTestCount; ++k) {
    tokens.Skip();  // "-p"
    const int population = tokens.Within("pleiotropy population number", 1, populations) - 1;
    settings.pleiotropyPopulation[k] = population;
    // The list belongs to the selected population and not to test k, so it is reached through the
    // population index.
    MtMimPleiotropyList& list = settings.pleiotropy[population];
    list.count = tokens.Within("pleiotropy QTL count", 0, kMtMimMaxQtl);
    const int qtlCount = settings.qtl[population].count;
    ReadEntries(tokens, list.count, [&](int i) {
      list.qtl[i] = tokens.At(MtMimNumberList::kPleiotropy, population, i)
                        .Index("pleiotropy QTL number", qtlCount);
      return true;
    });
  }
}

// The effects of a population's model: the main effects of its QTL and one
// per listed pair.
int EffectCount(const CSourceData& source, const MtMimSettings& settings, int population) {
  // With 3 genotype classes a QTL has 2 main effects, so 4 QTL and 2 pairs give 2 * 4 + 2 = 10
  // effects. The lower bound of 1 holds when the class count is below 2.
  const int mainKinds = std::max(source.m_genotypeClassCount - 1, 1);
  return mainKinds * settings.qtl[population].count + settings.pairs[population].count;
}

// Reads one side of the tests, the first effects or the second ones. Within a test the population
// must come first, because it selects the trait count and the effect count that bound the next two
// numbers.
void ReadEffects(ControlTokens& tokens, const CSourceData& source, MtMimSettings& settings,
                 int populations, bool second) {
  for (int i = 0; i < settings.genomeTestCount; ++i) {
    MtMimGenomeTest& test = settings.genomeTests[i];
    int& population = second ? test.population2 : test.population1;
    int& trait = second ? test.trait2 : test.trait1;
    int& effect = second ? test.effect2 : test.effect1;
    const MtMimNumberList list = second ? MtMimNumberList::kEffect2 : MtMimNumberList::kEffect1;
    // Places count single numbers, three per test, so the second test takes 3, 4 and 5.
    population =
        tokens.At(list, -1, 3 * i).Index("genome-wide test population number", populations);
    trait = tokens.At(list, -1, 3 * i + 1)
                .Index("genome-wide test trait number", settings.traits[population].count);
    effect =
        tokens.At(list, -1, 3 * i + 2)
            .Index("genome-wide test effect number", EffectCount(source, settings, population));
  }
}

}  // namespace

// Clamps counts before looping, so a count beyond its list cannot lead to a read past the array's
// end.
std::string FormatMtMimControlFile(const MtMimSettings& settings) {
  const int populations = Clamped(settings.popCount, 0, kMtMimMaxPopulations);
  std::string text = FormatText("-populations %d ", populations);
  for (int p = 0; p < populations; ++p) text += FormatText("%d ", settings.popIndex[p] + 1);
  for (int p = 0; p < populations; ++p) {
    // Written without blanks so that the reader sees the header as one token; the number is the
    // place in the selection.
    text += FormatText("\n#population-%d#\n", p + 1);
    const MtMimTraitList& traits = settings.traits[p];
    const int traitCount = Clamped(traits.count, 0, kMtMimMaxTraits);
    text += FormatText("-traits %d ", traitCount);
    for (int t = 0; t < traitCount; ++t) text += FormatText("%d ", traits.index[t] + 1);
    const MtMimQtlList& qtl = settings.qtl[p];
    const int qtlCount = Clamped(qtl.count, 0, kMtMimMaxQtl);
    text += FormatText("\n-qtls %d ", qtlCount);
    for (int j = 0; j < qtlCount; ++j) {
      // An open slot is written as 0 and not as -1, so reading it back keeps the slots after it
      // and does not set openQtlSlot.
      const bool open = qtl.chrom[j] < 0;
      text += FormatText("%d %.2f ", open ? 0 : qtl.chrom[j] + 1, open ? 0.0 : qtl.pos[j]);
    }
    const MtMimPairList& pairs = settings.pairs[p];
    const int pairCount = Clamped(pairs.count, 0, kMtMimMaxPairs);
    text += FormatText("\n-epis %d ", pairCount);
    for (int k = 0; k < pairCount; ++k) {
      // A negative first QTL opens the whole pair, and the second number is then written as 0
      // whatever it holds.
      const bool open = pairs.qtl1[k] < 0;
      text += FormatText("%d %d ", open ? 0 : pairs.qtl1[k] + 1, open ? 0 : pairs.qtl2[k] + 1);
    }
  }
  const int tests = Clamped(settings.pleiotropyTestCount, 0, kMtMimMaxPopulations);
  text += FormatText("\n-pvsltest %d", tests);
  for (int k = 0; k < tests; ++k) {
    const int population = Clamped(settings.pleiotropyPopulation[k], 0, kMtMimMaxPopulations - 1);
    const MtMimPleiotropyList& list = settings.pleiotropy[population];
    const int count = Clamped(list.count, 0, kMtMimMaxQtl);
    text += FormatText("\n-p %d ", population + 1);
    text += FormatText("%d ", count);
    for (int i = 0; i < count; ++i) text += FormatText("%d ", list.qtl[i] + 1);
  }
  const int genomeTests = Clamped(settings.genomeTestCount, 0, kMtMimMaxGenomeTests);
  text += FormatText("\n-gqtltest %d", genomeTests);
  // Without tests both lists are left out, and the token the reader skips as "-str1" is then
  // "-end".
  if (genomeTests > 0) {
    text += "\n-str1   ";
    for (int i = 0; i < genomeTests; ++i) {
      const MtMimGenomeTest& test = settings.genomeTests[i];
      text += FormatText("%d %d %d   ", test.population1 + 1, test.trait1 + 1, test.effect1 + 1);
    }
    text += "\n-str2   ";
    for (int i = 0; i < genomeTests; ++i) {
      const MtMimGenomeTest& test = settings.genomeTests[i];
      text += FormatText("%d %d %d   ", test.population2 + 1, test.trait2 + 1, test.effect2 + 1);
    }
  }
  text += "\n-end\n";
  return text;
}

std::string WriteMtMimControlFile(const MtMimSettings& settings, const std::string& path) {
  return WriteMtMimTextFile(FormatMtMimControlFile(settings), path);
}

std::string WriteDefaultMtMimControlFile(const CSourceData& source, const std::string& path) {
  std::string text = FormatText("-populations %d ", 1);
  text += FormatText("%d ", 1);
  text += FormatText("\n#population-%d#\n", 1);
  text += FormatText("-traits %d ", 2);
  text += FormatText("%d ", 1);
  text += FormatText("%d ", 2);
  text += FormatText("\n-qtls %d ", 1);
  // The width of 7 pads 7.25 with leading blanks, which the reader skips as white space.
  const std::string position = FormatText("%7.2f", DefaultQtlPosition(source));
  text += FormatText("%d %s ", 1, position.c_str());
  text += FormatText("\n-epis %d ", 0);
  text += FormatText("\n-pvsltest %d", 0);
  text += FormatText("\n-gqtltest %d", 0);
  text += "\n-end\n";
  return WriteMtMimTextFile(text, path);
}

void ReadMtMimControlFile(std::istream& in, const std::string& fileName, const CSourceData& source,
                          MtMimSettings& settings) {
  ControlTokens tokens(in, fileName);
  // The settings change only when the whole file is read.
  MtMimSettings read = settings;
  read.openQtlSlot = false;
  read.openPairSlot = false;
  const int available = PopulationCount(source);
  tokens.Skip();  // "-populations"
  const int listed = tokens.Int("population count");
  if (listed < 1) tokens.Refuse(FormatText("the population count %d is below 1", listed));
  // Lowered to what the data set and the settings can hold; `listed` is kept to know how many
  // numbers and sections the file still has.
  const int populations = std::min({listed, available, kMtMimMaxPopulations});
  for (int p = 0; p < listed && !tokens.Exhausted(); ++p) {
    if (p >= populations) {
      tokens.Int("population number");
      continue;
    }
    read.popIndex[p] =
        tokens.At(MtMimNumberList::kPopulations, -1, p).Index("population number", available);
  }
  // The header of the first population; each population's last token is the
  // next one's header, the last population's "-pvsltest".
  std::string next = tokens.Next();
  for (int p = 0; p < populations; ++p) {
    tokens.Skip();  // "-traits"
    // popIndex turns the place in the selection into the data set's population, so the
    // "-populations" list must be read first.
    ReadTraits(tokens, source, p, read.popIndex[p], read.traits[p]);
    tokens.Skip();  // "-qtls"
    ReadQtl(tokens, source, p, read.qtl[p], read);
    // One token of lookahead, since "-epis" may be missing: this is either "-epis" or already the
    // next header, and in the first case the header is read after the pairs.
    next = tokens.Next();
    if (next == "-epis") {
      ReadPairs(tokens, p, read.qtl[p].count, read.pairs[p], read);
      next = tokens.Next();
    }
  }
  // The populations beyond those of the data set are passed over.
  if (populations < listed) {
    while (next != "-pvsltest" && !next.empty()) next = tokens.Next();
  }
  ReadPleiotropyTests(tokens, read, populations);
  tokens.Skip();  // "-gqtltest"
  read.genomeTestCount = tokens.Within("genome-wide test count", 0, kMtMimMaxGenomeTests);
  tokens.Skip();  // "-str1"
  if (read.genomeTestCount > 0) {
    ReadEffects(tokens, source, read, populations, false);
    tokens.Skip();  // "-str2"
    ReadEffects(tokens, source, read, populations, true);
  }
  read.popCount = populations;
  // The one assignment to the caller's settings; a refusal thrown earlier leaves them unchanged.
  settings = read;
}

// Writes the settings to a text in memory and reads that back, so the check follows the reader's
// own rules, including the rounding of positions to two decimals. The result goes into a copy that
// is dropped.
std::optional<MtMimFileRefusal> MtMimControlFileRefusal(const MtMimSettings& settings,
                                                        const CSourceData& source) {
  std::istringstream in(FormatMtMimControlFile(settings));
  MtMimSettings read = settings;
  try {
    ReadMtMimControlFile(in, settings.controlFile, source, read);
  } catch (const MtMimFileRefusal& refused) {
    return refused;
  }
  return std::nullopt;
}
