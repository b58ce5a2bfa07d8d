#pragma once
// The replicate maxima of a permutation test whose scans run chromosome by
// chromosome, as the mapping runs scan a data set with an X chromosome (the
// X chromosome with its own cross): a replicate's maximum is the largest
// statistic of all its chromosomes' scans, the genome-wide maximum that the
// mapping run's threshold judges. The maxima are kept in the layout of
// Intscan's replicate maxima ("veltrix.z3e"), which the window's progress
// display and the trait's permutation file read (permutation_thresholds.h).

#include <string>
#include <vector>

class SplitScanMaxima {
 public:
  // A chromosome's run of the engine's permutation test (every chromosome's
  // run permuting alike, from one seed): the text of its replicate maxima.
  // Each replicate's maximum becomes the larger of the two; a replicate that
  // a run lacks is dropped (it has no genome-wide maximum). The first run's
  // text gives the head of the layout.
  void AddChromosomeRun(const std::string& maxima_text);
  // A replicate whose chromosomes were scanned one by one, with the texts of
  // their scans' result blocks.
  void AddReplicate(const std::string& scans_text);

  const std::vector<double>& Maxima() const { return maxima_; }
  // The head (the first run's text up to and including its "#  Rep"
  // heading line, or that heading alone) and a line "%5d %15.5f" per
  // replicate, numbered from 1.
  std::string Text() const;

 private:
  bool started_ = false;
  std::string head_;
  std::vector<double> maxima_;
};

// The largest main statistic (the first value behind chromosome, marker and
// position) of the rows of the result blocks ("-s" ... "-e") of a scan's
// text; 0 without rows.
double LargestScanStatistic(const std::string& scans_text);
