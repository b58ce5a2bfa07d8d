// The end of a ".mcd" file: the half-sib probability file, further
// population files, the population tables and the SNP flag.

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "dataset/data_set_symbols.h"
#include "dataset/half_sib_grid_reader.h"
#include "dataset/mcd_reader.h"
#include "dataset/mcd_writer.h"
#include "dataset/source_text_reader.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/path_parts.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"

namespace {

// True when the file holds a NUL byte: it is no text file. A file that
// cannot be read again is taken for what its text said.
bool HoldsNulByte(const std::string& path) {
  try {
    return ReadWholeFile(path).find('\0') != std::string::npos;
  } catch (const FileError&) {
  } catch (const std::bad_alloc&) {
  }
  return false;
}

// Searches for "-SNPflag" start here when no "-population" line says where.
constexpr int kSnpFlagSearchStart = 100;

// A further population of `data` as the population tables hold it, from
// its file read on its own (population `p`, from 0): its name (the
// "#FileID"), sample size, traits and genotypes (in the data set's
// symbols), without other traits. Traits that stand individual by
// individual are named "Trait-<p + 1>-<t + 1>".
CPopulationInfo PopulationOf(int p, const SourceText& read, const CSourceData& data) {
  const CSourceData& d = *read.data;
  CPopulationInfo population;
  population.m_name = d.m_fileId;
  population.m_sampleSize = d.m_sampleSize;
  population.m_traitCount = d.m_traitCount;
  population.m_otherTraitCount = 0;
  population.m_traitSelected.assign(static_cast<size_t>(d.m_traitCount), 1);
  const std::vector<McdTraitColumn> traits = EveryTrait(d, false);
  population.m_traitValues.assign(static_cast<size_t>(d.m_sampleSize),
                                  std::vector<double>(traits.size()));
  for (size_t t = 0; t < traits.size(); ++t) {
    population.m_traitNames.push_back(
        read.traitsByIndividual ? FormatText("Trait-%d-%d", p + 1, static_cast<int>(t) + 1)
                                : *traits[t].name);
    for (int i = 0; i < d.m_sampleSize; ++i)
      population.m_traitValues[i][t] = (*traits[t].values)[i];
  }
  // A genotype outside the file's own table is a missing genotype; the
  // file's reader has warned of the first.
  population.m_genotypes = GenotypesInDataSetSymbols(d, data).columns;
  return population;
}

}  // namespace

bool McdReader::ReadTail() {
  CSourceData& d = m_data;
  d.m_populationCount = 1;
  std::vector<std::string> fileNames;
  int snpFrom = kSnpFlagSearchStart;
  if (d.m_halfSib) {
    ReadProbabilityFile();
  } else {
    int afterPopulationLine = -1;
    if (!ReadPopulationLine(fileNames, afterPopulationLine)) return false;
    if (afterPopulationLine >= 0) snpFrom = afterPopulationLine;
  }
  BuildPopulationTables(fileNames);
  ReadSnpFlag(snpFrom);
  if (d.m_halfSib) d.ImputeHalfSibTraits();
  return true;
}

void McdReader::FinishLargeTraitSet() {
  CSourceData& d = m_data;
  d.m_populationCount = 1;
  d.m_populations.assign(1, CPopulationInfo());
  CPopulationInfo& own = d.m_populations[0];
  own.m_fileName = d.m_fileName;
  own.m_name = d.m_fileId;
  own.m_traitCount = d.m_traitCount;
  own.m_otherTraitCount = d.m_otherTraitCount;
  own.m_sampleSize = d.m_sampleSize;
  // The population files and the probability grid are not read; the SNP
  // flag is read from where it is read in any data set.
  int snpFrom = kSnpFlagSearchStart;
  const int found = Find(d.m_halfSib ? "-ProbFile" : "-population", m_cursor.Position());
  if (found >= 0) {
    KeywordLine(found);
    if (d.m_halfSib) {
      d.m_probGridAbsence = ProbGridAbsence::kLargeTraitSet;
      Warn(FormatText("The probability file that its -ProbFile line names is not read: a data set "
                      "of more than %d traits is read without its probability grid",
                      kTraitWindowSize) +
           InLine() + "\r\n");
    } else {
      WarnPopulationFilesNotRead(FormatText(
          "a data set of more than %d traits brings one population, its own", kTraitWindowSize));
      snpFrom = m_cursor.Position();
    }
  }
  ReadSnpFlag(snpFrom);
}

bool McdReader::ReadPopulationLine(std::vector<std::string>& fileNames, int& after) {
  after = -1;
  const int found = Find("-population", m_cursor.Position());
  if (found < 0) return true;
  const std::vector<std::string> tokens = KeywordLine(found);
  int declared = 0;
  if (!ReadWholeValue(tokens.size() > 1 ? tokens[1] : std::string(), "Population number",
                      declared)) {
    return false;
  }
  // This file is the first of the populations the count declares (a count
  // below 2: the only one); the files named are the others.
  const auto firstName =
      tokens.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(tokens.size(), 2));
  const std::vector<std::string> named(firstName, tokens.end());
  const std::size_t counted = declared < 2 ? 0 : static_cast<std::size_t>(declared) - 1;
  fileNames.assign(named.begin(),
                   named.begin() + static_cast<std::ptrdiff_t>(std::min(named.size(), counted)));
  if (m_reach == McdReach::kTextOnly) {
    if (!fileNames.empty()) {
      WarnPopulationFilesNotRead("a text read beside a data set brings one population, its own");
    }
    fileNames.clear();
  } else if (named.size() > counted) {
    std::string notRead;
    for (std::size_t k = counted; k < named.size(); ++k) {
      notRead += (notRead.empty() ? "<" : ", <") + named[k] + ">";
    }
    Warn(FormatText("The -population line names more files than its count of %d population(s); "
                    "not read: %s",
                    declared, notRead.c_str()) +
         InLine() + "\r\n");
  } else if (named.size() < counted) {
    Warn(FormatText("The -population line names fewer files than its count of %d population(s); "
                    "%d population(s) are used",
                    declared, 1 + static_cast<int>(named.size())) +
         InLine() + "\r\n");
  }
  m_data.m_populationCount = 1 + static_cast<int>(fileNames.size());
  after = m_cursor.Position();
  return true;
}

void McdReader::WarnPopulationFilesNotRead(const std::string& why) {
  Warn("The files that its -population line names are not read: " + why + InLine() + "\r\n");
}

void McdReader::BuildPopulationTables(const std::vector<std::string>& fileNames) {
  CSourceData& d = m_data;
  d.m_populations.assign(static_cast<size_t>(d.m_populationCount), CPopulationInfo());
  FillOwnPopulation(d.m_populations[0]);
  for (int p = 1; p < d.m_populationCount; ++p) {
    // A file that cannot be read or is no regular file, that its own reader
    // refuses, or whose map or cross is not the data set's, ends the list of populations, with a
    // warning: the populations before it keep their numbers.
    const std::string leftOut = ReadPopulationFile(p, fileNames[p - 1]);
    if (!leftOut.empty()) {
      Warn(FormatText("%s; %d population(s) are used. ", leftOut.c_str(), p));
      d.m_populationCount = p;
      d.m_populations.resize(static_cast<size_t>(p));
      break;
    }
  }
}

void McdReader::FillOwnPopulation(CPopulationInfo& population) const {
  const CSourceData& d = m_data;
  population.m_fileName = d.m_fileName;
  population.m_name = d.m_fileId;
  population.m_traitCount = d.m_traitCount;
  population.m_otherTraitCount = d.m_otherTraitCount;
  population.m_otherTraitNames.assign(static_cast<size_t>(std::max(d.m_otherTraitCount, 1)),
                                      std::string());
  population.m_sampleSize = d.m_sampleSize;
  population.m_traitSelected.assign(static_cast<size_t>(d.m_traitCount), 1);
  for (int t = 0; t < d.m_traitCount; ++t) population.m_traitNames.push_back(d.m_traits[t].m_name);
  population.m_traitValues.assign(static_cast<size_t>(d.m_sampleSize),
                                  std::vector<double>(static_cast<size_t>(d.m_traitCount)));
  for (int i = 0; i < d.m_sampleSize; ++i) {
    for (int t = 0; t < d.m_traitCount; ++t) {
      population.m_traitValues[i][t] = d.m_traits[t].m_rawValues[i];
    }
  }
  // The genotypes stay in the data set's own marker records, not copied.
  population.m_genotypes.clear();
}

std::string McdReader::PathBesideDataSet(const std::string& name) const {
  return name.starts_with('/') ? name : PathInFolder(m_data.m_folder, name);
}

std::string McdReader::ReadPopulationFile(int p, const std::string& name) {
  const std::string path = PathBesideDataSet(name);
  if (const std::string kind = NonRegularFileKind(path); !kind.empty()) {
    return FormatText("The population file <%s> is %s, not a regular file", name.c_str(),
                      kind.c_str());
  }
  std::string text;
  try {
    text = ReadWholeFile(path);
  } catch (const FileError&) {
    return FormatText("The population file <%s> could not be read", name.c_str());
  }
  // The file is a source-data file: it is read as it would open, so that it
  // brings a population exactly when it opens as a data set.
  const std::string file = "the population file <" + name + ">";
  const SourceText read = ReadSourceText(text, file);
  if (!read.data) {
    return FormatText("The population file <%s> does not open as a data set: %s", name.c_str(),
                      read.problem.c_str());
  }
  // Its genotypes stand for its own markers and its own cross's genotypes:
  // on another map or of another cross they would be taken for others.
  if (const std::string map = MapDifference(m_data, *read.data); !map.empty()) {
    return FormatText("The population file <%s> is not on the data set's map: %s", name.c_str(),
                      map.c_str());
  }
  if (const std::string cross = CrossDifference(m_data, *read.data); !cross.empty()) {
    return FormatText("The population file <%s> is not of the data set's cross: %s", name.c_str(),
                      cross.c_str());
  }
  if (!read.warnings.empty()) Warn("In " + file + ": " + read.warnings);
  CPopulationInfo& population = m_data.m_populations[p];
  population = PopulationOf(p, read, m_data);
  population.m_fileName = name;
  return {};
}

void McdReader::ReadProbabilityFile() {
  CSourceData& d = m_data;
  d.m_probGridAbsence = ProbGridAbsence::kNoProbFileLine;
  d.m_probGridFacts = ProbGridAbsenceFacts();
  const int found = Find("-ProbFile", m_cursor.Position());
  if (found < 0) return;
  d.m_probFileName = KeywordValue(found);
  if (m_reach == McdReach::kTextOnly) return;
  if (d.m_probFileName.empty()) {
    Warn("The -ProbFile line names no probability file" + InLine() + "\r\n");
    d.m_probGridAbsence = ProbGridAbsence::kNoFileNamed;
    return;
  }
  const std::string path = PathBesideDataSet(d.m_probFileName);
  d.m_probGridFacts.path = path;
  if (std::string kind = NonRegularFileKind(path); !kind.empty()) {
    Warn(FormatText("File <%s> is %s, not a regular file: it is not read", path.c_str(),
                    kind.c_str()) +
         "\r\n");
    d.m_probGridFacts.fileKind = std::move(kind);
    d.m_probGridAbsence = ProbGridAbsence::kNotRegularFile;
    return;
  }
  const std::string without = ": the data set is read without its probability grid\r\n";
  try {
    d.m_probFileText = ReadTextFile(path);
  } catch (const FileError& error) {
    Warn(error.what());
    d.m_probGridAbsence = ProbGridAbsence::kFileNotOpened;
    return;
  } catch (const std::bad_alloc&) {
    d.m_probGridFacts.reason = "the file could not be read into memory";
    Warn(FormatText("File <%s> is larger than the memory can hold", path.c_str()) + without);
    d.m_probGridAbsence = ProbGridAbsence::kNotEnoughMemory;
    return;
  }
  // The text ends at a file's first NUL byte, which no text file holds: a
  // binary file reads as empty, or as what stands before that byte. A file
  // of blank lines holds no word of a grid: it is empty too.
  std::vector<std::string> warnings;
  const bool empty = IsBlankLine(d.m_probFileText);
  if (!empty) warnings = ReadHalfSibGrid(d, d.m_probFileName, d.m_probFileText);
  if (d.m_gridProbabilities.empty() && HoldsNulByte(path)) {
    d.m_probFileText.clear();
    warnings = {FormatText("File <%s> is a binary file, not a text file", path.c_str()) + without};
    d.m_probGridAbsence = ProbGridAbsence::kBinaryFile;
  } else if (empty) {
    warnings = {FormatText("File <%s> is empty", path.c_str()) + without};
    d.m_probGridAbsence = ProbGridAbsence::kEmptyFile;
  }
  for (std::string& warning : warnings) Warn(std::move(warning));
}

void McdReader::ReadSnpFlag(int from) {
  CSourceData& d = m_data;
  d.m_snpFlag = 0;
  const int found = Find("-SNPflag", from);
  if (found < 0) return;
  KeywordLine(found);
  const std::string& line = m_cursor.Line();
  if (!line.empty() && line.back() == '1') {
    d.m_snpFlag = 1;
    d.ScaleSnpPositions();
  }
}
