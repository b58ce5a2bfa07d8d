/*
 * Runs the wizard page for the basic figures of a new file: its counts, cross type, genotype
 * symbols and path. The values live in the CNewFileData passed in, not in the page, and
 * DoDataExchange carries them both ways. The cross type decides the symbols and which boxes can be
 * edited, and Next is allowed only when the exchange and the symbol check both succeed.
 */
#include "app/import/new_file_basic_page.h"

#include <optional>

#include "app/shell/number_boxes.h"
#include "foundation/path_parts.h"
#include "import_export/new_file_map_input.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;

// A count shown in its read-only edit and held by its spin, named as its
// label names it.
struct CountField {
  int edit;
  int spin;
  // The limits serve twice, as the range of the spin and as the bounds given to the number box, so
  // the two cannot drift apart.
  int lower;
  int upper;
  const char* name;
};

constexpr CountField kChromosomeCount{CNewFilePage1::kChromosomes, CNewFilePage1::kChromosomesSpin, 1,
                                      kNewFileMaxChromosomes, "Chromosome (linkage group) number"};
constexpr CountField kTraitCount{CNewFilePage1::kTraits, CNewFilePage1::kTraitsSpin, 1,
                                 kNewFileMaxTraits, "Trait (such as yield or weight) number"};
// A file may have no other traits, hence the lower limit of 0 where the other counts start at 1 or
// more.
constexpr CountField kOtherTraitCount{CNewFilePage1::kOtherTraits, CNewFilePage1::kOtherTraitsSpin, 0,
                                      kNewFileMaxOtherTraits,
                                      "Other trait (binary value such as sex) number"};
constexpr CountField kIndividualCount{CNewFilePage1::kIndividuals, CNewFilePage1::kIndividualsSpin, 10,
                                      kNewFileMaxIndividuals, "Individual (sample size) number"};
constexpr CountField kGenerationCount{CNewFilePage1::kGeneration, CNewFilePage1::kGenerationSpin, 2,
                                      200, "Generation"};

void ExchangeCount(ui::Window& page, ui::DataExchange& exchange, const CountField& field, int& value) {
  // Only done when loading; on saving, this would put the old value back before the number box has
  // delivered the new one.
  if (!exchange.Saving()) page.Spin(field.spin).SetPos(value);
  ExchangeNumberBox(exchange, field.edit, {field.name, static_cast<double>(field.lower),
                                           static_cast<double>(field.upper), true},
                    value);
}

}  // namespace

CNewFilePage1::CNewFilePage1(CNewFileData& data)
    : PropertyPage(resources::kNewFilePage1), data_(data) {
  OnNotification(kCrossType, ui::Notify::kSelChange, [this] { OnSelchangeCrossType(); });
  OnNotification(kFilenameButton, ui::Notify::kClicked, [this] { OnFilename(); });
}

void CNewFilePage1::DoDataExchange(ui::DataExchange& exchange) {
  ExchangeCount(*this, exchange, kChromosomeCount, data_.m_nchrom);
  ExchangeCount(*this, exchange, kTraitCount, data_.m_ntrait);
  ExchangeCount(*this, exchange, kOtherTraitCount, data_.m_notrait);
  ExchangeCount(*this, exchange, kIndividualCount, data_.m_nind);
  exchange.Text(kMissingSymbol, data_.m_missing);
  exchange.ComboIndex(kCrossType, data_.m_crossidx);
  ExchangeCount(*this, exchange, kGenerationCount, data_.m_generation);
  for (int g = 0; g < kGenotypeClassCount; ++g) exchange.Text(kSymbols[g], data_.m_symbol[g]);
  exchange.Text(kPath, data_.m_path);
}

bool CNewFilePage1::OnInitDialog() {
  // The ranges and the combo entries are set up before the base class call, since a position or an
  // index can only be shown once they exist.
  for (const CountField& field :
       {kChromosomeCount, kTraitCount, kOtherTraitCount, kIndividualCount, kGenerationCount})
    Spin(field.spin).SetRange(field.lower, field.upper);
  for (const std::string& cross : NewFileCrossNames()) Combo(kCrossType).AddString(cross);
  data_.m_path = PathInFolder(m_workdir, "NewMcd01.mcd");
  return PropertyPage::OnInitDialog();
}

bool CNewFilePage1::OnSetActive() {
  PropertyPage::OnSetActive();
  // Only the sheet's first page sets the buttons, to Next without Back.
  if (&Sheet()->Page(0) == this) Sheet()->SetWizardButtons(ui::kWizardNext);
  UpdateGenotypeSymbols();
  UpdateData(false);
  return true;
}

int CNewFilePage1::OnWizardNext() {
  // Returning -1 keeps the wizard on this page, and 0 lets it move on.
  if (!UpdateData(true)) return -1;
  const std::string problem = GenotypeSymbolsProblem(data_.m_symbol);
  if (problem.empty()) return 0;
  platform::MessageBox(problem);
  return -1;
}

void CNewFilePage1::UpdateGenotypeSymbols() {
  const CrossSymbols symbols = GenotypeSymbolsOfCross(data_.m_crossidx);
  // Replaces all symbols, edited ones included, so a caller must follow with UpdateData(false) to
  // show them.
  data_.m_symbol = symbols.symbols;
  for (int g = 0; g < kGenotypeClassCount; ++g) EnableItem(kSymbols[g], symbols.editable[g]);
  EnableItem(kGeneration, symbols.generation);
  EnableItem(kGenerationSpin, symbols.generation);
}

void CNewFilePage1::OnSelchangeCrossType() {
  // Brings in the new m_crossidx, by which the symbols are looked up, along with whatever was
  // typed in the other boxes.
  UpdateData(true);
  UpdateGenotypeSymbols();
  UpdateData(false);
}

void CNewFilePage1::OnFilename() {
  ui::FileDialogRequest request;
  request.save = true;
  request.filters = {{"Veltrixpad Source Data Files (*.mcd)", "*.mcd"}};
  request.default_extension = "mcd";
  request.initial_name = data_.m_path;
  request.overwrite_prompt = true;
  const std::optional<std::string> path = ui::ChooseSaveFile(request);
  if (!path) return;
  // Must come before the assignment: it reads the old path from the box, which would otherwise
  // overwrite the chosen one.
  UpdateData(true);
  // A choice of "Sample" becomes "Sample.mcd", while "Sample.mcd" stays as it is.
  data_.m_path = path->ends_with(".mcd") ? *path : *path + ".mcd";
  UpdateData(false);
}
