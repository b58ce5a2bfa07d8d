/*
 * Turns a search model's flags into counts and list positions, runs the full fits, and makes
 * bootstrap weights while reporting progress.
 */
#include "analyses/mim/mim_search_steps.h"

#include <cstdarg>

#include "analyses/mim/mim_pair_flags.h"
#include "foundation/format_text.h"

int CountFlagged(const int* flags, int count) {
  int flagged = 0;
  for (int k = 0; k < count; ++k) flagged += flags[k] == 1 ? 1 : 0;
  return flagged;
}

double SearchFullFit(CMimTwoGenotypeModel& model) { return model.Fit(1, 30, -1, -1); }

// Type 3 holds positions 2 index and 2 index + 1; index -1 makes them -2 and -1, which no effect
// has, so nothing is held.
double SearchFullFit(CMimThreeGenotypeModel& model) { return model.Fit(1, -1, 3); }

int PairEffectPosition(const MimSearchModel& search, const int* pairFlags, int k) {
  const int n = search.qtlCount;
  // With three main effects flagged and one flagged pair before k, the position is 4.
  return CountFlagged(search.additive.data(), n) + RequireZEqpos(n, pairFlags, k);
}

MimResamplingWeights BootstrapWeights(int replicates, int individuals) {
  MimProgressPage page;
  return MimResamplingWeights::FromSeed(replicates, individuals, kMimResampleSeed,
                                        [&](int r) { WriteProgress(page, "Bstrap: %d", r); });
}

void WriteProgress(MimProgressPage& page, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  page.Write(FormatTextV(format, arguments));
  va_end(arguments);
}
