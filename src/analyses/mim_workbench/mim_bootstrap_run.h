#pragma once
// One run of the MIM QTL search by score test (analyses/mim/mim_score_study.h)
// with its two reports: the result file (a line per search and bootstrap
// repetition, with "=== Replication %d ===" headers and an "=== End ===" line
// in replicate mode) and the detail file, named after the result file with
// "-more.txt" appended, which holds each search step's maximum and
// thresholds. The search runs on the study's own copy of the data set, into
// which the replicates are read.

#include <string>

#include "analyses/mim/mim_score_study.h"

struct MimBootstrapFiles {
  bool internal = true;     // search the data set once, else the replicates
  std::string simulation;   // the replicate file
  std::string result = "MIMBootstrap.txt";
  bool append = true;       // append to both reports instead of replacing them
  int first = 1;            // the replicates searched (replicate mode)
  int last = 20;
};

// "out" gives "out-more.txt", "MIMBootstrap.txt" "MIMBootstrap.txt-more.txt".
std::string MimBootstrapDetailName(const std::string& result);

struct MimBootstrapOutcome {
  bool written = false;  // the search ended and both reports were written
  std::string message;   // why not (empty when stopped by the cancel flag)
};

MimBootstrapOutcome RunMimBootstrap(MimScoreStudy& study, const MimBootstrapFiles& files,
                                    const MimScoreStudySettings& settings);
