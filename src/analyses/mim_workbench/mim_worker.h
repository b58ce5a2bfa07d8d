#pragma once
// The work of the MIM window's worker thread on one job of the job record
// (mim_job_record.h), without the thread: the window runs RunMimJob on its
// worker (app/mim/mim_worker_thread.h, on the platform layer's worker
// helper), which posts the completion message WM_USER + 30 (10, 20) when it
// returns, however the job ended.
//
// Dispatch, in this order:
//   job 333 (the score-test forward search) runs in process;
//   on half-sib data jobs 52, 61, 62 and 7 run in the library as below (52
//   always in the library, whatever the criterion), on the data set held in
//   memory (MulscanDataSet, mulvix.h), and the other jobs run the half-sib
//   path; neither writes "cmd.txt" nor deletes "mimrlt.txt" nor sets
//   mimDoneInProcess;
//   otherwise the worker writes the command line to "cmd.txt" ("%s\n"),
//   deletes "mimrlt.txt" and runs the job, the library giving the positions
//   of its reports and of its profile graph on the data set's map
//   (MulscanMapPositions, mulvix.h):
//     1   the library's estimate, then the model refitted in process and its
//         effect values written into "NewModel.txt" (UpdateNewModelFile,
//         the old text kept as "NewModel-O.txt")
//     2   the effect report (mim_effect_reports.h)
//     3   the library's forward search
//     41  position optimisation: in process when mimOptimizeInProcess is 1,
//         else in the library
//     51, 52, 61, 62  in process for criterion codes 7 and up (score
//         criteria), else in the library; 51 and 52 keep the library's
//         result words in mimResultWords
//     7   the summary: the effect report (mimSummaryStep 0), the library's
//         estimate into "mimrltM.txt" (1), the library's profile into
//         "mimgraphrlt.txt" (2)
//   and any other code runs nothing.
// A library path sets mimDoneInProcess to 0; the in-process paths set it to
// 1 themselves.
//
// The in-process searches and the half-sib jobs belong to the window's
// in-process layer: the window hands them in as MimInProcessJobs; one that
// is missing makes its job fail with a message.
//
// A job on half-sib data read without their probability grid fails before
// anything runs, with the message that says why (MissingHalfSibGridMessage).
// A job fails when the library fails ("NewModel.txt" then holds the model
// the job started from, or none), when "cmd.txt" cannot be created (nothing
// runs), when the refit of job 1 cannot be made, or when job 2 cannot
// create its report "qtltestall.txt"; a job the user cancelled (the cancel
// text on the page "MMFDEMO") ends as cancelled.

#include <functional>

#include "analyses/mim_workbench/mim_job_record.h"

inline constexpr char kMimCommandFileName[] = "cmd.txt";
inline constexpr char kMimLibraryOutputFileName[] = "mimrlt.txt";
inline constexpr char kMimSummaryFileName[] = "mimrltM.txt";
inline constexpr char kMimGraphFileName[] = "mimgraphrlt.txt";

struct MimInProcessJobs {
  using Job = std::function<MimJobOutcome(MimJobRecord& job)>;
  Job scoreSearch;  // job 333
  Job refine;       // jobs 41, 51, 52, 61 and 62 in process
  Job halfSib;      // jobs 1, 2, 3, 41 and 51 on half-sib data
};

MimJobOutcome RunMimJob(MimJobRecord& job, const MimInProcessJobs& inProcess);
