// The end of the MIM window's Summary job: the summary report of the
// current model and its MIM graph, each offered in a save dialog, written,
// and opened (the report as text, the graph as a result graph). The Design
// III jobs save their results the same way.

#include <optional>
#include <sstream>

#include "analyses/mim_workbench/mim_effect_reports.h"
#include "analyses/mim_workbench/mim_model_summary.h"
#include "analyses/mim_workbench/mim_worker.h"
#include "app/mim/mim_window.h"
#include "app/shell/document.h"
#include "app/shell/user_errors.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "foundation/whole_file.h"
#include "platform/clock.h"
#include "platform/ui/common_dialogs.h"
#include "results/qrt_info_block.h"

namespace ui = platform::ui;

namespace {

// Before the graph of a result file is shown.
constexpr int kMimBeforeGraphMs = 300;

// Returns the chosen path, or nothing when no file was picked, which the callers test before they
// write. The file type's own filter stands ahead of the one for all files, and the default
// extension follows the same graph flag, so the two agree.
std::optional<std::string> ChooseSummaryFile(const std::string& name, const std::string& folder,
                                             bool graph) {
  ui::FileDialogRequest request;
  request.save = true;
  const ui::FileFilter own = graph ? ui::FileFilter{"MIM Graph Result Files (*.qrt)", "*.qrt"}
                                   : ui::FileFilter{"MIM Summary Files (*.txt)", "*.txt"};
  request.filters = {own, ui::kAllFiles};
  request.default_extension = graph ? "qrt" : "txt";
  request.initial_name = name;
  request.initial_folder = folder;
  request.overwrite_prompt = true;
  return ui::ChooseSaveFile(request);
}

}  // namespace

// Builds the report from text files read back by fixed names, so the job must have written them
// before this runs. A cancelled dialog or a failed write ends only the report's part, and the
// graph is still offered afterwards.
void CVeltrixpadForm4View::WriteSummaryFiles() {
  const int model = models_.CurrentIndex();
  const std::string stem = GetPathPart(GetPathPart(Doc().m_srcpath, 1), 2);
  const std::string report =
      SummaryHeading(model, trait_) + ReadTextFileChars(kMimSummaryFileName);
  const std::string effects = ReadTextFileChars(kEffectReportFileName);
  // Decided once and handed on to the graph, so that report and graph take the same form.
  const bool rebuilt = UsesModelSummaryReport(Data(), job_.mimEffectsQtlCount);
  std::string text = rebuilt ? WriteModelSummary(report, effects,
                                                 ReadTextFileChars(kGenotypePredictionSummaryFileName))
                             : report;
  // The trait and model indices count from zero and the name from one: trait_ 0 with model 2 ends
  // in "-sum-t1-md3.txt".
  const std::string name = FormatText("%s-sum-t%d-md%d.txt", stem.c_str(), trait_ + 1, model + 1);
  if (const std::optional<std::string> path = ChooseSummaryFile(name, folder_, false)) {
    if (!rebuilt) {
      // The library's effect table gets the LOD of each effect test.
      ReadTestAllEffects(effects, models_.Current());
      // Must follow the reading of the effects, because the LODs are taken from the current model
      // that was just passed to it.
      PatchSummaryLods(text, models_.Current(), dominance_ == 1);
    }
    if (ShowingUserErrors([&] { WriteTextFile(text, *path); }))
      Doc().OpenFileOfType(*path, kOtherFileKind, LoadProgress::kShown);
  }
  WriteSummaryGraph(rebuilt);
}

// The info block is appended behind the job's graph text in one stream. With mimBlock set, the MIM
// form of the block is used and a section made from the effect report follows it.
void CVeltrixpadForm4View::WriteSummaryGraph(bool mimBlock) {
  const int model = models_.CurrentIndex();
  const std::string stem = GetPathPart(GetPathPart(Doc().m_srcpath, 1), 2);
  const std::string name = FormatText("%s-mim-t%d-md%d.qrt", stem.c_str(), trait_ + 1, model + 1);
  std::ostringstream graph;
  graph << ReadTextFileChars(kMimGraphFileName);
  if (mimBlock) {
    WriteQrtInfoBlockMim(graph, Data(), 1, 0, {}, 0, 0, QrtProfiles::kMapScan);
    graph << "\n"
          << GraphEffectSection(ReadTextFileChars(kEffectReportFileName), dominance_ == 1)
          << "\n";
  } else {
    WriteQrtInfoBlockIm(graph, Data(), 1, 0, {}, 0, 0, QrtProfiles::kMapScan);
  }
  SaveResultFile(graph.str(), name, true);
}

// Chooses, writes, then opens, and each step needs the one before it.
void CVeltrixpadForm4View::SaveResultFile(const std::string& text, const std::string& defaultName,
                                          bool graph) {
  const std::optional<std::string> path = ChooseSummaryFile(defaultName, folder_, graph);
  // The path is tested first, so the write never dereferences an empty choice.
  if (!path || !ShowingUserErrors([&] { WriteTextFile(text, *path); })) return;
  Doc().OpenFileOfType(*path, graph ? kResultFileKind : kOtherFileKind, LoadProgress::kShown);
  if (!graph) return;
  // Reached for graphs only, since a text file is finished once it is open.
  platform::Pause(kMimBeforeGraphMs);
  Doc().ShowResultGraph(*path);
}
