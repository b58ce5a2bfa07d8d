#pragma once
// The result-graph windows of the workbench: one modeless window per result
// shown, kept until the program ends (the close box and Exit only hide
// them). RegisterResultGraphWindows plugs the window into the shell's
// window registry, which the document's "show the result as a graph" uses.

#include <vector>

struct ResultGraphRequest;
class CResultGraphDlg;

void RegisterResultGraphWindows();

// Opens a new result-graph window on the request's result and shows it.
CResultGraphDlg& OpenResultGraph(const ResultGraphRequest& request);

// The windows opened so far, oldest first.
std::vector<CResultGraphDlg*> ResultGraphWindows();

// Destroys every result-graph window (at the end of the program or a test).
void CloseResultGraphWindows();
