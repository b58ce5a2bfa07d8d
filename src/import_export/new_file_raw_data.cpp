/*
 * Checks the words of a raw data file against the chosen layout and spreads them over a
 * CNewFileData. SendRawData compares the word count with ExpectedRawTokenCount, lets
 * DistributeRawTokens fill a copy, and replaces the data only when every value was accepted. The
 * count formulas, the Take functions and the layout texts describe the same arrangements, so a
 * change to one needs the same change in the others. RawFilesRead keeps the layout text under
 * which each file was read and compares it with the current one to tell whether the reading still
 * counts.
 */
#include "import_export/new_file_raw_data.h"

#include <algorithm>

#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/missing_value.h"
#include "foundation/text_scan.h"
#include "foundation/user_error.h"
#include "import_export/new_file_map_input.h"

namespace {

// Label flags of the three-file layout.
enum LabelFlag {
  // The values are indexes into m_includelabels and must follow the order documented there.
  kGenotypeIndividualLabels = 0,
  kGenotypeMarkerLabels = 1,
  kTraitIndividualLabels = 2,
  kTraitLabels = 3,
  kOtherIndividualLabels = 4,
  kOtherLabels = 5,
};

// Hands out the tokens in order.
class TokenStream {
 public:
  // Keeps a reference, so the token vector has to outlive the stream.
  explicit TokenStream(const std::vector<std::string>& tokens) : tokens_(tokens) {}
  // at() throws std::out_of_range past the end. That is not a UserError, so SendRawData would not
  // turn it into a message; its count check keeps the case from arising.
  const std::string& Next() { return tokens_.at(next_++); }
  // Moves on without a bounds check; a skip past the end shows only at the following Next.
  void Skip(int count) { next_ += static_cast<std::size_t>(count); }

 private:
  const std::vector<std::string>& tokens_;
  std::size_t next_ = 0;
};

// Throws UserError for a value that is not wholly a finite number ("abc"
// is no 0, "1-2" no 1).
double TraitValueOf(const CNewFileData& data, const std::string& token, int individual, int trait) {
  // Compared as text and before the number is read, so a missing value that is itself a number
  // works too: with m_missing "-9" the token "-9" gives kMissingValue, while "-9.0" does not match
  // and goes on to be read as a number.
  if (token == data.m_missing) return kMissingValue;
  const std::optional<double> value = FiniteNumber(token);
  if (!value) {
    throw UserError(FormatText("The value '%s' of trait %d (%s) for individual %d is not a finite "
                               "number.     ",
                               token.c_str(), trait + 1, data.m_traitlabel[trait].c_str(), individual + 1));
  }
  return *value;
}

// Throws UserError (GenotypeTokenProblem) for a token that is not one of
// the genotype symbols.
const std::string& CheckedGenotype(const CNewFileData& data, const std::string& token, int individual,
                                   int chromosome, int marker) {
  // The problem text is built by the function GenotypesProblem also uses, so a genotype refused
  // here and one refused later read the same.
  const std::string problem = GenotypeTokenProblem(data, token, individual, chromosome, marker);
  if (!problem.empty()) throw UserError(problem);
  return token;
}

// The genotype symbols of one individual, each followed by one blank.
void TakeGenotypes(CNewFileData& data, int individual, TokenStream& tokens) {
  std::string genotypes;
  for (int c = 0; c < data.m_nchrom; ++c) {
    for (int k = 0; k < data.m_nmarker[c]; ++k)
      genotypes += CheckedGenotype(data, tokens.Next(), individual, c, k) + " ";
  }
  data.SetGenotypes(individual, std::move(genotypes));
}

// Genotypes marker by marker: each marker's label (when given), then one
// symbol per individual; the individuals' texts are built in map order.
void TakeGenotypesByMarker(CNewFileData& data, TokenStream& tokens, bool marker_labels) {
  // The file runs marker by marker but the data hold one text per individual, so all texts grow
  // side by side, one symbol per marker, and are stored after the last marker.
  std::vector<std::string> genotypes(static_cast<std::size_t>(data.m_nind));
  for (int c = 0; c < data.m_nchrom; ++c) {
    for (int k = 0; k < data.m_nmarker[c]; ++k) {
      // Stored before the marker's genotypes are checked, so that a refusal names the marker by
      // the label from this file.
      if (marker_labels) data.SetMarkerLabel(c, k, tokens.Next());
      for (int i = 0; i < data.m_nind; ++i) genotypes[i] += CheckedGenotype(data, tokens.Next(), i, c, k) + " ";
    }
  }
  for (int i = 0; i < data.m_nind; ++i) data.SetGenotypes(i, std::move(genotypes[i]));
}

// Traits (other traits with `other`) of a file in individual order: one
// skipped word and each individual's label when labels are given, the
// labels of the items, then per individual its values.
void TakeItemsByIndividual(CNewFileData& data, TokenStream& tokens, bool other, bool labels) {
  const int items = other ? data.m_notrait : data.m_ntrait;
  std::vector<std::string>& names = other ? data.m_otraitlabel : data.m_traitlabel;
  if (labels) tokens.Skip(1);
  // The item names are read whether or not labels are given: in this arrangement the flag governs
  // only the heading and the individuals' names.
  for (int k = 0; k < items; ++k) names[k] = tokens.Next();
  for (int i = 0; i < data.m_nind; ++i) {
    if (labels) data.SetIndividualLabel(i, tokens.Next());
    for (int k = 0; k < items; ++k) {
      if (other) {
        data.SetOtherTraitValue(i, k, tokens.Next());
      } else {
        data.SetTraitValue(i, k, TraitValueOf(data, tokens.Next(), i, k));
      }
    }
  }
}

// The same in item order: each item's label (when given), then one value
// per individual.
void TakeItemsByItem(CNewFileData& data, TokenStream& tokens, bool other, bool labels) {
  const int items = other ? data.m_notrait : data.m_ntrait;
  std::vector<std::string>& names = other ? data.m_otraitlabel : data.m_traitlabel;
  for (int k = 0; k < items; ++k) {
    // Without labels the names from an earlier run, an earlier file or the defaults stay in place.
    if (labels) names[k] = tokens.Next();
    for (int i = 0; i < data.m_nind; ++i) {
      if (other) {
        data.SetOtherTraitValue(i, k, tokens.Next());
      } else {
        data.SetTraitValue(i, k, TraitValueOf(data, tokens.Next(), i, k));
      }
    }
  }
}

void TakeOneFile(CNewFileData& data, TokenStream& tokens) {
  const bool individual_labels = data.m_format2 == 0;
  // Passes over the headings of the leading columns, one for the individuals' names when present
  // and one for the genotypes, which leaves the stream at the first trait name.
  tokens.Skip(individual_labels ? 2 : 1);
  for (int t = 0; t < data.m_ntrait; ++t) data.m_traitlabel[t] = tokens.Next();
  for (int o = 0; o < data.m_notrait; ++o) data.m_otraitlabel[o] = tokens.Next();
  for (int i = 0; i < data.m_nind; ++i) {
    if (individual_labels) data.SetIndividualLabel(i, tokens.Next());
    TakeGenotypes(data, i, tokens);
    for (int t = 0; t < data.m_ntrait; ++t) data.SetTraitValue(i, t, TraitValueOf(data, tokens.Next(), i, t));
    // Other-trait values are kept as text and take no check, unlike the genotypes and trait values
    // before them.
    for (int o = 0; o < data.m_notrait; ++o) data.SetOtherTraitValue(i, o, tokens.Next());
  }
}

bool Flag(const CNewFileData& data, LabelFlag flag) { return data.m_includelabels[flag] != 0; }

}  // namespace

// Each formula has to equal the number of words the matching Take function consumes, skipped
// headings included, since the count is the only guard on the reading.
int ExpectedRawTokenCount(const CNewFileData& data, RawDataFile file) {
  const long long n = data.m_nind, w = data.TotalMarkers(), t = data.m_ntrait, o = data.m_notrait;
  long long count = 0;
  switch (file) {
    case RawDataFile::kOneFile:
      // With 50 individuals, 30 markers, 3 traits and 2 other traits: 1500 genotypes, 51 * 5 = 255
      // names and values, and 52 for the individuals' names and two headings, 1807 in all. Without
      // individual labels the last part is 1, giving 1756.
      count = n * w + (n + 1) * (t + o) + (data.m_format2 == 0 ? n + 2 : 1);
      break;
    case RawDataFile::kGenotypes:
      if (data.m_genobymarker == 0)
        count = Flag(data, kGenotypeIndividualLabels) ? n * w + n + 2 : n * w + 1;
      else
        count = n * w + (Flag(data, kGenotypeMarkerLabels) ? w : 0);
      break;
    case RawDataFile::kTraits:
      if (data.m_traitbytrait == 0)
        count = (n + 1) * t + (Flag(data, kTraitIndividualLabels) ? n + 1 : 0);
      else
        count = n * t + (Flag(data, kTraitLabels) ? t : 0);
      break;
    case RawDataFile::kOtherTraits:
      if (data.m_otraitbyotrait == 0)
        count = (n + 1) * o + (Flag(data, kOtherIndividualLabels) ? n + 1 : 0);
      else
        count = n * o + (Flag(data, kOtherLabels) ? o : 0);
      break;
  }
  // At the capacities of CNewFileData the largest count is about 302 million, which a 32-bit int
  // holds.
  return static_cast<int>(count);
}

std::string RawFileCountMessage(int found, int expected) {
  if (found > expected)
    return FormatText("Number of data in file is too many (%d), it should be %d.     ", found, expected);
  if (found < expected)
    return FormatText("Number of data in file is not enough (%d), it should be %d.     ", found,
                      expected);
  return "";
}

// Expects exactly the number of tokens ExpectedRawTokenCount gives. Entries are written as the
// tokens are read, so a UserError leaves the data partly filled; SendRawData therefore passes a
// copy.
void DistributeRawTokens(CNewFileData& data, RawDataFile file, const std::vector<std::string>& tokens) {
  TokenStream stream(tokens);
  switch (file) {
    case RawDataFile::kOneFile:
      TakeOneFile(data, stream);
      return;
    case RawDataFile::kGenotypes:
      if (data.m_genobymarker != 0) {
        TakeGenotypesByMarker(data, stream, Flag(data, kGenotypeMarkerLabels));
        return;
      }
      {
        // The block ends the scope of labels before the next case, as C++ does not allow a jump to
        // a case label past an initialised variable.
        const bool labels = Flag(data, kGenotypeIndividualLabels);
        stream.Skip(labels ? 2 : 1);
        for (int i = 0; i < data.m_nind; ++i) {
          if (labels) data.SetIndividualLabel(i, stream.Next());
          TakeGenotypes(data, i, stream);
        }
      }
      return;
    case RawDataFile::kTraits:
      if (data.m_traitbytrait == 0)
        TakeItemsByIndividual(data, stream, false, Flag(data, kTraitIndividualLabels));
      else
        TakeItemsByItem(data, stream, false, Flag(data, kTraitLabels));
      return;
    case RawDataFile::kOtherTraits:
      if (data.m_otraitbyotrait == 0)
        TakeItemsByIndividual(data, stream, true, Flag(data, kOtherIndividualLabels));
      else
        TakeItemsByItem(data, stream, true, Flag(data, kOtherLabels));
      return;
  }
}

std::string GenotypeTokenProblem(const CNewFileData& data, const std::string& token, int individual,
                                 int chromosome, int marker) {
  // The whole token must equal a symbol, upper and lower case counting as different.
  if (std::find(data.m_symbol.begin(), data.m_symbol.end(), token) != data.m_symbol.end()) return "";
  std::string symbols;
  for (const std::string& symbol : data.m_symbol) symbols += (symbols.empty() ? "" : " ") + symbol;
  return FormatText("The genotype '%s' of individual %d at marker %s (chromosome %d) is not one of the "
                    "genotype symbols of step 1 (%s).     ",
                    token.c_str(), individual + 1, data.MarkerLabel(chromosome, marker).c_str(), chromosome + 1,
                    symbols.c_str());
}

// Tests the stored genotypes against the current symbols, which may have changed since the file
// was read. Returns the first problem in order of individual, chromosome and marker.
std::string GenotypesProblem(const CNewFileData& data) {
  for (int i = 0; i < data.m_nind; ++i) {
    std::vector<std::string> tokens;
    SplitTokens(data.Genotypes(i), &tokens);
    std::size_t next = 0;
    for (int c = 0; c < data.m_nchrom; ++c) {
      // The limit on next lets an individual with fewer genotypes than markers, or with none
      // stored, pass; only the genotypes present are compared.
      for (int k = 0; k < data.m_nmarker[c] && next < tokens.size(); ++k, ++next) {
        std::string problem = GenotypeTokenProblem(data, tokens[next], i, c, k);
        if (!problem.empty()) return problem;
      }
    }
  }
  return "";
}

std::string SendRawData(CNewFileData& data, RawDataFile file, const std::string& text) {
  std::vector<std::string> tokens;
  SplitTokens(text, &tokens);
  const std::string message =
      RawFileCountMessage(static_cast<int>(tokens.size()), ExpectedRawTokenCount(data, file));
  if (!message.empty()) return message;
  // The tokens go into a copy first, so that a value refused half-way
  // leaves the data as they were.
  CNewFileData taken = data;
  // Only a UserError becomes a message. Other exceptions go on to the caller, with data still
  // untouched because the work is done on the copy.
  try {
    DistributeRawTokens(taken, file, tokens);
  } catch (const UserError& refused) {
    return refused.what();
  }
  data = std::move(taken);
  return "";
}

std::vector<RawDataFile> RawFilesOfLayout(const CNewFileData& data) {
  if (data.m_threefiles == 0) return {RawDataFile::kOneFile};
  std::vector<RawDataFile> files = {RawDataFile::kGenotypes, RawDataFile::kTraits};
  // Without other traits the third file is not asked for, so RawFilesRead::Complete does not wait
  // for it.
  if (data.m_notrait > 0) files.push_back(RawDataFile::kOtherTraits);
  return files;
}

namespace {

// "its name and " when the individual's or item's name is given.
const char* ItsName(bool given) { return given ? "its name and " : ""; }

// The file of traits (or other traits) in the data's arrangement.
std::string ItemFileText(const CNewFileData& data, bool other) {
  const char* file = other ? "Other-trait file" : "Trait file";
  const char* items = other ? "other traits" : "traits";
  const int count = other ? data.m_notrait : data.m_ntrait;
  const bool by_item = (other ? data.m_otraitbyotrait : data.m_traitbytrait) != 0;
  // The individual label flag shows only in the text for individual order and the item label flag
  // only in the one for item order, just as the Take functions use them.
  const bool individual_labels = Flag(data, other ? kOtherIndividualLabels : kTraitIndividualLabels);
  const bool item_labels = Flag(data, other ? kOtherLabels : kTraitLabels);
  if (by_item) {
    return FormatText("%s: for each of the %d %s %s%d values, one per individual", file, count, items,
                      ItsName(item_labels), data.m_nind);
  }
  return FormatText("%s: %sthe names of the %d %s, then for each of the %d individuals %s%d values",
                    file, individual_labels ? "1 heading (not read), " : "", count, items, data.m_nind,
                    ItsName(individual_labels), count);
}

}  // namespace

// Serves as a description and as the key RawFilesRead compares. A setting that alters the order or
// number of words has to show in the text, or a file read under the old layout would still count
// as read.
std::string RawFileLayoutText(const CNewFileData& data, RawDataFile file) {
  const int n = data.m_nind, w = data.TotalMarkers(), t = data.m_ntrait, o = data.m_notrait;
  std::string text;
  switch (file) {
    case RawDataFile::kOneFile: {
      const bool labels = data.m_format2 == 0;
      text = FormatText("One file (data format %d): %s, the names of the %d traits and %d other "
                        "traits, then for each of the %d individuals %s%d genotypes, %d trait values "
                        "and %d other-trait values",
                        labels ? 1 : 2, labels ? "2 headings (not read)" : "1 heading (not read)", t, o,
                        n, labels ? "its name, " : "", w, t, o);
      break;
    }
    case RawDataFile::kGenotypes:
      if (data.m_genobymarker != 0) {
        text = FormatText("Genotype file: for each of the %d markers in map order %s%d genotypes, one "
                          "per individual",
                          w, ItsName(Flag(data, kGenotypeMarkerLabels)), n);
      } else {
        const bool labels = Flag(data, kGenotypeIndividualLabels);
        text = FormatText("Genotype file: %s, then for each of the %d individuals %s%d genotypes in "
                          "map order",
                          labels ? "2 headings (not read)" : "1 heading (not read)", n, ItsName(labels), w);
      }
      break;
    case RawDataFile::kTraits:
      text = ItemFileText(data, false);
      break;
    case RawDataFile::kOtherTraits:
      text = ItemFileText(data, true);
      break;
  }
  return text + FormatText(" (%d words).", ExpectedRawTokenCount(data, file));
}

void RawFilesRead::Note(const CNewFileData& data, RawDataFile file) {
  // Replaces any earlier note for the same file. Nothing is checked here, so it should be called
  // only after SendRawData has accepted the file.
  layouts_[file] = RawFileLayoutText(data, file);
}

bool RawFilesRead::Complete(const CNewFileData& data) const {
  for (RawDataFile file : RawFilesOfLayout(data)) {
    const auto read = layouts_.find(file);
    // A file read for 50 individuals stops counting when m_nind becomes 60, since the texts
    // differ, and counts again when 50 is restored. Notes on files outside the current layout are
    // ignored.
    if (read == layouts_.end() || read->second != RawFileLayoutText(data, file)) return false;
  }
  return true;
}
