// The permutation test of the composite interval mapping window: "OK" of the
// threshold group runs it for the chosen traits, and its completion turns
// the traits' permutation maxima into the threshold table, which opens as
// text, and into new thresholds.

#include <vector>

#include "analyses/scan/permutation_thresholds.h"
#include "app/veltrixpad_doc.h"
#include "app/veltrixpad_form3_view.h"
#include "dataset/source_data.h"
#include "foundation/whole_file.h"
#include "platform/clock.h"

namespace {

constexpr int kBeforeTableMs = 300;

}  // namespace

void CVeltrixpadForm3View::OnPermutationStart() {
  if (!PrepareRun()) return;
  run_level_ = m_sigLevel;
  EnableRunControls(false);
  StartRun(kPermutationRun, RunCimPermutations, &CVeltrixpadForm3View::OnPermutationDone, false);
}

void CVeltrixpadForm3View::OnPermutationDone(const WorkingRunEnding& ending) {
  if (EndRunControls(ending, " ")) {
    platform::Pause(kBeforeTableMs);
    TakePermutationThresholds();
  }
  ResetForm();
}

void CVeltrixpadForm3View::TakePermutationThresholds() {
  const int first = run_spec_.first_trait;
  std::vector<std::string> texts;
  for (int i = first; i <= run_spec_.last_trait; ++i)
    texts.push_back(ReadTextFileChars(PermutationFileName(run_spec_.result_path, i + 1)));
  const PermutationThresholds found =
      ComputePermutationThresholds(first, texts, run_spec_.permutations, run_level_);
  const std::string table = PermutationTableName(run_spec_.result_path);
  WriteTextFile(found.table, table);
  Doc().OpenFileOfType(table, kOtherFileKind, LoadProgress::kShown);
  // A data set of one trait keeps its threshold in entry 0, which the
  // window shows and the information block reads.
  for (std::size_t k = 0; k < found.thresholds.size(); ++k) {
    if (!found.thresholds[k]) continue;
    const std::size_t slot = TraitCount() == 1 ? 0 : first + k + 1;
    if (slot < m_thresholds.size()) m_thresholds[slot] = *found.thresholds[k];
  }
}
