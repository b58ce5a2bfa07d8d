#include "analyses/multitrait_mim/mt_mim_control_file.h"

#include <algorithm>
#include <cstdlib>

#include "analyses/mim/mt_mim_data.h"
#include "analyses/multitrait_mim/mt_mim_text_file.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"

namespace {

// The tokens of a control file; a file cut short gives empty tokens, which
// read as 0.
class ControlTokens {
 public:
  explicit ControlTokens(std::istream& in) : in_(in) {}

  std::string Next() {
    std::string token;
    in_ >> token;
    return token;
  }
  int Int() { return std::atoi(Next().c_str()); }
  double Double() { return std::atof(Next().c_str()); }
  void Skip() { Next(); }
  bool Exhausted() const { return !in_; }

 private:
  std::istream& in_;
};

int Within(int value, int low, int high) { return std::max(low, std::min(value, high)); }

double FirstMarkerPosition(const CSourceData& source) {
  return source.m_chromosomeCount > 0 && source.m_markerCounts[0] > 0
             ? source.m_markers[0][0].m_position
             : 0.0;
}

// The entries of a list read one by one: `listed` of them, or as many as the
// file still holds; those beyond `capacity` are read and passed over.
template <typename ReadEntry>
void ReadEntries(ControlTokens& tokens, int listed, ReadEntry readEntry) {
  for (int k = 0; k < listed && !tokens.Exhausted(); ++k) {
    if (!readEntry(k)) return;
  }
}

void ReadTraits(ControlTokens& tokens, const CSourceData& source, int population,
                MtMimTraitList& traits) {
  const int available = PopulationTraitCount(source, population);
  const int listed = tokens.Int();
  traits.count = Within(listed, 0, std::min(available, kMtMimMaxTraits));
  ReadEntries(tokens, listed, [&](int t) {
    const int number = tokens.Int();
    if (t < traits.count) traits.index[t] = Within(number - 1, 0, std::max(available - 1, 0));
    return true;
  });
}

void ReadQtl(ControlTokens& tokens, const CSourceData& source, MtMimQtlList& qtl,
             MtMimSettings& settings) {
  const int listed = tokens.Int();
  qtl.count = Within(listed, 0, kMtMimMaxQtl);
  const int lastChromosome = std::max(source.m_chromosomeCount - 1, 0);
  ReadEntries(tokens, listed, [&](int j) {
    const int chromosome = tokens.Int();
    const double position = tokens.Double();
    if (chromosome < 0) {
      for (int k = std::min(j, kMtMimMaxQtl); k < kMtMimMaxQtl; ++k) {
        qtl.chrom[k] = -1;
        qtl.pos[k] = 0.0;
      }
      settings.openQtlSlot = true;
      return false;
    }
    if (j < kMtMimMaxQtl) {
      // Chromosome 0 is an open slot (index -1).
      qtl.chrom[j] = std::min(chromosome - 1, lastChromosome);
      qtl.pos[j] = position;
    }
    return true;
  });
}

// The pair list after "-epis".
void ReadPairs(ControlTokens& tokens, MtMimPairList& pairs, MtMimSettings& settings) {
  const int listed = tokens.Int();
  pairs.count = Within(listed, 0, kMtMimMaxPairs);
  ReadEntries(tokens, listed, [&](int k) {
    const int first = tokens.Int();
    const int second = tokens.Int();
    if (first == -1) {
      for (int rest = std::min(k, kMtMimMaxPairs); rest < kMtMimMaxPairs; ++rest) {
        pairs.qtl1[rest] = pairs.qtl2[rest] = -1;
      }
      settings.openPairSlot = true;
      return false;
    }
    if (k < kMtMimMaxPairs) {
      pairs.qtl1[k] = first - 1;
      pairs.qtl2[k] = second - 1;
    }
    return true;
  });
}

void ReadPleiotropyTests(ControlTokens& tokens, MtMimSettings& settings) {
  settings.pleiotropyTestCount = Within(tokens.Int(), 0, kMtMimMaxPopulations);
  for (int k = 0; k < settings.pleiotropyTestCount; ++k) {
    tokens.Skip();  // "-p"
    const int population = Within(tokens.Int() - 1, 0, kMtMimMaxPopulations - 1);
    const int listed = tokens.Int();
    settings.pleiotropyPopulation[k] = population;
    MtMimPleiotropyList& list = settings.pleiotropy[population];
    list.count = Within(listed, 0, kMtMimMaxQtl);
    ReadEntries(tokens, listed, [&](int i) {
      const int number = tokens.Int();
      if (i < list.count) list.qtl[i] = number - 1;
      return true;
    });
  }
}

void ReadEffects(ControlTokens& tokens, MtMimSettings& settings, bool second) {
  for (int i = 0; i < settings.genomeTestCount; ++i) {
    MtMimGenomeTest& test = settings.genomeTests[i];
    int& population = second ? test.population2 : test.population1;
    int& trait = second ? test.trait2 : test.trait1;
    int& effect = second ? test.effect2 : test.effect1;
    population = tokens.Int() - 1;
    trait = tokens.Int() - 1;
    effect = tokens.Int() - 1;
  }
}

}  // namespace

std::string FormatMtMimControlFile(const MtMimSettings& settings) {
  const int populations = Within(settings.popCount, 0, kMtMimMaxPopulations);
  std::string text = FormatText("-populations %d ", populations);
  for (int p = 0; p < populations; ++p) text += FormatText("%d ", settings.popIndex[p] + 1);
  for (int p = 0; p < populations; ++p) {
    text += FormatText("\n#population-%d#\n", p + 1);
    const MtMimTraitList& traits = settings.traits[p];
    const int traitCount = Within(traits.count, 0, kMtMimMaxTraits);
    text += FormatText("-traits %d ", traitCount);
    for (int t = 0; t < traitCount; ++t) text += FormatText("%d ", traits.index[t] + 1);
    const MtMimQtlList& qtl = settings.qtl[p];
    const int qtlCount = Within(qtl.count, 0, kMtMimMaxQtl);
    text += FormatText("\n-qtls %d ", qtlCount);
    for (int j = 0; j < qtlCount; ++j) {
      const bool open = qtl.chrom[j] < 0;
      text += FormatText("%d %.2f ", open ? 0 : qtl.chrom[j] + 1, open ? 0.0 : qtl.pos[j]);
    }
    const MtMimPairList& pairs = settings.pairs[p];
    const int pairCount = Within(pairs.count, 0, kMtMimMaxPairs);
    text += FormatText("\n-epis %d ", pairCount);
    for (int k = 0; k < pairCount; ++k) {
      const bool open = pairs.qtl1[k] < 0;
      text += FormatText("%d %d ", open ? 0 : pairs.qtl1[k] + 1, open ? 0 : pairs.qtl2[k] + 1);
    }
  }
  const int tests = Within(settings.pleiotropyTestCount, 0, kMtMimMaxPopulations);
  text += FormatText("\n-pvsltest %d", tests);
  for (int k = 0; k < tests; ++k) {
    const int population = Within(settings.pleiotropyPopulation[k], 0, kMtMimMaxPopulations - 1);
    const MtMimPleiotropyList& list = settings.pleiotropy[population];
    const int count = Within(list.count, 0, kMtMimMaxQtl);
    text += FormatText("\n-p %d ", population + 1);
    text += FormatText("%d ", count);
    for (int i = 0; i < count; ++i) text += FormatText("%d ", list.qtl[i] + 1);
  }
  const int genomeTests = Within(settings.genomeTestCount, 0, kMtMimMaxGenomeTests);
  text += FormatText("\n-gqtltest %d", genomeTests);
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
  const std::string position = FormatText("%7.2f", FirstMarkerPosition(source) + 5.25);
  text += FormatText("%d %s ", 1, position.c_str());
  text += FormatText("\n-epis %d ", 0);
  text += FormatText("\n-pvsltest %d", 0);
  text += FormatText("\n-gqtltest %d", 0);
  text += "\n-end\n";
  return WriteMtMimTextFile(text, path);
}

void ReadMtMimControlFile(std::istream& in, const CSourceData& source, MtMimSettings& settings) {
  ControlTokens tokens(in);
  settings.openQtlSlot = false;
  settings.openPairSlot = false;
  const int available = PopulationCount(source);
  tokens.Skip();  // "-populations"
  const int listed = tokens.Int();
  const int populations = Within(listed, 0, std::min(available, kMtMimMaxPopulations));
  for (int p = 0; p < listed && !tokens.Exhausted(); ++p) {
    const int number = tokens.Int();
    if (p < populations) settings.popIndex[p] = Within(number - 1, 0, available - 1);
  }
  // The header of the first population; each population's last token is the
  // next one's header, the last population's "-pvsltest".
  std::string next = tokens.Next();
  for (int p = 0; p < populations; ++p) {
    tokens.Skip();  // "-traits"
    ReadTraits(tokens, source, settings.popIndex[p], settings.traits[p]);
    tokens.Skip();  // "-qtls"
    ReadQtl(tokens, source, settings.qtl[p], settings);
    next = tokens.Next();
    if (next == "-epis") {
      ReadPairs(tokens, settings.pairs[p], settings);
      next = tokens.Next();
    }
  }
  // The populations beyond those of the data set are passed over.
  if (populations < listed) {
    while (next != "-pvsltest" && !next.empty()) next = tokens.Next();
  }
  ReadPleiotropyTests(tokens, settings);
  tokens.Skip();  // "-gqtltest"
  settings.genomeTestCount = Within(tokens.Int(), 0, kMtMimMaxGenomeTests);
  tokens.Skip();  // "-str1"
  if (settings.genomeTestCount > 0) {
    ReadEffects(tokens, settings, false);
    tokens.Skip();  // "-str2"
    ReadEffects(tokens, settings, true);
  }
  settings.popCount = populations;
}
