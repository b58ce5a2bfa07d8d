#pragma once
// The note on the likelihood-ratio test statistic that the result blocks of
// the interval-mapping scans (Intscan, Jointscan) print before their column
// titles.

namespace engine {

inline constexpr const char* kLikelihoodRatioNote =
    "\n#\n#  Note that our Likelihood ratio test statistic compares two nested hypotheses"
    "\n#  and is two times the negative natural log of the ratio of the likelihoods.  For example,"
    "\n#  assume that  hypothesis H0 is nested within H1 and that they have likelihoods L0 and L1 "
    "respectively."
    "\n#  Then, the \"Likelihood Ratio Test Statistic\" is -2ln(L0/L1). \n#";

}  // namespace engine
