/*
 * Owns the result-graph windows in a single list and opens new ones, either directly or when the
 * shell's registry receives a ResultGraphRequest.
 */
#include "app/graphs/result_graph_windows.h"

#include <memory>

#include "app/graphs/result_graph_dlg.h"
#include "app/shell/window_registry.h"
#include "app/shell/window_requests.h"

namespace {

std::vector<std::unique_ptr<CResultGraphDlg>>& Windows() {
  // Holding windows by pointer keeps their addresses fixed as the list grows, so references
  // returned earlier stay valid.
  static std::vector<std::unique_ptr<CResultGraphDlg>> windows;
  return windows;
}

}  // namespace

CResultGraphDlg& OpenResultGraph(const ResultGraphRequest& request) {
  auto window = std::make_unique<CResultGraphDlg>();
  // The graph is filled in before CreateModeless, so the window has its result when it is created.
  window->m_graph.m_result = request.result;
  window->m_graph.m_path = request.path;
  window->m_graph.m_name = request.name;
  window->m_graph.m_folder = request.folder;
  window->CreateModeless();
  window->Show();
  Windows().push_back(std::move(window));
  return *Windows().back();
}

void RegisterResultGraphWindows() {
  ShellWindows().RegisterWindow<ResultGraphRequest>(
      [](ResultGraphRequest& request) { OpenResultGraph(request); });
}

std::vector<CResultGraphDlg*> ResultGraphWindows() {
  std::vector<CResultGraphDlg*> windows;
  for (const auto& window : Windows()) windows.push_back(window.get());
  return windows;
}

// References and pointers handed out earlier dangle after this.
void CloseResultGraphWindows() { Windows().clear(); }
