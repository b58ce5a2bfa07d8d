#pragma once
// The searches that the MIM worker runs on our own MIM models instead of the
// library (mim_worker.h): the score-test forward search that makes a new
// model (job 333), and for the score criteria of Refine Model (codes 7 and
// up) or its in-process choice the position optimisation (41), one more QTL
// (51), one more epistatic effect (52, by mimEpistasisSearchKind) and the
// backward tests of QTL (61) and pairs (62).
//
// Each job hands its model back in "NewModel.txt" (WriteMimModelFile, with
// log-likelihood and BIC 0; the window estimates it next). The jobs that may
// find nothing write the model they started from before they search, so the
// file never holds an earlier job's model. Job 333 writes its table to
// mimScoreFolder + mimScoreCsvName ("mg_outfstr.csv").
//
// A find of job 51 or 52 (kind 0) whose empirical p-value is above the
// significance level is offered to the user through `ask` (Yes keeps it);
// the worker waits for the answer.
//
// The searches end at their next candidate once mimCancel is set; the job
// then ends as cancelled and the window reads nothing of it.

#include <functional>
#include <string>

#include "analyses/mim_workbench/mim_worker.h"

// Asks the keep question; true for Yes.
using MimKeepPrompt = std::function<bool(const std::string& text)>;

// The in-process searches hold models of at most this many QTL.
inline constexpr int kMimInProcessMaxQtl = 13;
inline constexpr int kMimPercentileColumns = 30;
inline constexpr int kMimSearchReplicates = 1000;

MimJobOutcome RunScoreForwardSearch(MimJobRecord& job);
MimJobOutcome RunRefineInProcess(MimJobRecord& job, const MimKeepPrompt& ask);

// The window's in-process jobs: both of the above, the prompt asked by `ask`.
MimInProcessJobs MakeInProcessSearches(MimKeepPrompt ask);
