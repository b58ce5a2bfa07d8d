// The ".mcd" writers: one layout routine for the text and the members of
// CSourceData that choose what it writes.

#include "dataset/mcd_writer.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "dataset/half_sib_grid_edits.h"
#include "dataset/selection_marks.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/missing_value.h"
#include "foundation/path_parts.h"
#include "foundation/text_case.h"
#include "foundation/text_scan.h"
#include "foundation/user_error.h"
#include "foundation/whole_file.h"

namespace {

// The rows of cells of one marker, individual or trait: a line feed follows
// the cell of index k (the individual's or marker's index in the data set)
// whenever k + offset is a multiple of the period.
class CellRows {
 public:
  CellRows(std::string& out, int offset, int period)
      : m_out(out), m_offset(offset), m_period(period) {}

  void Add(int index, const std::string& cell) {
    m_out += cell;
    m_out += ' ';
    m_endedLine = (index + m_offset) % m_period == 0;
    if (m_endedLine) m_out += '\n';
  }

  // Ends the rows with exactly one line feed.
  void EndOnce() {
    if (!m_endedLine) m_out += '\n';
  }

  // Ends the rows with a line feed of their own (after a full line, an empty
  // line follows).
  void EndAlways() { m_out += '\n'; }

 private:
  std::string& m_out;
  int m_offset;
  int m_period;
  bool m_endedLine = false;
};

// First line of a genotype row: the label and 24 cells, then 35 per line.
constexpr int kGenotypeOffset = 12;
constexpr int kGenotypesPerLine = 35;
// Traits: the name and 8 values, then 10 per line.
constexpr int kTraitOffset = 3;
constexpr int kTraitValuesPerLine = 10;
// Other traits: the name and 20 values, then 30 per line.
constexpr int kOtherTraitOffset = 10;
constexpr int kOtherTraitValuesPerLine = 30;

constexpr const char* kTableClasses[kTranslationTableRows] = {"AA\t2\t", "Aa\t1\t", "aa\t0\t",
                                                              "A-\t12\t", "a-\t10\t", "--\t-1\t"};
constexpr const char* kHalfSibClasses[4] = {"o-\t", "oo\t", "Ao\t", "ao\t"};

// A map type word that the reader reads as intervals: one that begins with
// "inter" in any case ("ind" or "i" gives positions).
bool IsIntervalMapType(const std::string& mapType) {
  return LowerCased(mapType).starts_with("inter");
}

class McdTextWriter {
 public:
  McdTextWriter(const CSourceData& data, const McdLayout& layout)
      : m_d(data),
        m_layout(layout),
        m_namedIndividuals(layout.readData && (data.m_halfSib || !data.HasDefaultIndividualNames())) {}

  std::string Text() {
    if (m_layout.map) WriteMap();
    if (m_layout.cross) WriteCross();
    return std::move(m_out);
  }

 private:
  bool Kept(int i) const {
    return m_layout.kept.empty() || (i < static_cast<int>(m_layout.kept.size()) && m_layout.kept[i]);
  }

  bool Reversed(int c) const {
    return c < static_cast<int>(m_layout.reversed.size()) && m_layout.reversed[c];
  }

  // The stored index of the j-th marker written on chromosome c.
  int StoredMarker(int c, int j) const { return Reversed(c) ? m_d.m_markerCounts[c] - 1 - j : j; }

  // A marker's position as it is saved: SNP positions as read.
  double SavedPosition(int c, int k) const {
    const CMarkerInfo& marker = m_d.m_markers[c][k];
    return m_layout.readData && m_d.m_snpFlag ? marker.m_unscaledPosition : marker.m_position;
  }

  // The map value of the j-th marker written on chromosome c.
  double MapValue(int c, int j) const {
    const int n = m_d.m_markerCounts[c];
    if (m_layout.mapStyle == McdMapStyle::kIntervals) {
      return j + 1 < n ? SavedPosition(c, j + 1) - SavedPosition(c, j) : 0.0;
    }
    if (!Reversed(c)) return SavedPosition(c, j);
    const int stored = StoredMarker(c, j);
    // An interval map holds each marker's distance to the next one: reversed,
    // a marker's distance is that of the marker stored before it.
    if (IsIntervalMapType(m_d.m_mapType)) return stored > 0 ? SavedPosition(c, stored - 1) : 0.0;
    return SavedPosition(c, n - 1) - SavedPosition(c, stored);
  }

  void WriteMap() {
    const CSourceData& d = m_d;
    const bool intervals = m_layout.mapStyle == McdMapStyle::kIntervals;
    m_out += FormatText("#FileID %s\n#bychromosome\n", d.m_fileId.c_str());
    m_out += FormatText("-type %s\n", intervals ? "interval" : d.m_mapType.c_str());
    m_out += FormatText("-function %s\n", d.m_mapFunction.c_str());
    if (!d.m_mapParameter.empty()) m_out += FormatText("-parameter %s\n", d.m_mapParameter.c_str());
    m_out += FormatText("-Units %s\n", d.m_mapUnits.c_str());
    m_out += FormatText("-chromosomes %d\n", d.m_chromosomeCount);
    if (m_layout.readData && d.m_xChromosome >= 0) {
      m_out += FormatText("-xchrom %d", d.m_xChromosome + 1);
      if (!d.m_xChromosomeWord.empty()) m_out += " " + d.m_xChromosomeWord;
      m_out += '\n';
    }
    m_out += FormatText("-maximum %d\n", d.m_maxMarkers);
    m_out += "-named yes\n-start\n";
    // "%10.5f" or "%9.4f"
    const int width = m_layout.mapStyle == McdMapStyle::kPositions ? 10 : 9;
    const int decimals = width - 5;
    for (int c = 0; c < d.m_chromosomeCount; ++c) {
      m_out += FormatText(Reversed(c) ? "-Chromosome %s_r\n" : "-Chromosome %s\n",
                          d.m_chromosomeNames[c].c_str());
      for (int j = 0; j < d.m_markerCounts[c]; ++j) {
        const CMarkerInfo& marker = d.m_markers[c][StoredMarker(c, j)];
        const std::string value =
            FormatFixedNumber(MapValue(c, j), width, decimals, m_layout.digits);
        m_out += FormatText("%-20s    %s\n", marker.m_name.c_str(), value.c_str());
      }
    }
    m_out += "-stop\n";
  }

  int KeptCount() const {
    int count = 0;
    for (int i = 0; i < m_d.m_sampleSize; ++i) count += Kept(i) ? 1 : 0;
    return count;
  }

  void WriteCross() {
    const CSourceData& d = m_d;
    m_out += "#bycross\n";
    m_out += FormatText("-SampleSize %d\n", KeptCount());
    m_out += FormatText("-Cross %s\n", d.m_crossType.c_str());
    m_out += FormatText("-traits %d\n", static_cast<int>(m_layout.traits.size()));
    m_out += FormatText("-otraits %d\n", d.m_otherTraitCount);
    m_out += "-missingtrait  .\n";
    m_out += FormatText("-case %s\n", d.m_caseSensitive == 1 ? "yes" : "no");
    WriteTranslationTable();
    if (m_namedIndividuals) {
      WriteIndividualMajorGenotypes();
    } else {
      WriteMarkerMajorGenotypes();
    }
    WriteTraits();
    WriteOtherTraits();
    WriteTail();
  }

  void WriteTranslationTable() {
    const CSourceData& d = m_d;
    m_out += "-TranslationTable\n";
    for (int row = 0; row < kTranslationTableRows; ++row) {
      m_out += kTableClasses[row] + d.m_genotypeSymbols[row] + "\n";
    }
    if (!m_layout.readData || !d.m_halfSib) return;
    for (int row = 0; row < 4; ++row) {
      m_out += kHalfSibClasses[row] + d.m_genotypeSymbols[kTranslationTableRows + row] + "\n";
    }
    m_out += "-start sire gametes\n";
    for (int gamete = 1; gamete <= 2; ++gamete) {
      m_out += FormatText("sire%d", gamete);
      for (int c = 0; c < d.m_chromosomeCount; ++c) {
        for (int j = 0; j < d.m_markerCounts[c]; ++j) {
          const CMarkerInfo& marker = d.m_markers[c][StoredMarker(c, j)];
          m_out += FormatText(" %d", gamete == 1 ? marker.m_sireGamete1 : marker.m_sireGamete2);
        }
      }
      m_out += '\n';
    }
    m_out += "-stop sire gametes\n";
  }

  // A genotype as written: an empty one (a file that ended early, an edit
  // without the cell) as the missing genotype, so that the tokens after it
  // keep their places.
  const std::string& Genotype(const CMarkerInfo& marker, int i) const {
    const std::string& genotype = marker.m_genotypes[i];
    if (!genotype.empty()) return genotype;
    const std::string& missing = m_d.m_genotypeSymbols[kTranslationTableRows - 1];
    return missing.empty() ? kDash : missing;
  }

  void WriteMarkerMajorGenotypes() {
    const CSourceData& d = m_d;
    m_out += "-start markers\n";
    for (int c = 0; c < d.m_chromosomeCount; ++c) {
      for (int j = 0; j < d.m_markerCounts[c]; ++j) {
        const CMarkerInfo& marker = d.m_markers[c][StoredMarker(c, j)];
        m_out += FormatText("%-20s  ", marker.m_name.c_str());
        CellRows row(m_out, kGenotypeOffset, kGenotypesPerLine);
        for (int i = 0; i < d.m_sampleSize; ++i) {
          if (Kept(i)) row.Add(i, Genotype(marker, i));
        }
        row.EndOnce();
      }
    }
    m_out += "-stop markers\n-start traits\n";
  }

  void WriteIndividualMajorGenotypes() {
    const CSourceData& d = m_d;
    m_out += "-start individuals markers\n";
    for (int i = 0; i < d.m_sampleSize; ++i) {
      if (!Kept(i)) continue;
      const std::string& name = d.m_individualNames[i];
      m_out += FormatText(
          "%-20s  ", name.empty() ? CSourceData::DefaultIndividualName(i).c_str() : name.c_str());
      CellRows row(m_out, kGenotypeOffset, kGenotypesPerLine);
      int g = 0;
      for (int c = 0; c < d.m_chromosomeCount; ++c) {
        for (int j = 0; j < d.m_markerCounts[c]; ++j) {
          row.Add(g++, Genotype(d.m_markers[c][StoredMarker(c, j)], i));
        }
      }
      row.EndOnce();
    }
    m_out += "-stop individuals markers\n-start traits\n";
  }

  void WriteTraits() {
    for (const McdTraitColumn& trait : m_layout.traits) {
      m_out += FormatText("%-15s  ", Name(*trait.name, trait.markChange).c_str());
      CellRows row(m_out, kTraitOffset, kTraitValuesPerLine);
      for (int i = 0; i < m_d.m_sampleSize; ++i) {
        if (!Kept(i)) continue;
        const double value = (*trait.values)[i];
        // A missing value is a point between blanks: " . ".
        row.Add(i, IsMissingValue(value) ? std::string(" .")
                                         : FormatFixedNumber(value, 0, 6, m_layout.digits));
      }
      row.EndAlways();
    }
    m_out += "-stop traits\n";
  }

  void WriteOtherTraits() {
    const CSourceData& d = m_d;
    if (d.m_otherTraitCount <= 0) return;
    m_out += "-start otraits\n";
    for (int o = 0; o < d.m_otherTraitCount; ++o) {
      const COtherTraitInfo& other = d.m_otherTraits[o];
      m_out += FormatText("%-15s  ", Name(other.m_name, other.m_markChange).c_str());
      CellRows row(m_out, kOtherTraitOffset, kOtherTraitValuesPerLine);
      for (int i = 0; i < d.m_sampleSize; ++i) {
        if (!Kept(i)) continue;
        // A missing value is written as the file's missing symbol, ".".
        const std::string& value = other.m_valueStrings[i];
        row.Add(i, d.IsMissingOtherTraitValue(value) ? kPoint : value);
      }
      row.EndAlways();
    }
    m_out += "-stop otraits\n";
  }

  void WriteTail() {
    const CSourceData& d = m_d;
    if (m_layout.readData && !m_layout.probabilityFile.empty()) {
      m_out += FormatText("-ProbFile %s\n", m_layout.probabilityFile.c_str());
    }
    if (d.m_populationCount > 1) {
      m_out += FormatText("-population %d ", d.m_populationCount);
      m_out += ' ';
      for (int p = 1; p < d.m_populationCount && p < static_cast<int>(d.m_populations.size()); ++p) {
        m_out += d.m_populations[p].m_fileName + " ";
      }
      m_out += '\n';
    }
    if (m_layout.readData && d.m_snpFlag) m_out += "-SNPflag 1\n";
    m_out += "-quit\n-end\n";
  }

  // A trait's or other trait's name: as the user gave it in a file the
  // user owns, as it is in memory (with its selection mark) for the engine.
  std::string Name(const std::string& name, int markChange) const {
    return m_layout.readData ? UserName(name, markChange) : name;
  }

  inline static const std::string kDash = "-";
  inline static const std::string kPoint = ".";

  const CSourceData& m_d;
  const McdLayout& m_layout;
  const bool m_namedIndividuals;  // the genotype block goes individual by individual
  std::string m_out;
};

void AddRecords(const CSourceData& data, int count, bool workingValues,
                std::vector<McdTraitColumn>& traits) {
  count = std::min(count, static_cast<int>(data.m_traits.size()));
  for (int k = 0; k < count; ++k) {
    const CTraitInfo& record = data.m_traits[k];
    traits.push_back({&record.m_name, workingValues ? &record.m_workingValues : &record.m_rawValues,
                      record.m_markChange});
  }
}

// Other-trait number and value of a selection "(n)...(value)"; n is 0 when
// the text has no such parts.
void ParseOtherTraitSelection(const std::string& selection, int& number, std::string& value) {
  number = 0;
  value.clear();
  const size_t open = selection.find('(');
  const size_t close = selection.find(')');
  if (open == std::string::npos || close == std::string::npos) return;
  number = std::atoi(selection.c_str() + open + 1);
  const size_t lastOpen = selection.rfind('(');
  const size_t lastClose = selection.rfind(')');
  if (lastClose > lastOpen) value = selection.substr(lastOpen + 1, lastClose - lastOpen - 1);
}

// The chromosomes of a list of numbers from 1 (blanks or commas between),
// up to the first word that is no whole number from 1 to the chromosome
// count.
std::vector<char> ParseChromosomeList(std::string list, int chromosomes) {
  std::replace(list.begin(), list.end(), ',', ' ');
  std::vector<char> marked(static_cast<size_t>(std::max(chromosomes, 0)), 0);
  int position = -1;
  for (;;) {
    const int number = WholeNumber(GetNextToken(position, list)).value_or(0);
    if (number < 1 || number > chromosomes) break;
    marked[number - 1] = 1;
  }
  return marked;
}

// The name of the probability file of a grid saved with the data set at
// `path` under a name of its own: the data set's own name with ".prob"
// ("copy.prob" beside "copy.mcd").
std::string OwnGridFileName(const std::string& path) {
  const std::string stem = GetPathPart(path, 2);
  return (stem.empty() ? GetPathPart(path, 1) : stem) + ".prob";
}

bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  if (fs::path(a).lexically_normal() == fs::path(b).lexically_normal()) return true;
  std::error_code unknown;
  return fs::equivalent(a, b, unknown);
}

// The file the data set was read from, and the probability file it names
// there; empty for a data set that was read from no file.
std::string FileReadFrom(const CSourceData& d) {
  if (d.m_fileName.empty()) return {};
  return PathInFolder(d.m_folder, GetPathPart(d.m_fileName, 1));
}
std::string ProbabilityFileReadFrom(const CSourceData& d) {
  return d.m_probFileName.starts_with('/') ? d.m_probFileName
                                           : PathInFolder(d.m_folder, d.m_probFileName);
}

bool SavedOverItsOwnFile(const CSourceData& d, const std::string& path) {
  const std::string original = FileReadFrom(d);
  return !original.empty() && SameFile(path, original);
}

// A half-sib data set saved at `path` writes its grid to a file of its own
// name (OwnGridFileName) after an edit of its grid, and whenever it holds a
// grid's text and is saved under another name than its own file's: no two
// data sets the workbench writes share a grid file, which an edit of one of
// them would write over. Saved over its own file unedited, it keeps the
// probability file its file names.
bool WritesOwnGridFile(const CSourceData& d, const std::string& path) {
  return d.m_gridEdited || (!d.m_probFileText.empty() && !SavedOverItsOwnFile(d, path));
}

// The layout every writer of a file the user owns starts from when it writes
// the data set to `path`: what only a saved file needs, and the "-ProbFile"
// line where the writer writes it. The line names the data set's probability
// file, or the file of the saved data set's own name that its grid goes to
// (WritesOwnGridFile).
McdLayout OwnedLayout(const CSourceData& d, OwnedMcdWriter writer, const std::string& path) {
  McdLayout layout;
  layout.readData = true;
  const bool writesLine =
      writer == OwnedMcdWriter::kWhole || writer == OwnedMcdWriter::kSelectedTraits;
  if (writesLine && d.m_halfSib && !d.m_probFileName.empty())
    layout.probabilityFile = WritesOwnGridFile(d, path) ? OwnGridFileName(path) : d.m_probFileName;
  return layout;
}

// The files beside the data set's own that a file of the layout names, each
// with its text when the data set holds it: the population files and, where
// the layout writes "-ProbFile", the probability file (its text as read).
std::vector<std::pair<std::string, const std::string*>> NamedFiles(const CSourceData& d,
                                                                   const McdLayout& layout) {
  std::vector<std::pair<std::string, const std::string*>> files;
  for (int p = 1; p < d.m_populationCount && p < static_cast<int>(d.m_populations.size()); ++p)
    files.emplace_back(d.m_populations[p].m_fileName, nullptr);
  if (layout.readData && !layout.probabilityFile.empty())
    files.emplace_back(layout.probabilityFile, &d.m_probFileText);
  return files;
}

struct FileBeside {
  std::string path;
  std::string text;
  // The probability file of the data set saved over its own file: it is
  // replaced as that file is, and nobody is asked again.
  bool replacedWithItsFile = false;
};

// The data set's own grid goes to `target`, beside the data set saved at
// `path`. The data set's file still names its probability file, which holds
// the grid it was read with: the grid never goes there, unless the data set
// is saved over its own file, which then names it no more (true). Such a
// name is refused with a UserError.
bool OwnGridReplacesItsOriginal(const CSourceData& d, const std::string& target,
                                const std::string& path) {
  if (!SameFile(target, ProbabilityFileReadFrom(d))) return false;
  if (SavedOverItsOwnFile(d, path)) return true;
  throw UserError(FormatText(
      "The data set cannot be saved as <%s>: its %sprobability grid would be written to "
      "<%s>, the probability file of the data set it was read from. Choose another name. ",
      path.c_str(), d.m_gridEdited ? "edited " : "", target.c_str()));
}

// A file the user owns names files without a folder, and they are read
// beside it, so each such file is written there too when the file goes to
// another folder than the data set's: a population file copied from the
// data set's folder, the probability file from the text the data set holds.
// A grid of the data set's own (WritesOwnGridFile: as it is now after an
// edit) goes beside the file, whatever folder it goes to, under the name the
// file gives it (OwnedLayout); the probability file that the data set was
// read with is left as it is. The population files are read here, before anything is
// written: one that cannot be read throws FileError. A file at `path` that
// bears the name of one of those files would be written over by it, or (in
// the data set's folder) write over it: that name is refused with a
// UserError.
std::vector<FileBeside> FilesBeside(const CSourceData& d, const McdLayout& layout,
                                    const std::string& path) {
  const std::string folder = GetPathPart(path, 0);
  std::vector<FileBeside> files;
  for (const auto& [name, held] : NamedFiles(d, layout)) {
    const bool ownGrid = held != nullptr && WritesOwnGridFile(d, path);
    const bool absolute = name.starts_with('/');
    if (name.empty() || absolute) continue;
    const std::string source = PathInFolder(d.m_folder, name);
    const std::string target = PathInFolder(folder, name);
    if (SameFile(target, path)) {
      throw UserError(FormatText(
          "The data set cannot be saved as <%s>: it names a %s file of that name, which is kept "
          "beside it. Choose another name. ",
          path.c_str(), held != nullptr ? "probability" : "population"));
    }
    if (ownGrid) {
      files.push_back({target, d.m_gridEdited ? HalfSibGridText(d) : *held,
                       OwnGridReplacesItsOriginal(d, target, path)});
      continue;
    }
    if (SameFile(source, target)) continue;
    // A probability file that could not be read when the data set was
    // opened has no text to copy; the reader said so then.
    if (held != nullptr && held->empty()) continue;
    files.push_back({target, held != nullptr ? *held : ReadWholeFile(source)});
  }
  return files;
}

// The file is there already and reads as the text.
bool HoldsText(const std::string& path, const std::string& text) {
  std::error_code unknown;
  if (!std::filesystem::is_regular_file(path, unknown)) return false;
  try {
    return ReadWholeFile(path) == text;
  } catch (const FileError&) {
    return false;
  }
}

// Writes a file the user owns and the files it names beside it (FilesBeside);
// one of those that is there already with the same text is left as it is.
void WriteOwnedMcd(const CSourceData& d, const McdLayout& layout, const std::string& path) {
  const std::vector<FileBeside> files = FilesBeside(d, layout, path);
  WriteTextFile(McdText(d, layout), path);
  for (const FileBeside& file : files) {
    if (!HoldsText(file.path, file.text)) WriteTextFile(file.text, file.path);
  }
}

}  // namespace

std::string McdText(const CSourceData& data, const McdLayout& layout) {
  return McdTextWriter(data, layout).Text();
}

std::vector<McdTraitColumn> WindowTraits(const CSourceData& data, bool workingValues) {
  std::vector<McdTraitColumn> traits;
  AddRecords(data, std::clamp(data.m_traitCount - data.m_firstTraitInMemory, 0, kTraitWindowSize),
             workingValues, traits);
  return traits;
}

std::vector<McdTraitColumn> EveryTrait(const CSourceData& data, bool workingValues) {
  if (!data.m_largeTraitSet) {
    std::vector<McdTraitColumn> traits;
    AddRecords(data, data.m_traitCount, workingValues, traits);
    return traits;
  }
  if (workingValues) return WindowTraits(data, true);
  std::vector<McdTraitColumn> traits;
  const int count = std::min({data.m_traitCount, static_cast<int>(data.m_allTraitNames.size()),
                              static_cast<int>(data.m_allTraitValues.size())});
  for (int t = 0; t < count; ++t) traits.push_back({&data.m_allTraitNames[t], &data.m_allTraitValues[t]});
  return traits;
}

void CSourceData::WriteMcd(const std::string& path, McdPart part, TraitValues values,
                           KeptDigits digits) const {
  const bool working = values == TraitValues::kWorking;
  McdLayout layout =
      part == McdPart::kWhole ? OwnedLayout(*this, OwnedMcdWriter::kWhole, path) : McdLayout{};
  layout.digits = digits;
  layout.map = part == McdPart::kWhole || part == McdPart::kMap;
  layout.cross = part == McdPart::kWhole || part == McdPart::kCross;
  if (part == McdPart::kWhole) {
    layout.traits = EveryTrait(*this, working);
  } else if (part == McdPart::kCross) {
    layout.traits = WindowTraits(*this, working);
  }
  if (layout.readData) {
    WriteOwnedMcd(*this, layout, path);
  } else {
    WriteTextFile(McdText(*this, layout), path);
  }
}

void CSourceData::WriteEngineMcd(const std::string& path, McdPart part, TraitValues values) const {
  McdLayout layout;
  layout.map = part == McdPart::kWhole || part == McdPart::kMap;
  layout.cross = part == McdPart::kWhole || part == McdPart::kCross;
  layout.mapStyle = McdMapStyle::kIntervals;
  layout.digits = KeptDigits::kAll;
  if (layout.cross) layout.traits = EveryTrait(*this, values == TraitValues::kWorking);
  WriteTextFile(McdText(*this, layout), path);
}

void CSourceData::WriteMcdWithoutOtherTraitValue(const std::string& path,
                                                 const std::string& selection) const {
  int number = 0;
  std::string value;
  ParseOtherTraitSelection(selection, number, value);
  McdLayout layout = OwnedLayout(*this, OwnedMcdWriter::kWithoutOtherTraitValue, path);
  layout.mapStyle = McdMapStyle::kShortPositions;
  layout.traits = EveryTrait(*this, false);
  // A number that names no other trait leaves every individual in.
  if (number >= 1 && number <= m_otherTraitCount) {
    const COtherTraitInfo& other = m_otherTraits[number - 1];
    layout.kept.assign(static_cast<size_t>(m_sampleSize), 1);
    for (int i = 0; i < m_sampleSize; ++i) layout.kept[i] = other.m_valueStrings[i] == value ? 0 : 1;
  }
  WriteOwnedMcd(*this, layout, path);
}

void CSourceData::WriteMcdReversed(const std::string& path, const std::string& chromosomeList) const {
  McdLayout layout = OwnedLayout(*this, OwnedMcdWriter::kReversed, path);
  layout.reversed = ParseChromosomeList(chromosomeList, m_chromosomeCount);
  layout.traits = EveryTrait(*this, false);
  WriteOwnedMcd(*this, layout, path);
}

void CSourceData::WriteMcdSelectedTraits(const std::string& path, std::vector<int>& flags) const {
  const std::vector<McdTraitColumn> traits = EveryTrait(*this, false);
  const int count = static_cast<int>(traits.size());
  const auto flagged = [&](int t) { return t < static_cast<int>(flags.size()) && flags[t] != 0; };
  bool any = false;
  for (int t = 0; t < count; ++t) any = any || flagged(t);
  if (!any && count > 0) {
    if (flags.empty()) flags.resize(1);
    flags[0] = 1;
  }
  McdLayout layout = OwnedLayout(*this, OwnedMcdWriter::kSelectedTraits, path);
  for (int t = 0; t < count; ++t) {
    if (flagged(t)) layout.traits.push_back(traits[t]);
  }
  WriteOwnedMcd(*this, layout, path);
}

std::vector<std::string> CSourceData::FilesReplacedBeside(const std::string& path,
                                                          OwnedMcdWriter writer) const {
  std::vector<std::string> replaced;
  for (const FileBeside& file : FilesBeside(*this, OwnedLayout(*this, writer, path), path)) {
    std::error_code unknown;
    if (!file.replacedWithItsFile && std::filesystem::exists(file.path, unknown) &&
        !HoldsText(file.path, file.text))
      replaced.push_back(file.path);
  }
  return replaced;
}
