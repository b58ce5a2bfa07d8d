// veltrix-chain FILE.mcd [WORK_FOLDER]: the headless analysis chain. Reads the
// source file as the workbench does (printing the reader's warnings and
// errors), converts the data set for the engine in a fresh working folder (a
// new temporary folder unless one is named) and writes its basic statistics
// there. Exits with 1 when the file cannot be read or an engine step fails.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "engine_modules.h"
#include "platform/current_directory.h"

namespace fs = std::filesystem;

namespace {

// The reader's texts end their lines with "\r\n" for the message boxes.
std::string ConsoleText(const std::string& text) {
  std::string lines;
  for (char c : text) {
    if (c != '\r') lines.push_back(c);
  }
  while (!lines.empty() && lines.back() == '\n') lines.pop_back();
  return lines;
}

// The folder named (created when missing), or a new one in the system's
// temporary folder; empty when it cannot be made.
std::string MakeWorkFolder(const std::string& named) {
  if (!named.empty()) {
    std::error_code error;
    fs::create_directories(named, error);
    return fs::is_directory(named, error) ? fs::absolute(named).string() : std::string();
  }
  std::string pattern = (fs::temp_directory_path() / "veltrix-chain-XXXXXX").string();
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// Reads the source file; the trait file (written only for more than 320
// traits) lies in the working folder.
SourceFile Read(const std::string& source, const std::string& folder) {
  const fs::path traitPath = fs::path(folder) / (fs::path(source).stem().string() + ".00t");
  std::ofstream traitFile(traitPath);
  SourceFile file = ReadSourceFile(source, traitFile);
  traitFile.close();
  std::error_code ignored;
  if (fs::file_size(traitPath, ignored) == 0) fs::remove(traitPath, ignored);
  return file;
}

void PrintOutputs(const std::string& folder, const std::string& report) {
  std::printf("\nThe output is in %s:\n", folder.c_str());
  std::printf("  temp.00m, temp.00c   the data set's map and cross parts\n");
  std::printf("  tmp.00m, tmp.00c     the engine's map and cross data (Linkgen, Popugen)\n");
  std::printf("  %-20s the basic statistics of the traits and markers (Tallyer)\n",
              report.c_str());
  std::printf("  veltrix.log          the engine's log\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s FILE.mcd [WORK_FOLDER]\n", argv[0]);
    return 2;
  }
  const std::string source = fs::absolute(argv[1]).string();
  const std::string folder = MakeWorkFolder(argc == 3 ? argv[2] : "");
  if (folder.empty()) {
    std::fprintf(stderr, "Cannot make a working folder.\n");
    return 1;
  }

  std::printf("Reading %s\n", source.c_str());
  const SourceFile file = Read(source, folder);
  if (!file.warnings.empty()) {
    std::printf("Warnings of the source-data reader:\n%s\n", ConsoleText(file.warnings).c_str());
  }
  if (file.result != 1) {
    std::fprintf(stderr, "%s cannot be read:\n%s\n", source.c_str(),
                 ConsoleText(file.error).c_str());
    return 1;
  }
  const CSourceData& data = *file.data;
  std::printf("%d individuals, %d chromosomes, %d markers, %d traits, %d other traits.\n",
              data.m_sampleSize, data.m_chromosomeCount, data.m_totalMarkers, data.m_traitCount,
              data.m_otherTraitCount);

  if (!platform::ChangeCurrentDirectory(folder)) {
    std::fprintf(stderr, "Cannot work in %s.\n", folder.c_str());
    return 1;
  }
  engine::ModuleRegistry modules;
  register_engine_modules(modules);
  UnavailableBayesianScan bayesian;
  const EngineDrivers drivers(modules, bayesian);
  const std::string report = BasicStatisticsReportName(source);
  const ChainResult chain = RunBasicStatisticsChain(drivers, data, report);
  for (const ChainStep& step : chain.steps) {
    std::printf("%-8s %s\n", step.module.c_str(), step.endedEarly ? "failed" : "done");
  }
  if (!chain.ok) {
    std::fprintf(stderr, "%s\nThe working folder is %s.\n", chain.message.c_str(), folder.c_str());
    return 1;
  }
  PrintOutputs(folder, report);
  return 0;
}
