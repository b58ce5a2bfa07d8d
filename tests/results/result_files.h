#pragma once
// Helpers of the result tests: result files in a scratch folder (reading a
// result writes its peak reports beside it, so fixtures are copied first).

#include <filesystem>
#include <string>

#include "../foundation/scratch_directory.h"

// The text of a fixture of tests/data/results.
inline std::string FixtureText(const std::string& name) {
  std::ifstream file(std::string(VELTRIX_TEST_DATA) + "/results/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Copies a fixture of tests/data/results into the folder; returns its path.
inline std::string CopyFixture(const ScratchDirectory& folder, const std::string& name) {
  return folder.Write(name, FixtureText(name));
}

inline constexpr const char* kTitle =
    "#=# Graphic Format of Mapping Result #=#\n#=# Used by Davozar AVI Veltrixian V2.5 #=#\n\n";
