#include "import_export/new_file_raw_data.h"

#include "foundation/format_text.h"
#include "foundation/missing_value.h"
#include "foundation/text_scan.h"
#include "import_export/new_file_map_input.h"

namespace {

// Label flags of the three-file layout.
enum LabelFlag {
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
  explicit TokenStream(const std::vector<std::string>& tokens) : tokens_(tokens) {}
  const std::string& Next() { return tokens_.at(next_++); }
  void Skip(int count) { next_ += static_cast<std::size_t>(count); }

 private:
  const std::vector<std::string>& tokens_;
  std::size_t next_ = 0;
};

double TraitValueOf(const CNewFileData& data, const std::string& token) {
  return token == data.m_missing ? kMissingValue : LeadingNumber(token);
}

// The genotype symbols of one individual, each followed by one blank.
void TakeGenotypes(CNewFileData& data, int individual, TokenStream& tokens, int markers) {
  std::string genotypes;
  for (int k = 0; k < markers; ++k) genotypes += tokens.Next() + " ";
  data.SetGenotypes(individual, std::move(genotypes));
}

// Genotypes marker by marker: each marker's label (when given), then one
// symbol per individual; the individuals' texts are built in map order.
void TakeGenotypesByMarker(CNewFileData& data, TokenStream& tokens, bool marker_labels) {
  std::vector<std::string> genotypes(static_cast<std::size_t>(data.m_nind));
  for (int c = 0; c < data.m_nchrom; ++c) {
    for (int k = 0; k < data.m_nmarker[c]; ++k) {
      if (marker_labels) data.SetMarkerLabel(c, k, tokens.Next());
      for (int i = 0; i < data.m_nind; ++i) genotypes[i] += tokens.Next() + " ";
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
  for (int k = 0; k < items; ++k) names[k] = tokens.Next();
  for (int i = 0; i < data.m_nind; ++i) {
    if (labels) data.SetIndividualLabel(i, tokens.Next());
    for (int k = 0; k < items; ++k) {
      if (other) {
        data.SetOtherTraitValue(i, k, tokens.Next());
      } else {
        data.SetTraitValue(i, k, TraitValueOf(data, tokens.Next()));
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
    if (labels) names[k] = tokens.Next();
    for (int i = 0; i < data.m_nind; ++i) {
      if (other) {
        data.SetOtherTraitValue(i, k, tokens.Next());
      } else {
        data.SetTraitValue(i, k, TraitValueOf(data, tokens.Next()));
      }
    }
  }
}

void TakeOneFile(CNewFileData& data, TokenStream& tokens) {
  const bool individual_labels = data.m_format2 == 0;
  tokens.Skip(individual_labels ? 2 : 1);
  for (int t = 0; t < data.m_ntrait; ++t) data.m_traitlabel[t] = tokens.Next();
  for (int o = 0; o < data.m_notrait; ++o) data.m_otraitlabel[o] = tokens.Next();
  const int markers = data.TotalMarkers();
  for (int i = 0; i < data.m_nind; ++i) {
    if (individual_labels) data.SetIndividualLabel(i, tokens.Next());
    TakeGenotypes(data, i, tokens, markers);
    for (int t = 0; t < data.m_ntrait; ++t) data.SetTraitValue(i, t, TraitValueOf(data, tokens.Next()));
    for (int o = 0; o < data.m_notrait; ++o) data.SetOtherTraitValue(i, o, tokens.Next());
  }
}

bool Flag(const CNewFileData& data, LabelFlag flag) { return data.m_includelabels[flag] != 0; }

}  // namespace

int ExpectedRawTokenCount(const CNewFileData& data, RawDataFile file) {
  const long long n = data.m_nind, w = data.TotalMarkers(), t = data.m_ntrait, o = data.m_notrait;
  long long count = 0;
  switch (file) {
    case RawDataFile::kOneFile:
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
        const bool labels = Flag(data, kGenotypeIndividualLabels);
        stream.Skip(labels ? 2 : 1);
        const int markers = data.TotalMarkers();
        for (int i = 0; i < data.m_nind; ++i) {
          if (labels) data.SetIndividualLabel(i, stream.Next());
          TakeGenotypes(data, i, stream, markers);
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

std::string SendRawData(CNewFileData& data, RawDataFile file, const std::string& text) {
  std::vector<std::string> tokens;
  SplitTokens(text, &tokens);
  const std::string message =
      RawFileCountMessage(static_cast<int>(tokens.size()), ExpectedRawTokenCount(data, file));
  if (message.empty()) DistributeRawTokens(data, file, tokens);
  return message;
}
