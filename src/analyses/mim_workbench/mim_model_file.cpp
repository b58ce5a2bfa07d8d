#include "analyses/mim_workbench/mim_model_file.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <type_traits>
#include <vector>

#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "foundation/text_case.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"

namespace {

std::string SourceName(const std::string& sourcePath) {
  return LowerCased(GetPathPart(sourcePath, 1));
}

// The words of a model file, read one by one as numbers.
class WordReader {
 public:
  explicit WordReader(const std::string& text) { SplitTokens(text, &words_); }

  // Moves behind "-Begin"; false when "-End" or the end of the words comes
  // first.
  bool SkipToBegin() {
    for (; next_ < words_.size(); ++next_) {
      if (words_[next_] == "-End") return false;
      if (words_[next_] == "-Begin") {
        ++next_;
        return true;
      }
    }
    return false;
  }

  template <typename Number>
  std::optional<Number> Next() {
    if (next_ >= words_.size()) return std::nullopt;
    const std::string& word = words_[next_++];
    Number value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<Number>) {
      if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
  }

 private:
  std::vector<std::string> words_;
  std::size_t next_ = 0;
};

bool ReadPair(WordReader& words, int qtlCount, CMimEpistasisRow& pair) {
  int* const integers[] = {&pair.qtl1, &pair.qtl2, &pair.flagAA, &pair.flagAD, &pair.flagDA,
                           &pair.flagDD};
  for (int* target : integers) {
    const std::optional<int> value = words.Next<int>();
    if (!value) return false;
    *target = *value;
  }
  for (double* target : {&pair.valueAA, &pair.valueAD, &pair.valueDA, &pair.valueDD}) {
    const std::optional<double> value = words.Next<double>();
    if (!value) return false;
    *target = *value;
  }
  const auto inModel = [qtlCount](int q) { return q >= 0 && q < qtlCount; };
  return inModel(pair.qtl1) && inModel(pair.qtl2) && pair.qtl1 != pair.qtl2;
}

// The model behind "-Begin" and its QTL count, or the status that ends the
// read.
MdsReadResult::Status ReadModel(WordReader& words, int chromosomeCount, int maxQtl,
                                MimModel& model) {
  using Status = MdsReadResult::Status;
  const std::optional<int> count = words.Next<int>();
  if (!count) return Status::kWrongFile;
  if (*count < 1 || *count > maxQtl) return Status::kQtlCountOutOfRange;
  model.qtl.assign(*count, CMimQtlRow{});
  for (CMimQtlRow& row : model.qtl) {
    const std::optional<double> position = words.Next<double>();
    if (!position) return Status::kWrongFile;
    row.position = *position;
  }
  for (CMimQtlRow& row : model.qtl) {
    const std::optional<int> chromosome = words.Next<int>();
    if (!chromosome || *chromosome < 0 || *chromosome >= chromosomeCount) return Status::kWrongFile;
    row.chromosome = *chromosome;
  }
  for (double CMimQtlRow::*effect : {&CMimQtlRow::additive, &CMimQtlRow::dominance}) {
    for (CMimQtlRow& row : model.qtl) {
      const std::optional<double> value = words.Next<double>();
      if (!value) return Status::kWrongFile;
      row.*effect = *value;
    }
  }
  const std::optional<int> pairCount = words.Next<int>();
  if (!pairCount || *pairCount < 0 || *pairCount > kMimMaxPairRows) return Status::kWrongFile;
  model.pairs.assign(*pairCount, CMimEpistasisRow{});
  for (CMimEpistasisRow& pair : model.pairs) {
    if (!ReadPair(words, *count, pair)) return Status::kWrongFile;
  }
  return Status::kRead;
}

}  // namespace

std::string MdsFileText(const MimModel& model, const std::string& sourcePath,
                        std::optional<int> creationMethod) {
  std::string text = FormatText("#This file includes parameters of a MIM model for source file -> %s\n",
                                SourceName(sourcePath).c_str());
  text += "-Begin\n";
  text += FormatText("%d\n", model.QtlCount());
  for (const CMimQtlRow& row : model.qtl) text += FormatText("%8.1f\t", row.position);
  text += "\n";
  for (const CMimQtlRow& row : model.qtl) text += FormatText("%8d\t", row.chromosome);
  text += "\n";
  for (const CMimQtlRow& row : model.qtl) text += FormatText("%8.4f\t", row.additive);
  text += "\n";
  for (const CMimQtlRow& row : model.qtl) text += FormatText("%8.4f\t", row.dominance);
  text += "\n";
  text += FormatText("\n%d\n", model.PairCount());
  for (const CMimEpistasisRow& pair : model.pairs) {
    text += FormatText("%d  %d  ", pair.qtl1, pair.qtl2);
    text += FormatText("%d  %d  ", pair.flagAA, pair.flagAD);
    text += FormatText("%d  %d  ", pair.flagDA, pair.flagDD);
    text += FormatText("%.4f  %.4f ", pair.valueAA, pair.valueAD);
    text += FormatText("%.4f  %.4f ", pair.valueDA, pair.valueDD);
  }
  if (creationMethod) text += FormatText("\n%d\n", *creationMethod);
  text += "\n-End\n";
  return text;
}

bool WriteMdsFile(const std::string& path, const MimModel& model, const std::string& sourcePath,
                  std::optional<int> creationMethod) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file << MdsFileText(model, sourcePath, creationMethod);
  file.close();
  return static_cast<bool>(file);
}

std::string DefaultMdsFileName(const std::string& sourcePath, int traitIndex, int modelIndex) {
  return std::filesystem::path(sourcePath).stem().string() +
         FormatText("-t%d-md%d.mds", traitIndex + 1, modelIndex + 1);
}

std::string MdsReadResult::Message(const std::string& path) const {
  switch (status) {
    case Status::kCannotOpen:
      return FormatText("Veltrixpad cannot open the file <%s>. ", path.c_str());
    case Status::kOtherSource:
      return kMdsOtherSourceMessage;
    case Status::kWrongFile:
      return kMdsWrongFileMessage;
    case Status::kRead:
    case Status::kQtlCountOutOfRange:
      break;
  }
  return "";
}

MdsReadResult ReadMdsText(const std::string& text, const std::string& sourcePath,
                          int chromosomeCount, const MdsLayout& layout) {
  MdsReadResult result;
  // The name is searched anywhere in the file, as written: in lower case.
  if (text.find(SourceName(sourcePath)) == std::string::npos) {
    result.status = MdsReadResult::Status::kOtherSource;
    return result;
  }
  WordReader words(text);
  if (!words.SkipToBegin()) {
    result.status = MdsReadResult::Status::kWrongFile;
    return result;
  }
  result.status = ReadModel(words, chromosomeCount, layout.maxQtl, result.model);
  if (result.status == MdsReadResult::Status::kRead && layout.creationMethod) {
    const std::optional<int> method = words.Next<int>();
    if (method) {
      result.creationMethod = *method;
    } else {
      result.status = MdsReadResult::Status::kWrongFile;
    }
  }
  if (result.status == MdsReadResult::Status::kRead) {
    SortModel(result.model);
  } else {
    result.model = MimModel();
  }
  return result;
}

MdsReadResult ReadMdsFile(const std::string& path, const std::string& sourcePath,
                          int chromosomeCount, const MdsLayout& layout) {
  std::string text;
  try {
    text = ReadWholeFile(path);
  } catch (const FileError&) {
    MdsReadResult result;
    result.status = MdsReadResult::Status::kCannotOpen;
    return result;
  }
  return ReadMdsText(text, sourcePath, chromosomeCount, layout);
}
