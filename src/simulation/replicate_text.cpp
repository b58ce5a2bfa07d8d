#include "simulation/replicate_text.h"

#include <cstddef>

#include "foundation/format_text.h"

namespace {

constexpr int kGenotypesPerLine = 35;
constexpr int kTraitValuesPerLine = 15;
constexpr const char* kGenotypeNames[] = {"AA", "Aa", "aa", "A-", "a-", "--"};
constexpr const char* kStandardCodes[] = {"2", "1", "0", "12", "10", "-1"};

void AppendMap(const CSourceData& data, std::string& text) {
  text += "#FileID " + data.m_fileId + "\n#bychromosome\n";
  text += "-type " + data.m_mapType + "\n-function " + data.m_mapFunction + "\n-Units " +
          data.m_mapUnits + "\n";
  text += FormatText("-chromosomes %d\n-maximum %d \n-named yes\n-start\n", data.m_chromosomeCount,
                     data.GetMaxMarkerCount());
  for (int c = 0; c < data.m_chromosomeCount; ++c) {
    const auto chromosome = static_cast<std::size_t>(c);
    text += "-Chromosome " + data.m_chromosomeNames[chromosome] + "\n";
    for (int m = 0; m < data.m_markerCounts[chromosome]; ++m) {
      const CMarkerInfo& marker = data.m_markers[chromosome][static_cast<std::size_t>(m)];
      text += FormatText("  %-12s  %8.4f\n", marker.m_name.c_str(), marker.m_position);
    }
  }
  text += "-stop\n\n" + std::string(51, '-') + "\n#bycross\n";
}

void AppendCrossHeader(const CSourceData& data, std::string& text) {
  text += FormatText("-SampleSize %d\n", data.m_sampleSize);
  text += "-Cross " + data.m_crossType + "\n";
  text += FormatText("-traits %d\n", data.m_traitCount);
  text += "-missingtrait " + data.m_missingSymbol + "\n-case yes\n-TranslationTable\n";
  for (int g = 0; g < kTranslationTableRows; ++g) {
    text += FormatText("  %-2s    %-2s    %-2s\n", kGenotypeNames[g], kStandardCodes[g],
                       data.m_genotypeSymbols[static_cast<std::size_t>(g)].c_str());
  }
}

void AppendGenotypes(const CSourceData& data, std::string& text) {
  text += "-start markers\n";
  for (int c = 0; c < data.m_chromosomeCount; ++c) {
    const auto chromosome = static_cast<std::size_t>(c);
    for (int m = 0; m < data.m_markerCounts[chromosome]; ++m) {
      const CMarkerInfo& marker = data.m_markers[chromosome][static_cast<std::size_t>(m)];
      text += marker.m_name;
      for (int i = 0; i < data.m_sampleSize; ++i) {
        (text += ' ') += marker.m_genotypes[static_cast<std::size_t>(i)];
        if ((i + 1) % kGenotypesPerLine == 0) text += '\n';
      }
      text += '\n';
    }
  }
  text += "-stop markers\n";
}

void AppendTraits(const CSourceData& data, std::string& text) {
  text += "-start traits\n";
  for (int t = 0; t < data.m_traitCount; ++t) {
    const CTraitInfo& trait = data.m_traits[static_cast<std::size_t>(t)];
    text += trait.m_name + "  ";
    for (int i = 0; i < data.m_sampleSize; ++i) {
      text += FormatText("%.4f ", trait.m_rawValues[static_cast<std::size_t>(i)]);
      if ((i + 1) % kTraitValuesPerLine == 0) text += '\n';
    }
    text += '\n';
  }
  text += "\n-stop traits\n";
}

}  // namespace

void FillSimulatedDataSet(const CSimulationParams& params, CSourceData& data) {
  for (int g = 0; g < kTranslationTableRows; ++g) {
    data.m_genotypeSymbols[static_cast<std::size_t>(g)] =
        params.m_genocode[static_cast<std::size_t>(g)];
  }
  data.m_crossType = params.CrossName();
  data.m_missingSymbol = ".";
  data.m_errorText.clear();
  data.m_mapFunction = FormatText("%d", params.m_mapfunc + 1);
  data.m_mapUnits = "cM";
  data.m_mapType = "position";
  data.EnsureIndividualCapacity(params.m_samplesize);
  data.EnsureChromosomeCapacity(params.m_chromnum);
  data.m_sampleSize = params.m_samplesize;
  data.m_chromosomeCount = params.m_chromnum;
  for (int i = 0; i < params.m_samplesize; ++i) data.m_individualNames[static_cast<std::size_t>(i)].clear();
  data.m_totalMarkers = 0;
  for (int c = 0; c < params.m_chromnum; ++c) {
    const auto chromosome = static_cast<std::size_t>(c);
    const int markers = params.m_markernum[chromosome];
    data.m_chromosomeNames[chromosome] = FormatText("C%d", c + 1);
    data.m_markerCounts[chromosome] = markers;
    data.m_markerLineCounts[chromosome] = markers;
    data.m_totalMarkers += markers;
    data.EnsureMarkerCapacity(c, markers);
    for (int m = 0; m < markers; ++m) data.PrepareMarker(data.m_markers[chromosome][static_cast<std::size_t>(m)]);
  }
  data.m_maxMarkers = data.GetMaxMarkerCount();
  data.m_otherTraitCount = 0;
  data.m_traitCount = params.m_traitnum;
  data.m_populationCount = 1;
  data.m_populations.assign(1, CPopulationInfo());
  data.m_populations[0].m_sampleSize = params.m_samplesize;
  data.m_populations[0].m_traitCount = params.m_traitnum;
}

std::string FormatSimulatedDataSet(const CSourceData& data) {
  // Room for the genotype block (a code and a blank per genotype), the trait
  // values and the rest, so that the text grows once.
  const auto genotypes = static_cast<std::size_t>(data.m_sampleSize) *
                         static_cast<std::size_t>(data.GetTotalMarkerCount());
  std::string text;
  text.reserve(genotypes * (data.m_genotypeSymbols[0].size() + 1) +
               static_cast<std::size_t>(data.m_sampleSize) * data.m_traitCount * 12 +
               static_cast<std::size_t>(data.GetTotalMarkerCount()) * 64 + 1024);
  AppendMap(data, text);
  AppendCrossHeader(data, text);
  AppendGenotypes(data, text);
  AppendTraits(data, text);
  text += "-quit\n-end\n";
  return text;
}
