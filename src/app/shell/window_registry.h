#pragma once
// The shell's registry of the windows that the rest of the workbench
// provides. The shell opens the working forms of the upper right pane, the
// result-graph window and the dialogs and tools of the analysis, result,
// import and simulation windows only through this registry, so it builds and
// is tested on its own and each window plugs in by registering itself at
// start-up (RegisterWorkbenchWindows). A window that is asked for and has no
// registration is reported to the user as not available, and nothing else
// happens.
//
// Two kinds of entries:
// - Forms: one factory per form slot of the main window's upper right pane
//   (the data-summary form and the working forms of the Method commands).
// - Windows opened on a request: a request type is a struct that carries the
//   window's inputs (and receives a modal dialog's outputs) and names the
//   window for the user in `static constexpr const char* kWindowName`. The
//   registered opener shows the window; the caller reads the request after
//   Open returns.
//
//   struct ChromosomeGraphRequest {
//     static constexpr const char* kWindowName = "chromosome graph";
//     const CSourceData* data = nullptr;
//   };
//   ShellWindows().RegisterWindow<ChromosomeGraphRequest>(
//       [](ChromosomeGraphRequest& request) { CChromGraphDlg dlg(*request.data); dlg.DoModal(); });
//   ...
//   ChromosomeGraphRequest request{doc.m_pSrcData.get()};
//   ShellWindows().Open(request);

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace platform::ui {
class FormView;
}

class CVeltrixpadDoc;

// The forms of the upper right pane, numbered as the main frame's form
// operations (ShowFormView, ShowForm1View ... ShowForm8View).
enum class FormSlot {
  kDataSummary = 0,
  kSingleMarker = 1,
  kBayesian = 2,
  kCim = 3,
  kMim = 4,
  kIm = 5,
  kMultiTraitIm = 6,
  kMultiTraitCim = 7,
  kCategoryMim = 8,
  kMultiPopulationMim = 9,  // no command shows it
  kReducedMim = 10,         // no command shows it
  kRegressionTest = 11,  // no menu command shows it
};

// What the user is told about a window that is not registered.
std::string WindowNotAvailableText(const std::string& window_name);

class WindowRegistry {
 public:
  // Makes a new form for the document; the frame places it in the pane.
  using FormFactory = std::function<std::unique_ptr<platform::ui::FormView>(CVeltrixpadDoc&)>;

  void RegisterForm(FormSlot slot, FormFactory factory);
  bool HasForm(FormSlot slot) const { return forms_.contains(slot); }
  // A new form of the slot; nullptr when none is registered.
  std::unique_ptr<platform::ui::FormView> MakeForm(FormSlot slot, CVeltrixpadDoc& doc) const;

  template <typename Request>
  void RegisterWindow(std::function<void(Request&)> opener) {
    windows_[std::type_index(typeid(Request))] = [opener = std::move(opener)](void* request) {
      opener(*static_cast<Request*>(request));
    };
  }
  template <typename Request>
  bool HasWindow() const {
    return windows_.contains(std::type_index(typeid(Request)));
  }
  // Opens the window of the request; without a registration it tells the
  // user that the window is not available and returns false.
  template <typename Request>
  bool Open(Request& request) const {
    auto found = windows_.find(std::type_index(typeid(Request)));
    if (found == windows_.end()) return ReportNotAvailable(Request::kWindowName);
    found->second(&request);
    return true;
  }

  // Forgets every registration (tests).
  void Clear();

 private:
  static bool ReportNotAvailable(const std::string& window_name);

  std::map<FormSlot, FormFactory> forms_;
  std::map<std::type_index, std::function<void(void*)>> windows_;
};

// The workbench's registry (UI thread).
WindowRegistry& ShellWindows();

// The name of a form slot's window, for the user ("Interval Mapping").
std::string FormSlotName(FormSlot slot);
