#pragma once
// The requests with which the document's commands and the data-summary form
// open the windows, dialogs and tools that other parts of the workbench
// provide (see window_registry.h). A request carries the window's inputs;
// a modal window writes its outputs back into it before Open returns.

#include <string>
#include <vector>

class CSourceData;
class CVeltrixpadDoc;

// --- Views and edits of the data set (the data-summary form) ---

// The source-data grid dialog on a data set: the markers of one chromosome
// (mode 1), the traits first..last (mode 2, both included) or the other
// traits (mode 3). It edits the data set in place.
struct SourceGridRequest {
  static constexpr const char* kWindowName = "source-data grid";
  static constexpr int kMarkers = 1;
  static constexpr int kTraits = 2;
  static constexpr int kOtherTraits = 3;
  CSourceData* data = nullptr;
  std::string caption;
  int mode = kMarkers;
  int chromosome = 0;
  int first = 0;
  int last = 0;
  bool ok = false;       // out: ended with OK
  bool changed = false;  // out: the data set was changed
};

// The editing dialogs: each edits the data set in place.
struct DataSetEditRequest {
  CSourceData* data = nullptr;
  bool ok = false;  // out: ended with OK
};
struct IndividualEditRequest : DataSetEditRequest {
  static constexpr const char* kWindowName = "individuals editing";
};
struct ChromosomeEditRequest : DataSetEditRequest {
  static constexpr const char* kWindowName = "chromosome and marker editing";
};
struct TraitEditRequest : DataSetEditRequest {
  static constexpr const char* kWindowName = "traits editing";
};
struct OtherTraitEditRequest : DataSetEditRequest {
  static constexpr const char* kWindowName = "other traits editing";
};

// --- The engine's basic statistics (View > Data Summary) ---

// Converts the data set for the engine ("temp.00m"/"tmp.00m",
// "temp.00c"/"tmp.00c" in the current directory) and has Tallyer write the
// basic statistics to the report.
struct BasicStatisticsRequest {
  static constexpr const char* kWindowName = "basic statistics";
  const CSourceData* data = nullptr;
  std::string report_path;
  bool ok = false;      // out: the report was written
  std::string message;  // out: why not
};

// --- Files: new, import, export, Excel, simulation ---

// The new-file wizard, given the working directory.
struct NewFileWizardRequest {
  static constexpr const char* kWindowName = "new-file wizard";
  std::string workdir;
  bool finished = false;         // out: ended with Finish
  std::string path;              // out: the ".mcd" file it wrote
  bool expression_data = false;  // out: used for expression data (nothing to open)
};

// The import wizard, given the working directory.
struct ImportWizardRequest {
  static constexpr const char* kWindowName = "import wizard";
  std::string workdir;
  bool finished = false;  // out
  std::string directory;  // out: the directory it chose
  std::string path;       // out: the ".mcd" file it wrote
};

// The export dialog: the source file's name without extension, its folder,
// the data set and its file (read for data sets of 320 traits or more), and
// the form offered first (0 the INP sections, 1 the engine's map and cross
// files; the eQTL MIM dialog's "Create..." asks for 1 and takes the two
// paths).
struct ExportDataRequest {
  static constexpr const char* kWindowName = "export";
  std::string name;
  std::string folder;
  const CSourceData* data = nullptr;
  std::string source_path;
  int format = 0;
  bool ok = false;         // out: every target file was written
  std::string map_path;    // out: the map file (or the one file) written
  std::string cross_path;  // out: the cross file written (two-file forms)
};

// Writes the data set to an Excel workbook.
struct SourceExcelExportRequest {
  static constexpr const char* kWindowName = "Excel export";
  std::string path;
  const CSourceData* data = nullptr;
  bool written = false;      // out
  std::string written_path;  // out: the workbook written (a ".xls" name is written as ".xlsx")
  std::string message;       // out: why it was not written
};

// File > Simulation on the document.
struct SimulationRequest {
  static constexpr const char* kWindowName = "simulation";
  CVeltrixpadDoc* doc = nullptr;
};

// --- Method commands of other windows ---

// The MIM trait dialog: the trait (or, in category mode, the other trait)
// to map, the EM precision and how it ended.
struct MimTraitSelectRequest {
  static constexpr const char* kWindowName = "MIM trait selection";
  enum Mode { kNormal, kCategory, kDesignIIIFirst, kDesignIIISecond };
  enum Ending { kCancelled, kMim, kMultiTraitMim, kEqtlMim };
  const CSourceData* data = nullptr;
  Mode mode = kNormal;
  int population = 1;
  int trait = 0;                // in: preset; out: chosen
  int half_sib = 0;
  int precision = 3;            // out: 0..4 for 1e-3..1e-7
  int adjust_w = 0;             // out: "Adjusting the w Values for Design III"
  Ending ending = kCancelled;   // out
};

// The multi-trait MIM dialog, which runs its tasks itself.
struct MtMimParamRequest {
  static constexpr const char* kWindowName = "multi-trait MIM";
  const CSourceData* data = nullptr;
  std::string result_name;
  std::string control_file;
  std::string pair_file;
};

// The eQTL MIM dialog, which runs the analysis itself.
struct ExprMimRequest {
  static constexpr const char* kWindowName = "eQTL MIM";
  int flag = 0;  // 1 when a data set is given
  const CSourceData* data = nullptr;
  int traits = 3;
  std::string source_path;
};

// The category-trait method dialog: 0 single marker, 1 IM, 2 CIM, 3 MIM,
// -1 cancelled.
struct CategoryMethodRequest {
  static constexpr const char* kWindowName = "category-trait method";
  int choice = -1;  // out
};

// The category-trait single-marker search (in its mode 1) on an other trait.
struct CategorySingleMarkerRequest {
  static constexpr const char* kWindowName = "category-trait single marker analysis";
  const CSourceData* data = nullptr;
  int other_trait = 0;
};

// --- Tools ---

// The copy dialog of traits and other traits: the user moves names between
// the two lists.
struct CopyTraitRequest {
  static constexpr const char* kWindowName = "copy between traits and other traits";
  std::vector<std::string> traits;        // in and out
  std::vector<std::string> other_traits;  // in and out
  bool ok = false;                        // out
};

// Modal tools of the commands that the menu does not offer; the document
// reads nothing back.
struct MultiLocationTestRequest {
  static constexpr const char* kWindowName = "multi-location test";
};
struct QtlSummaryRequest {
  static constexpr const char* kWindowName = "QTL summary";
};
struct ExprDataRequest {
  static constexpr const char* kWindowName = "expression data";
};
struct ScoreSimulationRequest {
  static constexpr const char* kWindowName = "score-test simulation";
  const CSourceData* data = nullptr;
};
struct MimBootstrapRequest {
  static constexpr const char* kWindowName = "MIM QTL search by score test";
  const CSourceData* data = nullptr;
};
