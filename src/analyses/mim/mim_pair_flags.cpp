/*
 * Converts between QTL pairs and places in a flat flag array, and counts flags to place an effect
 * among the active ones. Places come from MimPairNumber and depend on the QTL count, so flags laid
 * out for one count must be re-laid for another. Only a flag equal to 1 counts as active.
 */
#include "analyses/mim/mim_pair_flags.h"

#include <string>

#include "foundation/process_exit.h"

namespace {

[[noreturn]] void FailedLookup(const char* function) {
  EndProcess(1, std::string("Error on excute ") + function + " function ");
}

int PairCount(int n) { return n > 1 ? n * (n - 1) / 2 : 0; }

}  // namespace

int GetEqpos(int n, int i, int j) {
  if (i < 0 || i >= j || j >= n) return -1;
  return MimPairNumber(i, j, n);
}

int GetZEqpos(int n, const int* flags, int k) {
  if (k < 0 || k >= PairCount(n)) return -1;
  int before = 0;
  for (int p = 0; p < k; ++p) before += flags[p] == 1 ? 1 : 0;
  return before;
}

int RequireEqpos(int n, int i, int j) {
  const int position = GetEqpos(n, i, j);
  if (position < 0) FailedLookup("GetEqpos");
  return position;
}

int RequireZEqpos(int n, const int* flags, int k) {
  const int position = GetZEqpos(n, flags, k);
  if (position < 0) FailedLookup("GetZEqpos");
  return position;
}

void RelayPairFlags(int oldCount, int* flags, int newCount) {
  // The copy is needed because old and new places overlap: pair (1,2) moves from place 2 among 3
  // QTL to place 3 among 4.
  const std::vector<int> old(flags, flags + PairCount(oldCount));
  for (int k = 0; k < PairCount(newCount); ++k) flags[k] = 0;
  for (int i = 0; i < oldCount; ++i) {
    for (int j = i + 1; j < oldCount; ++j) {
      flags[MimPairNumber(i, j, newCount)] = old[MimPairNumber(i, j, oldCount)];
    }
  }
}

void PairListToFlags(const std::vector<MimQtlPair>& pairs, int* flags, int qtlCount) {
  for (int k = 0; k < PairCount(qtlCount); ++k) flags[k] = 0;
  for (const MimQtlPair& pair : pairs) {
    const int k = GetEqpos(qtlCount, pair.first, pair.second);
    if (k >= 0) flags[k] = 1;
  }
}

int EpistasisIndex3G(int n, const int* const* kindFlags, int kind, int k) {
  // The range test comes first, so no flag is read outside the layout and the closing GetZEqpos
  // cannot return -1.
  if (k < 0 || k >= PairCount(n) || kindFlags[kind][k] != 1) return -1;
  int index = 0;
  for (int before = 0; before < kind; ++before) {
    for (int p = 0; p < PairCount(n); ++p) index += kindFlags[before][p] == 1 ? 1 : 0;
  }
  return index + GetZEqpos(n, kindFlags[kind], k);
}
