#include "analyses/category/category_model_file.h"

#include <cmath>
#include <sstream>

#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "foundation/text_case.h"

namespace {

// The words after "-Begin" up to "-End".
class Words {
 public:
  explicit Words(std::istringstream& in) : in_(in) {}
  bool Int(int& value) {
    std::string word;
    if (!Next(word)) return false;
    std::size_t used = 0;
    try {
      value = std::stoi(word, &used);
    } catch (...) {
      return false;
    }
    return used == word.size();
  }
  bool Double(double& value) {
    std::string word;
    if (!Next(word)) return false;
    std::size_t used = 0;
    try {
      value = std::stod(word, &used);
    } catch (...) {
      return false;
    }
    return used == word.size() && std::isfinite(value);
  }

 private:
  bool Next(std::string& word) { return static_cast<bool>(in_ >> word) && word != "-End"; }
  std::istringstream& in_;
};

bool ReadModel(Words& words, int chromosomes, CategoryMimModel& model) {
  int count = 0;
  if (!words.Int(count) || count < 1 || count > kMimMaxQtlRows) return false;
  model.qtl.resize(count);
  for (CMimQtlRow& row : model.qtl)
    if (!words.Double(row.position)) return false;
  for (CMimQtlRow& row : model.qtl) {
    if (!words.Int(row.chromosome) || row.chromosome < 0 || row.chromosome >= chromosomes)
      return false;
  }
  for (CMimQtlRow& row : model.qtl)
    if (!words.Double(row.additive)) return false;
  for (CMimQtlRow& row : model.qtl)
    if (!words.Double(row.dominance)) return false;
  int pairs = 0;
  if (!words.Int(pairs) || pairs < 0 || pairs > kMimMaxPairRows) return false;
  model.pairs.resize(pairs);
  for (CMimEpistasisRow& p : model.pairs) {
    int q1 = 0, q2 = 0;
    if (!words.Int(q1) || !words.Int(q2) || q1 < 0 || q2 < 0 || q1 >= count || q2 >= count ||
        q1 == q2) {
      return false;
    }
    p.qtl1 = q1;
    p.qtl2 = q2;
    for (int32_t* flag : {&p.flagAA, &p.flagAD, &p.flagDA, &p.flagDD}) {
      int value = 0;
      if (!words.Int(value)) return false;
      *flag = value;
    }
    for (double* value : {&p.valueAA, &p.valueAD, &p.valueDA, &p.valueDD})
      if (!words.Double(*value)) return false;
  }
  return words.Int(model.method);
}

}  // namespace

std::string CategoryModelFileText(const CategoryMimModel& model, const std::string& sourcePath) {
  std::string text =
      FormatText("#This file includes parameters of a MIM model for source file -> %s\n",
                 LowerCased(GetPathPart(sourcePath, 1)).c_str());
  text += FormatText("-Begin\n%d\n", static_cast<int>(model.qtl.size()));
  for (const CMimQtlRow& row : model.qtl) text += FormatText("%8.1f\t", row.position);
  text += "\n";
  for (const CMimQtlRow& row : model.qtl) text += FormatText("%8d\t", row.chromosome);
  text += "\n";
  for (const CMimQtlRow& row : model.qtl) text += FormatText("%8.4f\t", row.additive);
  text += "\n";
  for (const CMimQtlRow& row : model.qtl) text += FormatText("%8.4f\t", row.dominance);
  text += "\n";
  text += FormatText("\n%d\n", static_cast<int>(model.pairs.size()));
  for (const CMimEpistasisRow& p : model.pairs) {
    text += FormatText("%d  %d  %d  %d  %d  %d  ", p.qtl1, p.qtl2, p.flagAA, p.flagAD, p.flagDA,
                       p.flagDD);
    text += FormatText("%.4f  %.4f %.4f  %.4f ", p.valueAA, p.valueAD, p.valueDA, p.valueDD);
  }
  text += FormatText("\n%d\n\n-End\n", model.method);
  return text;
}

CategoryModelRead ReadCategoryModelText(const std::string& text, const std::string& sourcePath,
                                        int chromosomes) {
  CategoryModelRead read;
  if (text.find(LowerCased(GetPathPart(sourcePath, 1))) == std::string::npos) {
    read.error = kModelForOtherSource;
    return read;
  }
  std::istringstream in(text);
  std::string word;
  while (in >> word && word != "-End" && word != "-Begin") {
  }
  Words words(in);
  if (word != "-Begin" || !ReadModel(words, chromosomes, read.model)) {
    read.error = kWrongModelFile;
    read.model = CategoryMimModel();
  }
  return read;
}
