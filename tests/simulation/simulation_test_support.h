#pragma once
// A study's working data set, made and prepared as a simulation run makes it,
// and a fixture for the tests of the study's files.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../foundation/in_scratch_folder.h"
#include "platform/headless_services.h"

#include "dataset/source_data.h"
#include "simulation/replicate_text.h"
#include "simulation/simulation_params.h"

inline std::unique_ptr<CSourceData> PreparedDataSet(const CSimulationParams& params) {
  int largest = 0;
  for (int c = 0; c < params.m_chromnum; ++c) largest = std::max(largest, params.m_markernum[c]);
  auto data = std::make_unique<CSourceData>(params.m_samplesize, params.m_chromnum, largest);
  FillSimulatedDataSet(params, *data);
  return data;
}

// A replicate file's text with its blocks numbered from `first` on, as
// the file of a study that holds them from replicate `first` writes them,
// its "#TotalRep" line too.
inline std::string RenumberedReplicates(const std::string& text, int first) {
  int blocks = 0;
  for (size_t at = text.find("#SReplicate"); at != std::string::npos;
       at = text.find("#SReplicate", at + 1)) {
    ++blocks;
  }
  std::istringstream lines(text);
  std::string renumbered;
  int block = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("#TotalRep")) {
      line = "#TotalRep " + std::to_string(first) + " " + std::to_string(first + blocks - 1);
    } else if (line.starts_with("#SReplicate")) {
      line = "#SReplicate " + std::to_string(first + block);
    } else if (line.starts_with("#EReplicate")) {
      line = "#EReplicate " + std::to_string(first + block++);
    }
    renumbered += line + "\n";
  }
  return renumbered;
}

// Runs its test in a scratch folder with the headless message boxes cleared.
class SimulationFilesTest : public InScratchFolder {
 protected:
  void SetUp() override {
    InScratchFolder::SetUp();
    platform::HeadlessDesktop().Reset();
  }
  void TearDown() override {
    platform::HeadlessDesktop().Reset();
    InScratchFolder::TearDown();
  }
  static std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& box : platform::HeadlessDesktop().MessageBoxes()) texts.push_back(box.text);
    return texts;
  }
};
