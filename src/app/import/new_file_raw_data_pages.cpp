/*
 * Runs the two cross-data steps of the new-file wizard: the first records how the raw data files
 * are laid out, the second reads the files accordingly. Both work on the same data object, so the
 * layout chosen in step 4 decides which file rows step 5 enables, what it says about them and how
 * it interprets each file. Step 5 notes every accepted file together with the layout, and offers
 * Next only when that record is complete for the present layout.
 */
#include "app/import/new_file_raw_data_pages.h"

#include <optional>

#include "app/import/new_file_grids.h"
#include "app/shell/user_errors.h"
#include "foundation/path_parts.h"
#include "foundation/whole_file.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;

// Indexes into the per-file arrays of step 5. The first file holds the genotypes in the three-file
// layout and everything in the one-file layout.
constexpr int kFirstFile = 0;
constexpr int kTraitFile = 1;
constexpr int kOtherTraitFile = 2;

}  // namespace

// --- Step 4 ---

CNewFilePage4::CNewFilePage4(CNewFileData& data)
    : PropertyPage(resources::kNewFilePage4), data_(data) {
  OnNotification(kOneFile, ui::Notify::kClicked, [this] {
    EnableOneFileControls(true);
    EnableThreeFileControls(false);
  });
  OnNotification(kThreeFiles, ui::Notify::kClicked, [this] {
    EnableOneFileControls(false);
    EnableThreeFileControls(true);
  });
  for (int group = 0; group < 3; ++group) {
    // The two radio buttons of a group have consecutive ids, so the traits group uses 1022 and
    // 1023. Either click may swap which label box applies.
    for (int radio : {kIndividualOrder[group], kIndividualOrder[group] + 1})
      OnNotification(radio, ui::Notify::kClicked, [this, group] { EnableLabelBox(group); });
  }
}

void CNewFilePage4::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Radio(kOneFile, data_.m_threefiles);
  exchange.Radio(kFormat1, data_.m_format2);
  // The order of these pointers has to match the id arrays: genotypes, traits, other traits.
  int* arrangements[] = {&data_.m_genobymarker, &data_.m_traitbytrait, &data_.m_otraitbyotrait};
  for (int group = 0; group < 3; ++group) {
    exchange.Radio(kIndividualOrder[group], *arrangements[group]);
    // Each group owns two neighbouring label flags, individual labels first: traits, group 1, use
    // flags 2 and 3.
    exchange.Check(kIndividualLabels[group], data_.m_includelabels[2 * group]);
    exchange.Check(kIndividualLabels[group] + 1, data_.m_includelabels[2 * group + 1]);
  }
}

bool CNewFilePage4::OnSetActive() {
  PropertyPage::OnSetActive();
  Sheet()->SetWizardButtons(ui::kWizardBack | ui::kWizardNext);
  // These two are reset before UpdateData(false) so that the radio buttons show them. The format,
  // the trait arrangements and the label flags keep their values.
  data_.m_threefiles = 0;
  data_.m_genobymarker = 0;
  UpdateData(false);
  EnableItem(kOneFile, true);
  // The enabling is repeated here to match the reset to one file, since otherwise only the click
  // handlers of this page do it.
  EnableOneFileControls(true);
  EnableThreeFileControls(false);
  return true;
}

void CNewFilePage4::EnableOneFileControls(bool on) {
  for (int id : {kOneFileGroup, kFormat1, kFormat2}) EnableItem(id, on);
}

void CNewFilePage4::EnableThreeFileControls(bool on) {
  EnableItem(kThreeFileGroup, on);
  for (int group = 0; group < 3; ++group) {
    EnableItem(kSubGroups[group], on);
    EnableItem(kIndividualOrder[group], on);
    EnableItem(kIndividualOrder[group] + 1, on);
    // Switching the group on must not enable both label boxes, so the choice is left to
    // EnableLabelBox; switching it off disables both.
    if (on) {
      EnableLabelBox(group);
    } else {
      EnableItem(kIndividualLabels[group], false);
      EnableItem(kIndividualLabels[group] + 1, false);
    }
  }
}

void CNewFilePage4::EnableLabelBox(int group) {
  // Asks the radio button itself, because the click handlers do not call UpdateData and the
  // arrangement in the data may still be the old one.
  const bool individual_order = IsChecked(kIndividualOrder[group]);
  EnableItem(kIndividualLabels[group], individual_order);
  EnableItem(kIndividualLabels[group] + 1, !individual_order);
}

// --- Step 5 ---

CNewFilePage5::CNewFilePage5(CNewFileData& data)
    : PropertyPage(resources::kNewFilePage5), data_(data) {
  for (int file = 0; file < 3; ++file) {
    OnNotification(kBrowse[file], ui::Notify::kClicked, [this, file] { OnBrowse(file); });
    OnNotification(kSend[file], ui::Notify::kClicked, [this, file] { OnSendData(file); });
  }
}

void CNewFilePage5::DoDataExchange(ui::DataExchange& exchange) {
  for (int file = 0; file < 3; ++file) exchange.Text(kNames[file], m_names[file]);
}

bool CNewFilePage5::OnSetActive() {
  PropertyPage::OnSetActive();
  // Files read earlier still count on return to this step, provided the layout they were read for
  // still holds, so Next can be available at once.
  ShowWizardButtons();
  FillCrossGrid(Grid(kGrid), data_);
  SetItemText(kFirstLabel, ThreeFiles() ? "Marker genotype filename: " : "Cross information filename: ");
  std::string layout;
  // One file or three, each described in its own paragraph of the layout text.
  for (RawDataFile file : RawFilesOfLayout(data_))
    layout += (layout.empty() ? "" : "\r\n") + RawFileLayoutText(data_, file);
  SetItemText(kLayoutText, layout);
  EnableRows();
  return true;
}

void CNewFilePage5::ShowWizardButtons() {
  Sheet()->SetWizardButtons(ui::kWizardBack | (m_read.Complete(data_) ? ui::kWizardNext : 0));
}

// The first row is usable in both layouts, the other two only with three files. Send Data also
// needs a name, so this must run again after each change of the names or the layout.
void CNewFilePage5::EnableRows() {
  for (int file = 0; file < 3; ++file) {
    const bool row = file == kFirstFile || ThreeFiles();
    for (int id : {kNames[file], kBrowse[file]}) EnableItem(id, row);
    EnableItem(kSend[file], row && !m_names[file].empty());
  }
  EnableItem(kTraitLabel, ThreeFiles());
  EnableItem(kOtherLabel, ThreeFiles());
}

void CNewFilePage5::OnBrowse(int file) {
  static const char* const kFilters[] = {"Trait value file (*.txt)", "OTrait value file (*.txt)"};
  std::string filter = kFilters[file == kTraitFile ? 0 : 1];
  // The first file's filter depends on the layout and replaces the one picked above.
  if (file == kFirstFile)
    filter = ThreeFiles() ? "Marker genotype data file (*.txt)" : "Cross information file (*.txt)";
  ui::FileDialogRequest request;
  request.filters = {{filter, "*.txt"}, {"All Files (*.*)", "*.*"}};
  const std::optional<std::string> path = ui::ChooseOpenFile(request);
  if (!path) return;
  // The full path is kept for reading, while the page shows only the name and extension.
  m_paths[file] = *path;
  m_names[file] = GetPathPart(*path, 1);
  // The other-trait file is read at once, so a file that cannot be opened
  // is reported here.
  if (file == kOtherTraitFile) m_texts[file] = ReadTextFileShowingErrors(*path);
  UpdateData(false);
  EnableRows();
}

void CNewFilePage5::OnSendData(int file) {
  if (file == kFirstFile) UpdateData(true);
  static constexpr RawDataFile kThreeFileKinds[] = {RawDataFile::kGenotypes, RawDataFile::kTraits,
                                                    RawDataFile::kOtherTraits};
  // With one file only the first row is enabled, and its content is read as the combined kind.
  const RawDataFile kind = ThreeFiles() ? kThreeFileKinds[file] : RawDataFile::kOneFile;
  // The file is read anew at each Send Data, so changes made to it since Browse are picked up. The
  // stored path decides which file that is, not the name shown.
  m_texts[file] = ReadTextFileShowingErrors(m_paths[file]);
  const std::string message = SendRawData(data_, kind, m_texts[file]);
  if (!message.empty()) {
    platform::MessageBox(message);
    // A refused file is not noted as read, and neither the buttons nor the grid are refreshed.
    return;
  }
  // Has to come before ShowWizardButtons, which asks this record whether Next may be offered.
  m_read.Note(data_, kind);
  ShowWizardButtons();
  FillCrossGrid(Grid(kGrid), data_);
}
