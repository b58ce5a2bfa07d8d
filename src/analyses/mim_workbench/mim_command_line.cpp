/*
 * Turns a job code and the window's settings into the command text for the MIM library, and picks
 * the work codes that go into it. Estimate and effect-test commands share one fixed tail, while
 * refine jobs carry the caller's walk speed and criterion. A job code outside both groups gives an
 * empty text, which callers must take as no command.
 */
#include "analyses/mim_workbench/mim_command_line.h"

#include <cmath>

#include "analyses/mim_workbench/mim_job_record.h"
#include "foundation/format_text.h"

namespace {

// The start of every command: the library writes its report to `report`
// and works on trait record `traitIndex`.
std::string CommandStart(const char* report, int traitIndex) {
  // Trait indexes count from 0 in the program and from 1 in the command, so index 2 gives "-t 3".
  return FormatText(
      "Mulscan -i tmp.00c -o %s -e veltrix.log -m tmp.00m -E mimrlt.eqt -O veltrix.mqt "
      "-s 4366417612 -t %d ",
      report, traitIndex + 1);
}

// A command of the 1-cM walk and criterion 1: the estimates and effect tests.
std::string FixedWalkCommand(const char* report, const std::string& workCode, int traitIndex) {
  return CommandStart(report, traitIndex) + " -q 18 -k 36 -d 1.00 -S 1 -L 0.0 -I " + workCode +
         " -p 0";
}

bool IsRefineJob(int jobCode) {
  return jobCode == kMimNewModel || jobCode == kMimOptimize || jobCode == kMimAddQtl ||
         jobCode == kMimAddEpistasis || jobCode == kMimTestQtl || jobCode == kMimTestEpistasis;
}

}  // namespace

std::string BuildMimCommandLine(const std::string& workCode, int jobCode, int criterion,
                                double walkSpeed, int traitIndex, double criterionX) {
  if (jobCode == kMimEstimate || jobCode == kMimEffects) {
    return FixedWalkCommand("mimrlt.txt", workCode, traitIndex);
  }
  if (!IsRefineJob(jobCode)) return "";
  std::string command = CommandStart("mimrlt.txt", traitIndex);
  command += FormatText(" -q 18 -k 36 -d %.1f -S %d ", walkSpeed, criterion);
  if (criterion == 6) command += FormatText("-X %g ", criterionX);
  return command + "-L 0.0 -I " + workCode + " -p 0";
}

std::string BuildSummaryEstimateCommand(int traitIndex) {
  return FixedWalkCommand("mimrltM.txt", kMimEstimateCode, traitIndex);
}

std::string AddQtlWorkCode(bool f2Type) { return f2Type ? "sMprtSeC" : "sMprtAeC"; }

std::string AddEpistasisWorkCode(int qtlCount, int setPairFlags, int individuals) {
  const int q = qtlCount;
  // What is left after the QTL and set pair flags decides the code. With 100 individuals, 4 QTL
  // and 2 flags the budget is 20 - 4 - 2 = 14, and 2 * 4 * 3 = 24 exceeds it, giving "sMprtsEC".
  // With 2 QTL and no flags, 4 is within 18, giving "sMprtsBC".
  const int budget =
      static_cast<int>(std::trunc(2.0 * std::sqrt(static_cast<double>(individuals)))) - q -
      setPairFlags;
  return 2 * q * (q - 1) > budget ? "sMprtsEC" : "sMprtsBC";
}

std::string RefineWorkCode(int jobCode, bool f2Type, int qtlCount, int setPairFlags,
                           int individuals) {
  switch (jobCode) {
    case kMimOptimize:
      return kMimOptimizeCode;
    case kMimAddQtl:
      return AddQtlWorkCode(f2Type);
    case kMimAddEpistasis:
      return AddEpistasisWorkCode(qtlCount, setPairFlags, individuals);
    case kMimTestQtl:
      return kMimTestQtlCode;
    case kMimTestEpistasis:
      return kMimTestEpistasisCode;
    default:
      return "";
  }
}

double ScoreSignificance(int criterion, double x) {
  switch (criterion) {
    case 7:
      return 0.05;
    case 8:
      return 0.10;
    case 9:
      return 0.20;
    default:
      return x;
  }
}
