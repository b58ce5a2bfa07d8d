/*
 * Turns between the short texts of an export dialog and the choices they stand for. One group of
 * functions proposes texts: target names, chromosome and trait lists, and other-trait entries. The
 * other reads texts back, either checking a chromosome list or turning a trait selection into
 * flags. They share no state, but the proposed lists use the same comma and range forms that the
 * reading functions take.
 */
#include "import_export/export_choices.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "dataset/mcd_writer.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/text_case.h"
#include "foundation/text_scan.h"

namespace {

constexpr int kMaxValuesPerOtherTrait = 50;
constexpr int kMaxOtherTraitEntries = 100;
constexpr int kMaxFirstTraits = 120;

// Selects the traits of an item "n" or "a-b" (those of 1 to t only), each
// number a whole one (blanks around it allowed).
void SelectItem(const std::string& item, std::vector<int>& flags) {
  const int traits = static_cast<int>(flags.size());
  const std::size_t dash = item.find('-');
  const std::optional<int> first = TypedWholeNumber(item.substr(0, dash));
  // Without a dash both bounds are the same number, since the substr above then took the whole
  // item.
  const std::optional<int> last =
      dash == std::string::npos ? first : TypedWholeNumber(item.substr(dash + 1));
  if (!first || !last) return;
  // Clamping both ends keeps n - 1 inside the flags: with 8 traits, "5-200" sets flags 4 to 7.
  for (int n = std::max(*first, 1); n <= std::min(*last, traits); ++n) flags[n - 1] = 1;
}

}  // namespace

ExportNames ExportTargetNames(ExportForm form, const std::string& base, int selection_number) {
  switch (form) {
    case ExportForm::kInp:
      return {"M" + base + ".inp", "C" + base + ".inp"};
    case ExportForm::kSuiteOut:
      return {base + ".map", base + ".cro"};
    case ExportForm::kExcel:
      return {base + ".xls", ""};
    case ExportForm::kWithoutOtherTraitValue:
      return {base + "-delot.mcd", ""};
    case ExportForm::kReversedChromosomes:
      return {base + "-rchr.mcd", ""};
    case ExportForm::kSelectedTraits:
      return {base + FormatText("-stt%.3d.mcd", selection_number), ""};
  }
  return {};
}

std::string AllChromosomesText(int chromosomes) {
  std::string text = "1";
  for (int c = 2; c <= chromosomes; ++c) text += FormatText(",%d", c);
  return text;
}

bool ReversedChromosomeListValue(const std::string& text, int chromosomes, std::string& why) {
  const NumberBoxRule rule{.box = "Chrom. Number", .lowest = 1, .highest = static_cast<double>(chromosomes),
                           .whole = true};
  std::string entries = text;
  // Commas become blanks, so doubled or trailing ones add no entry: "1,,3" is checked as 1 and 3.
  std::replace(entries.begin(), entries.end(), ',', ' ');
  const std::vector<std::string_view> words = SplitWords(entries);
  if (words.empty()) return NumberBoxValue(text, rule, why).has_value();
  for (std::string_view word : words) {
    if (!NumberBoxValue(word, rule, why)) return false;
  }
  return true;
}

std::string FirstTraitsText(int traits) {
  // 500 traits give "1-120"; none give "1-0", which ParseTraitSelection reads as an empty
  // selection.
  return FormatText("1-%d", std::min(traits, kMaxFirstTraits));
}

std::vector<int> ParseTraitSelection(const std::string& selection,
                                     const std::vector<std::string>& trait_names) {
  std::vector<int> flags(trait_names.size(), 0);
  const std::string text = TrimWhitespace(selection);
  // The first character settles the reading of the whole text, so in "3,Yield" the second item is
  // tried as a number and skipped.
  if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
    std::size_t start = 0;
    // An item may start right at the end of the text: "1," yields a last empty item, then start
    // passes the size and the loop ends.
    while (start <= text.size()) {
      std::size_t comma = text.find(',', start);
      if (comma == std::string::npos) comma = text.size();
      SelectItem(text.substr(start, comma - start), flags);
      start = comma + 1;
    }
    return flags;
  }
  std::vector<std::string> names;
  SplitTokens(text, &names);
  for (const std::string& name : names) {
    const std::string wanted = UpperCased(name);
    for (std::size_t t = 0; t < trait_names.size(); ++t) {
      if (UpperCased(trait_names[t]) == wanted) {
        flags[t] = 1;
        break;
      }
    }
  }
  return flags;
}

std::vector<std::string> CollectOtherTraitValues(const CSourceData& data) {
  std::vector<std::string> entries;
  for (int o = 0; o < data.m_otherTraitCount; ++o) {
    const COtherTraitInfo& other = data.m_otherTraits[o];
    std::vector<std::string> values;
    // The limit counts distinct values, not individuals, so repeats do not use it up.
    for (int i = 0; i < data.m_sampleSize && static_cast<int>(values.size()) < kMaxValuesPerOtherTrait;
         ++i) {
      const std::string entry =
          FormatText("(%d)%s--(%s)", o + 1, other.m_name.c_str(), other.m_valueStrings[i].c_str());
      if (std::find(values.begin(), values.end(), entry) == values.end()) values.push_back(entry);
    }
    // With a single value every individual shares it, and leaving it out would leave nobody.
    if (values.size() < 2) continue;
    for (std::string& entry : values) {
      // Tested before each entry, so the cut can fall inside a trait: three traits of 40 values
      // give 40, 40 and 20.
      if (static_cast<int>(entries.size()) == kMaxOtherTraitEntries) return entries;
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

std::vector<std::string> ExportTraitNames(const CSourceData& data) {
  std::vector<std::string> names;
  for (const McdTraitColumn& trait : EveryTrait(data, false)) names.push_back(*trait.name);
  return names;
}
