/*
 * Gives the mapping forms one implementation of the steps they share. The functions keep no state
 * and work on the data set, thresholds or form passed in. The three checks before a run follow one
 * pattern: an analysis function returns a refusal text, empty when the run may start, and
 * NoRefusal shows that text and turns it into the answer.
 */
#include "app/scan/scan_form_controls.h"

#include <algorithm>

#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/window.h"

namespace ui = platform::ui;

std::optional<std::string> ChooseResultFile(const std::string& current) {
  ui::FileDialogRequest request;
  request.save = true;
  request.default_extension = "qrt";
  request.initial_name = current;
  request.filters = {{"Mapping Result File (*.qrt)", "*.qrt"}, {"All Files (*.*)", "*.*"}};
  request.overwrite_prompt = true;
  return ui::ChooseSaveFile(request);
}

// Position 4 gives "2.0"; the limits 0.5 and 8.0 of kWalkSpeedBox correspond to positions 1 and
// 16.
std::string WalkSpeedText(int spin_position) { return FormatText("%3.1f", spin_position * 0.5); }

namespace {

// Says the refusal, when there is one; true when there is none.
bool NoRefusal(const std::string& refusal) {
  if (!refusal.empty()) platform::MessageBox(refusal);
  return refusal.empty();
}

}  // namespace

bool ChoiceHasScanPosition(const CSourceData& data, int choice, ScanPositionRule rule) {
  return NoRefusal(NoScanPositionMessage(data, choice, rule));
}

bool MappingChoiceHasScanPosition(const CSourceData& data, int choice, MappingMethod method) {
  return NoRefusal(NoMappingScanPositionMessage(data, choice, method));
}

bool EngineMapsEveryInterval(const CSourceData& data, int choice) {
  return NoRefusal(IntervalWithoutDistanceMessage(data, choice));
}

bool AssignToAll(double value, std::vector<double>& thresholds) {
  const std::string question =
      FormatText("Do you want to assign the value %6.2f to all traits?   ", value);
  // An answer other than Yes leaves the thresholds untouched. The question rounds to two decimals
  // but the full value is stored: 11.456 is shown as 11.46.
  if (platform::MessageBox(question, "Veltrixpad", platform::MB_YESNO) != platform::IDYES)
    return false;
  std::fill(thresholds.begin(), thresholds.end(), value);
  return true;
}

void EnableThresholdMode(ui::Window& form, bool by_permutations) {
  form.EnableItem(kScanFormPermutationStart, by_permutations);
  form.EnableItem(kScanFormThreshold, !by_permutations);
  form.EnableItem(kScanFormPermutationTimes, by_permutations);
  form.EnableItem(kScanFormSignificanceLevel, by_permutations);
}
