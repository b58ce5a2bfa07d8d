#pragma once
// Data blocks for the multi-trait MIM tests: a data set built from a
// MimFixture (or a simulated cross) and the block of its population 0 with
// the listed traits.

#include <memory>
#include <vector>

#include "analyses/mim/mt_mim_data.h"
#include "mim_fixture.h"

struct MtMimTestData {
  std::unique_ptr<CSourceData> source;
  CMtMimData data;
};

inline MtMimTestData MakeMtMimData(const MimFixture& fixture, std::vector<int> traits) {
  MtMimTestData result;
  result.source = fixture.Build();
  CMtMimSelection selection;
  selection.popnum = 1;
  selection.popindex = {0};
  selection.traitnum = {static_cast<int>(traits.size())};
  selection.traitindex = {traits};
  BuildMtMimData(*result.source, result.data, selection);
  return result;
}

// One chromosome of markers at the positions, every individual fully typed
// with the given genotype codes at marker k (codes index "AA", "Aa", "aa").
inline MimFixture TypedFixture(const std::vector<double>& positions,
                               const std::vector<std::vector<int>>& codes, bool intercross) {
  MimFixture fixture;
  fixture.cross = intercross ? "SF2" : "B1";
  fixture.classes = intercross ? 3 : 2;
  fixture.generation = intercross ? 2 : 1;
  fixture.positions = {positions};
  const char* symbols[3] = {"AA", "Aa", "aa"};
  fixture.genotypes.assign(1, {});
  for (const auto& marker : codes) {
    std::vector<std::string> row;
    for (int code : marker) row.push_back(symbols[code]);
    fixture.genotypes[0].push_back(row);
  }
  return fixture;
}
