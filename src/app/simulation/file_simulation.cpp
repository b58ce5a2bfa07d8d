/*
 * Takes one study record through modal dialogs, draws and files; the pages and the helpers all
 * work on it by reference. The dialog path sizes the trait arrays, lets the second page fill the
 * settings, checks the study and only then draws its data. The ".qsi" path fills the record from
 * the file and skips those steps. Both meet in WriteAndOpenStudy.
 */
#include "app/simulation/file_simulation.h"

#include <memory>
#include <string>
#include <vector>

#include "app/shell/document.h"
#include "app/shell/user_errors.h"
#include "app/simulation/qtl_effects_adjusting_dlg.h"
#include "app/simulation/study_map_and_traits_dlg.h"
#include "app/simulation/trait_correlation_dlg.h"
#include "app/simulation/trait_effects_dlg.h"
#include "foundation/whole_file.h"
#include "platform/message_box.h"
#include "simulation/simulation_info_file.h"
#include "simulation/simulation_study.h"

namespace {

constexpr const char* kAborted = "Data simulation operation aborted ";

// The trait correlations; they do not enter the draws, each trait's
// residuals are drawn on their own.
void AskTraitCorrelations(int traits) {
  std::vector<std::vector<double>> matrix(static_cast<std::size_t>(traits),
                                          std::vector<double>(static_cast<std::size_t>(traits)));
  // Starts from the identity matrix: two traits give {1, 0} and {0, 1}. The matrix is local and
  // goes when the dialog has closed.
  for (int t = 0; t < traits; ++t) matrix[t][t] = 1.0;
  CTraitCovarianceDlg dialog(matrix);
  dialog.DoModal();
}

void OpenStudy(CVeltrixpadDoc& doc, const std::string& path) {
  // The path is still empty when writing threw, and the document then keeps its data set.
  if (!path.empty()) doc.OpenSourceFileAsRecent(path);
}

// Writes the study's files and opens its data set; a file that could not be
// written is shown, the QTL information file's first.
void WriteAndOpenStudy(CVeltrixpadDoc& doc, CSimulationParams& study, CSourceData& data,
                       const StudyFileNames& names) {
  // Declared outside the try, so a problem noted before a throw is still shown ahead of the
  // error's own text.
  std::string qtlFileProblem;
  std::string path;
  std::string failure;
  try {
    path = WriteStudyFiles(study, data, doc.m_workdir, names, qtlFileProblem);
  } catch (const UserError& error) {
    failure = error.what();
  }
  if (!qtlFileProblem.empty()) platform::MessageBox(qtlFileProblem);
  if (!failure.empty()) platform::MessageBox(failure);
  OpenStudy(doc, path);
}

void RunQsiStudy(CVeltrixpadDoc& doc, CSimulationParams& study) {
  if (!ShowingUserErrors([&] { ReadQsiFile(study, study.m_qsipath); })) return;
  std::string problem;
  std::unique_ptr<CSourceData> data = PrepareQsiStudy(study, problem);
  if (data == nullptr) {
    platform::MessageBox(problem);
    return;
  }
  WriteAndOpenStudy(doc, study, *data, QsiStudyNames(study.m_qsipath));
}

}  // namespace

void RunFileSimulation(CVeltrixpadDoc& doc, SimulationRuns& runs) {
  CSimulationParams study;
  std::vector<CSimEffectSettings> settings;
  CSimulationStep1Dlg step1(study);
  step1.LoadFromStudy();
  // Both pages outlive the loop, so going back shows the same first-page object again.
  CSimulationStep2Dlg step2(study, settings);
  for (;;) {
    if (step1.DoModal() != platform::IDOK) {
      platform::MessageBox(kAborted);
      return;
    }
    if (study.m_traitnum > 1) AskTraitCorrelations(study.m_traitnum);
    if (step1.m_fromqsi == 1) {
      study.m_qsipath = step1.m_qsipath;
      RunQsiStudy(doc, study);
      return;
    }
    // The arrays must match the number of traits just accepted before the second page works on the
    // study.
    study.SizeTraitArrays();
    // Counted up before use: the first pass gets number 1, and going back and forward again gets
    // 2.
    step2.m_filename = DefaultStudyName(++runs.passes);
    step2.m_folder = doc.m_workdir;
    if (step2.DoModal() == platform::IDOK) break;
  }
  // Set before the check and the last page, so the chosen folder stays the working directory even
  // if either of them ends the simulation.
  doc.m_workdir = step2.m_folder;
  const std::string name = step2.m_filename;
  ApplyVarianceSettings(study, settings);
  if (const std::string problem = CheckSimulationStudy(study); !problem.empty()) {
    platform::MessageBox(problem);
    return;
  }
  // Drawn before the adjusting page, which needs QTL already placed; the files are written
  // afterwards from the record as adjusted.
  std::unique_ptr<CSourceData> data = DrawStudy(
      study, settings,
      {step1.m_fromfile == 1, step1.m_distance == CSimulationStep1Dlg::kPositions});
  CSimulationAdjustDlg adjust(study, name);
  if (adjust.DoModal() != platform::IDOK) {
    platform::MessageBox(kAborted);
    return;
  }
  WriteAndOpenStudy(doc, study, *data, {name, name});
}
