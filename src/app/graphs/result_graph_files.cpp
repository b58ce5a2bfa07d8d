// The result-graph window's file commands: opening and adding result files,
// saving the result under a new name, printing and copying the graph, and
// the exports (text, CSV, Excel, estimate summary).

#include <filesystem>
#include <fstream>

#include "app/graphs/print_one_page.h"
#include "app/graphs/result_graph_dlg.h"
#include "app/shell/title_text_dlg.h"
#include "app/shell/user_errors.h"
#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "foundation/whole_file.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/printing.h"
#include "platform/ui/resources.h"
#include "platform/wait_cursor.h"
#include "resources/resource_ids.h"
#include "resources/result_graph_ids.h"
#include "results/result_exports.h"

namespace ui = platform::ui;
namespace graph_cmd = resources::graph_cmd;

namespace {

const ui::FileFilter kAllFilesFilter{"All Files (*.*)", "*.*"};

// The file dialogs of the window: the filter, the read-only box hidden,
// a question before a file is replaced, the current folder left alone.
ui::FileDialogRequest FileRequest(const ui::FileFilter& filter, const std::string& extension = "",
                                  const std::string& name = "") {
  ui::FileDialogRequest request;
  request.filters = {filter, kAllFilesFilter};
  request.default_extension = extension;
  request.initial_name = name;
  request.overwrite_prompt = true;
  return request;
}

// The file name without its folder and last extension.
std::string FileTitle(const std::string& path) {
  // Cuts at the last dot alone, so "run.2.qrt" becomes "run.2" and a name without a dot stays
  // whole. A name whose one dot comes first, such as ".qrt", gives an empty title.
  const std::string name = GetPathPart(path, 1);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The program and its version, for the files that name them.
std::string ProgramVersion() {
  return "Veltrixpad, version " + ui::AppResources().String(resources::kVersion);
}

void RemoveFileQuietly(const std::string& path) {
  // The error_code overload reports failure through its argument instead of throwing, so an absent
  // or locked file does not stop the export that is about to start.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace

// Ties each menu command to its handler. The four exports share RunExport and differ in the
// proposed name, the extension and the writer they pass. A writer returns a message for the user,
// empty when there is nothing to say. ExportSource is called inside the writer, after the file
// dialog has closed, so it captures the state at the moment of writing.
void CResultGraphDlg::RegisterFileCommands() {
  OnCommandId(graph_cmd::kOpen, [this] { OnOpen(); });
  OnCommandId(graph_cmd::kAdd, [this] { OnAdd(); });
  OnCommandId(graph_cmd::kSaveNewName, [this] { OnSaveToNewName(); });
  OnCommandId(graph_cmd::kPrint, [this] { OnPrint(); });
  OnCommandId(graph_cmd::kCopy, [this] { OnCopy(); });
  OnCommandId(graph_cmd::kSaveText, [this] {
    RunExport(m_graph.m_name + "-MapRlt", "Result Files (*.txt)", "txt",
              [this](const std::string& path) { return ExportText(ExportSource(), path); });
  });
  OnCommandId(graph_cmd::kSaveCsv, [this] {
    RunExport(m_graph.m_name + "-MapRlt", "Result Files (*.csv)", "csv",
              [this](const std::string& path) { return ExportCsv(ExportSource(), path); });
  });
  OnCommandId(graph_cmd::kSaveExcel, [this] {
    RunExport(m_graph.m_name, "Result Files (*.xlsx)", "xlsx",
              [this](const std::string& path) { return ExportExcel(ExportSource(), path); });
  });
  OnCommandId(graph_cmd::kSaveEstsum, [this] {
    RunExport(m_graph.m_name + "-ESTSUM", "ESTSUM Result Files (*.txt)", "txt",
              [this](const std::string& path) {
                // This writer takes the result itself rather than an ExportSource, so the trace
                // marks and the window's trait setting are not handed to it. The empty string
                // keeps RunExport from showing a message.
                ExportEstsum(*m_graph.m_result, ProgramVersion(), path);
                return std::string();
              });
  });
}

void CResultGraphDlg::OnOpen() {
  std::optional<std::string> path =
      ui::ChooseOpenFile(FileRequest({"Mapping Result Files (*.qrt)", "*.qrt"}));
  if (path) OpenResultFile(*path);
}

// Loads the file into a new object and puts it into the window once it is known to have no error.
// Returns 1 when the window has switched to the new result and 0 when it was refused, with m_graph
// untouched. A warning alone is shown and does not stop the switch.
int CResultGraphDlg::OpenResultFile(const std::string& path) {
  auto result = std::make_shared<CMappingResult>(path);
  if (!result->m_warnmsg.empty()) platform::MessageBox(result->m_warnmsg);
  if (!result->m_errmsg.empty()) {
    // The window keeps showing its result under its own names.
    platform::MessageBox(result->m_errmsg);
    return 0;
  }
  // The path, name, folder and layout below all belong to this result, so they change together
  // with it. ResetForResult comes last, when m_graph already describes the new file.
  m_graph.m_result = std::move(result);
  m_graph.m_path = path;
  m_graph.m_name = FileTitle(path);
  SetText("  Please waiting the result file be opened ...");
  m_graph.m_folder = GetPathPart(path, 0);
  m_graph.ComputeLayout();
  Invalidate(true);
  // ExportSource passes this copy on to the exports, so it has to follow the result whenever that
  // is replaced.
  m_graph.m_mtraits = m_graph.m_result->m_mtraits;
  ResetForResult();
  return 1;
}

// Merges a second file into the result already on show, changing that object in place, so other
// holders of the shared result see the added traits too. The graph's name and folder stay as they
// were, while m_path moves to the added file.
void CResultGraphDlg::OnAdd() {
  // Taken before the merge, because imported traits are expected after the existing ones. With 3
  // traits before and 5 after, the naming loop visits indexes 3 and 4 and calls them imported
  // traits 1 and 2.
  const int before = m_graph.m_ntraits;
  std::optional<std::string> path =
      ui::ChooseOpenFile(FileRequest({"Mapping Result Files (*.qrt)", "*.qrt"}));
  if (!path) return;
  const CMappingResult other(*path);
  if (!other.m_warnmsg.empty()) platform::MessageBox(other.m_warnmsg);
  if (!other.m_errmsg.empty()) {
    platform::MessageBox(other.m_errmsg);
    return;
  }
  CMappingResult& result = *m_graph.m_result;
  // A return of 0 means the two results do not fit together. The function leaves before m_path
  // changes and before the window is reset.
  if (result.Merge(other) == 0) {
    platform::MessageBox(
        "      Veltrixpad cannot import the result file because\r\n\r\n it does not recognize the "
        "format or map information is not compatible. ");
    return;
  }
  m_graph.m_path = *path;
  for (int t = before; t < result.m_tnum; ++t) {
    CTitleTextDlg names(this);
    names.m_caption = "Imported Trait Name Dialog";
    names.m_prompt = FormatText("Please edit TraitName %d of imported result data: ", t - before + 1);
    names.m_text = result.m_traitnames[t];
    // Cancelling one name dialog keeps the name that came with the merge and goes on to the next
    // trait.
    if (names.DoModal() == platform::IDOK) result.m_traitnames[t] = names.m_text;
  }
  platform::MessageBox(
      " Veltrixpad has successfully imported the selected file. \r\n\r\nUsing Menu item Traits - "
      "Show All Traits to see the result. ");
  ResetForResult();
}

void CResultGraphDlg::OnSaveToNewName() {
  std::optional<std::string> path =
      ui::ChooseSaveFile(FileRequest({"Result Files (*.qrt)", "*.qrt"}, "qrt"));
  if (!path) return;
  platform::WaitCursor wait;
  m_graph.m_path = *path;
  // Binary mode writes the bytes as they stand. In text mode Windows would expand each LF to CR LF
  // again and undo the CrLfToLf conversion below.
  std::ofstream file(*path, std::ios::binary | std::ios::trunc);
  if (!file) {
    platform::MessageBox("Veltrixpad cannot save the file. ");
    return;
  }
  file << CrLfToLf(m_graph.m_result->ToQrtText());
}

void CResultGraphDlg::OnPrint() {
  // PrintOnePage supplies the canvas and the printable area through this callback, and PrintPage
  // does the drawing.
  PrintOnePage([this](ui::Canvas& page, ui::Rect area) { PrintPage(page, area); });
}

void CResultGraphDlg::OnCopy() {
  // The client area below the toolbar strip.
  ui::Picture picture = ui::RenderWindow(*this);
  // RenderWindow yields drawing operations, so the strip is removed by moving each point up. With
  // a kStrip of 31 and a picture 400 high, a point at y 31 moves to 0 and the height becomes 369.
  // What was drawn in the strip ends at negative y, outside the picture.
  constexpr int kStrip = kToolbarStrip + 1;
  for (ui::DrawOp& op : picture.ops)
    for (ui::Point& point : op.points) point.y -= kStrip;
  // A window no taller than the strip would otherwise give a height of zero or less.
  picture.size.cy = std::max(1, picture.size.cy - kStrip);
  if (!ui::CopyPictureToClipboard(picture)) {
    platform::MessageBox("Veltrixpad cannot copy the graph to the clipboard. ");
    return;
  }
  Invalidate(true);
  platform::MessageBox(
      "The graphic of client window area has been copied to the Windows clipboard. ");
}

// Runs the part common to the exports: ask for a file, settle its extension, remove the old file,
// write, then report. Cancelling the dialog leaves the disk untouched. The extension comes without
// its dot, since the dot is added here for both the filter and ExportPath.
void CResultGraphDlg::RunExport(const std::string& name, const std::string& filter,
                                const std::string& extension,
                                const std::function<std::string(const std::string&)>& write) {
  std::optional<std::string> chosen =
      ui::ChooseSaveFile(FileRequest({filter, "*." + extension}, extension, name));
  if (!chosen) return;
  platform::WaitCursor wait;
  const std::string path = ExportPath(*chosen, "." + extension);
  // Removing the old file first means that a failed export does not leave earlier contents that
  // could be taken for the new ones.
  RemoveFileQuietly(path);
  std::string message;
  // The writer's message is shown when it finished without an error and has something to say. When
  // it fails, ShowingUserErrors returns false and the message is skipped.
  if (ShowingUserErrors([&] { message = write(path); }) && !message.empty())
    platform::MessageBox(message);
}

// Gathers what the exports need from the graph state. The result pointer is borrowed from m_graph,
// so the returned object must not outlive the window's current result; the writers above use it
// within a single call.
ResultExport CResultGraphDlg::ExportSource() const {
  ResultExport source;
  source.result = m_graph.m_result.get();
  source.mtraits = m_graph.m_mtraits;
  source.cross_code = m_graph.m_crosscode;
  source.qtl_path = m_graph.m_qtlpath;
  source.trace = m_graph.m_trace == 1;
  // The mark arrays run in parallel: index i in each of the four describes the same mark, and
  // m_nmarks says how many entries are in use.
  for (int i = 0; i < m_graph.m_nmarks; ++i)
    source.marks.push_back({m_graph.m_markchrom[i], m_graph.m_markpos[i], m_graph.m_markval[i],
                            m_graph.m_markinlod[i] == 1});
  return source;
}
