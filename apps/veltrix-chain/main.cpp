// veltrix-chain FILE.mcd [--out DIR]: the headless analysis chain. Reads the
// source file as the workbench does (printing the reader's warnings and
// errors), converts the data set for the engine in the output folder DIR (by
// default a fresh folder beside the source file) and writes its basic
// statistics there; then runs interval mapping and composite interval
// mapping of every trait through the engine drivers (the traits of a data
// set of more than 320 paged in blocks from its trait file, which the reader
// writes into DIR), writes each result as a ".qrt" file (DIR/IM and DIR/CIM),
// reads it back, which writes its peak reports beside it, draws the pictures
// of its graphs beside it (".png") and prints the peaks with their 1-LOD
// support intervals and the pictures' paths. On half-sib data interval
// mapping runs the interval mapping window's half-sib scan (with its CSV
// copy of the profiles), composite interval mapping the engine on the data
// as a backcross, as their windows do; a line under each title names the
// model. A trait that cannot be mapped
// (TraitMappingObstacles) is named with the reason at the start and in the
// listings. Before any engine module runs or anything is written, the run is
// refused where no mapping's scan has a position on the map (the engine's
// scans have none where the data set's map function cannot map with its
// parameter, MapParameterProblem); a mapping whose scan has none (the two
// scans of half-sib data place them differently) is left out while the
// other runs, which the run says at the start and at the end. A half-sib
// grid that leaves its markers uncovered is named under the half-sib scan's
// title, as the reader warned of it. An X chromosome that the engine's
// scans leave out (its "-xchrom" word names no cross), or whose
// scores they take as missing where its cross cannot produce them, is named
// under each title of such a scan; one left out is named again at the end.
// A mapping whose result has a chromosome on which every fit of a trait
// failed names it after its peaks and again at the end. Exits with 1 when
// the file cannot be read, has no trait or no trait that can be mapped, a
// map function that cannot map with its parameter (but on half-sib data,
// whose interval mapping walks the grid), no mapping has a position to
// scan (but on an X chromosome that its scans leave out), or an engine step
// fails (a refusal before any engine step leaves no output folder that the
// run made); with 3 when the runs ended but left a mapping or the X
// chromosome out, or a chromosome whose every fit of a trait failed; else
// with 0.

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/chromosome_scan_positions.h"
#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/failed_chromosomes.h"
#include "analyses/scan/mapping_model.h"
#include "analyses/scan/peak_listing.h"
#include "analyses/scan/x_chromosome_scan.h"
#include "dataset/half_sib_grid_reader.h"
#include "dataset/trait_file_path.h"
#include "dataset/x_chromosome_cross.h"
#include "engine/modules/module_list.h"
#include "foundation/map_function_parameters.h"
#include "foundation/whole_file.h"
#include "platform/current_directory.h"
#include "results/graphs/result_pictures.h"

namespace fs = std::filesystem;

namespace {

// The exit status of a run that left an analysis out and ran the others, or
// whose results have a chromosome on which every fit of a trait failed.
constexpr int kAnalysisLeftOut = 3;

// The reader's texts end their lines with "\r\n" for the message boxes.
std::string ConsoleText(const std::string& text) {
  std::string lines;
  for (char c : text) {
    if (c != '\r') lines.push_back(c);
  }
  while (!lines.empty() && lines.back() == '\n') lines.pop_back();
  return lines;
}

// The folder named (created when missing), or a fresh one beside the source
// file: "<name>-results", else "<name>-results-2", ...; empty when it cannot
// be made.
std::string MakeOutputFolder(const std::string& named, const std::string& source) {
  std::error_code error;
  if (!named.empty()) {
    fs::create_directories(named, error);
    return fs::is_directory(named, error) ? fs::absolute(named).string() : std::string();
  }
  const fs::path base =
      fs::path(source).parent_path() / (fs::path(source).stem().string() + "-results");
  for (int number = 1; number < 1000; ++number) {
    const fs::path folder =
        number == 1 ? base : fs::path(base.string() + "-" + std::to_string(number));
    if (fs::create_directory(folder, error)) return folder.string();
    if (error) return {};
  }
  return {};
}

// The trait file of the run's data set, in the output folder, under a name
// that no file there has: a file of that name (the user's own, the source
// file itself where the output folder is its folder) is left as it is. The
// run made it for its own mappings and removes it when it ends.
class RunTraitFile {
 public:
  RunTraitFile(const std::string& folder, const std::string& source)
      : path_(FreeTraitFilePath((fs::path(folder) / fs::path(source).filename()).string(),
                                LiesOnDisk)) {}
  ~RunTraitFile() { Remove(); }
  RunTraitFile(const RunTraitFile&) = delete;
  RunTraitFile& operator=(const RunTraitFile&) = delete;

  const std::string& Path() const { return path_; }
  void Remove() const {
    std::error_code ignored;
    fs::remove(path_, ignored);
  }

 private:
  std::string path_;
};

// Takes back what a run that ends before any engine module ran wrote: the
// trait file, and the output folder when the run made it.
void RemoveUnusedOutput(const std::string& folder, bool folder_named,
                        const RunTraitFile& trait_file) {
  trait_file.Remove();
  std::error_code ignored;
  if (!folder_named) fs::remove(folder, ignored);  // only while it is empty
}

// Reads the source file; the reader writes the values of a data set of more
// than 320 traits into the run's trait file, from which its mappings page
// them.
SourceFile Read(const std::string& source, const RunTraitFile& trait_file) {
  std::ofstream traitFile(trait_file.Path());
  SourceFile file = ReadSourceFile(source, traitFile);
  if (file.data != nullptr) file.data->m_traitFile = trait_file.Path();
  return file;
}

struct Mapping {
  MappingMethod method;
  const char* folder;
  const char* title;
};

// The files of the run, with the results of the mappings that ran.
void PrintOutputs(const std::string& folder, const std::string& report, const CSourceData& data,
                  const std::string& source, const std::vector<const Mapping*>& ran) {
  std::string results;
  bool half_sib = false;
  bool engine = false;
  bool composite = false;
  for (const Mapping* mapping : ran) {
    results += (results.empty() ? "" : ", ") + std::string(mapping->folder) + "/";
    const bool model = MapsWithHalfSibModel(data, mapping->method);
    half_sib = half_sib || model;
    engine = engine || !model;
    composite = composite || mapping->method == MappingMethod::kComposite;
  }
  std::printf("\nThe output is in %s:\n", folder.c_str());
  std::printf("  temp.00m, temp.00c   the data set's map and cross parts\n");
  std::printf("  tmp.00m, tmp.00c     the engine's map and cross data (Linkgen, Popugen)\n");
  std::printf("  %-20s the basic statistics of the traits and markers (Tallyer)\n", report.c_str());
  std::printf(
      "  %-20s the mapping results (.qrt) with their peak reports and the\n"
      "                       pictures of their graphs (.png)\n",
      results.c_str());
  if (half_sib) {
    const std::string csv = "IM/" + MappingResultName(source, MappingMethod::kInterval) + ".csv";
    std::printf("  %-20s a copy of the half-sib profiles, to which every run appends\n",
                csv.c_str());
  }
  if (composite) {
    std::printf(
        "  Cofactor.txt         the cofactors of the last trait's composite interval mapping\n");
  }
  if (engine) std::printf("  cmd.txt              the engine commands of the last mapping\n");
  std::printf("  veltrix.log          the engine's log\n");
  std::printf("  veltrix.rc           the engine's settings, carried from run to run\n");
}

// Why the mapping's scan has no position on the data set's map (but on an
// X chromosome that it leaves out); empty when it has one. On half-sib data
// interval mapping walks the half-sib scan and composite interval mapping
// the engine's, so one may have positions where the other has none.
std::string NoPositionFor(const CSourceData& data, const Mapping& mapping) {
  return NoMappingScanPositionMessage(data, 0, mapping.method);
}

// Why the run is refused before any engine module runs: where no mapping's
// scan has a position, the first mapping's reason (for the engine's scans
// first the map function's problem with the data set's parameter,
// MapParameterProblem); empty when the run goes on. On half-sib data
// interval mapping walks the probability grid, which needs no map
// function: it runs while composite interval mapping is left out.
std::string RefusalBeforeAnyRun(const CSourceData& data, std::span<const Mapping> mappings) {
  for (const Mapping& mapping : mappings) {
    if (NoPositionFor(data, mapping).empty()) return "";
  }
  return NoPositionFor(data, mappings[0]);
}

// Why a mapping is left out, in a few words: the map function that cannot
// map with the data set's parameter, or the scan without a position.
const char* WhyLeftOut(const CSourceData& data) {
  return MapParameterProblem(data.m_mapFunction, data.m_mapParameter).empty()
             ? "its scan has no position on this map"
             : "the map function cannot map with the data set's parameter";
}

// Says, before any result is written, that the mapping is left out, with
// the model it would have used and why its scan has no position.
void PrintLeftOut(const CSourceData& data, const Mapping& mapping) {
  std::fprintf(stderr, "%s is left out: %s.\n", mapping.title, WhyLeftOut(data));
  const std::string model = MappingModelLine(data, mapping.method);
  if (!model.empty()) std::fprintf(stderr, "%s\n", model.c_str());
  std::fprintf(stderr, "%s\n", ConsoleText(NoPositionFor(data, mapping)).c_str());
}

// What the mapping's scan does with the data set's X chromosome; empty when
// it does nothing of note (or, on half-sib data, interval mapping walks the
// half-sib scan, which has no X chromosome of its own).
std::string XChromosomeLine(const CSourceData& data, const Mapping& mapping) {
  return MapsWithHalfSibModel(data, mapping.method) ? std::string() : XChromosomeScanNote(data);
}

// What the half-sib scan says of a grid that leaves its markers uncovered,
// as the reader warned; empty for the other scans.
std::string GridCoverageLines(const CSourceData& data, const Mapping& mapping) {
  return MapsWithHalfSibModel(data, mapping.method) ? HalfSibGridCoverageNote(data) : std::string();
}

// How a mapping analysis ended.
struct MappingEnd {
  bool ok = false;
  // The chromosomes on which every fit of a trait failed ("chromosome c4",
  // "chromosomes c2 and c4"); empty when there are none.
  std::string failed_chromosomes;
};

// Runs one mapping analysis into its subfolder and prints its peaks and the
// chromosomes on which every fit of a trait failed.
MappingEnd RunAndPrintMapping(const EngineDrivers& drivers, CSourceData& data,
                              const std::string& source, const Mapping& mapping,
                              const std::vector<std::string>& obstacles) {
  std::error_code error;
  fs::create_directory(mapping.folder, error);
  const std::string path =
      (fs::absolute(mapping.folder) / MappingResultName(source, mapping.method)).string();
  std::printf("\n%s: %s\n", mapping.title, path.c_str());
  const std::string model = MappingModelLine(data, mapping.method);
  if (!model.empty()) std::printf("%s\n", model.c_str());
  // A mapping refused for want of a position names the X chromosome in its
  // refusal.
  const std::string x_chromosome =
      NoPositionFor(data, mapping).empty() ? XChromosomeLine(data, mapping) : std::string();
  if (!x_chromosome.empty()) std::printf("%s\n", x_chromosome.c_str());
  const std::string grid = GridCoverageLines(data, mapping);
  if (!grid.empty()) std::printf("%s\n", grid.c_str());
  MappingChainResult result = RunMappingChain(drivers, data, mapping.method, path);
  MappingEnd end;
  if (!result.ok) {
    std::fprintf(stderr, "%s\n", ConsoleText(result.message).c_str());
    return end;
  }
  std::printf(
      "Peaks of the main test with their 1-LOD support intervals (* at or above the "
      "threshold):\n%s",
      FormatPeakListing(*result.result, obstacles).c_str());
  const std::string failed = FailedChromosomesMessage(*result.result, 0, obstacles);
  if (!failed.empty()) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", failed.c_str());
    end.failed_chromosomes =
        ChromosomesPhrase(*result.result, ChromosomesWithoutFit(*result.result, 0, obstacles));
  }
  const ResultPictures pictures = WriteResultPictures(std::move(result.result), path, mapping.title);
  std::printf("Pictures of its graphs:\n");
  for (const std::string& picture : pictures.written) std::printf("  %s\n", picture.c_str());
  if (!pictures.error.empty()) {
    std::fprintf(stderr, "%s\n", CannotCreateFileMessage(pictures.error).c_str());
    return end;
  }
  end.ok = true;
  return end;
}

// The chain of the command line; main's exit status.
int RunChain(int argc, char** argv) {
  std::string named_source;
  std::string named_folder;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--out" && i + 1 < argc && named_folder.empty()) {
      named_folder = argv[++i];
    } else if (named_source.empty() && word != "--out") {
      named_source = word;
    } else {
      named_source.clear();
      break;
    }
  }
  if (named_source.empty()) {
    std::fprintf(stderr, "usage: %s FILE.mcd [--out DIR]\n", argv[0]);
    return 2;
  }
  // Each line goes out as it is printed, so that a message on the standard
  // error stream stands among the lines of the output where it was said
  // (also when both go to one file or pipe), not ahead of them all.
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  const std::string source = fs::absolute(named_source).string();
  const std::string folder = MakeOutputFolder(named_folder, source);
  if (folder.empty()) {
    std::fprintf(stderr, "Cannot make an output folder.\n");
    return 1;
  }

  std::printf("Reading %s\n", source.c_str());
  const RunTraitFile trait_file(folder, source);
  const SourceFile file = Read(source, trait_file);
  if (!file.warnings.empty()) {
    std::printf("Warnings of the source-data reader:\n%s\n", ConsoleText(file.warnings).c_str());
  }
  if (file.result != 1) {
    std::fprintf(stderr, "%s cannot be read:\n%s\n", source.c_str(),
                 ConsoleText(file.error).c_str());
    RemoveUnusedOutput(folder, !named_folder.empty(), trait_file);
    return 1;
  }
  CSourceData& data = *file.data;
  std::printf("%d individuals, %d chromosomes, %d markers, %d traits, %d other traits.\n",
              data.m_sampleSize, data.m_chromosomeCount, data.m_totalMarkers, data.m_traitCount,
              data.m_otherTraitCount);
  if (data.m_traitCount < 1) {
    std::fprintf(stderr, "The data set has no trait: there is nothing to map.\n");
    RemoveUnusedOutput(folder, !named_folder.empty(), trait_file);
    return 1;
  }
  const Mapping mappings[] = {
      {MappingMethod::kInterval, "IM", "Interval mapping"},
      {MappingMethod::kComposite, "CIM", "Composite interval mapping"},
  };
  // Refused before any engine module runs or anything is written: a map
  // function that cannot map with the data set's parameter, and a map on
  // which no mapping has a position to scan.
  if (const std::string refusal = RefusalBeforeAnyRun(data, mappings); !refusal.empty()) {
    std::fprintf(stderr, "%s\n", ConsoleText(refusal).c_str());
    RemoveUnusedOutput(folder, !named_folder.empty(), trait_file);
    return 1;
  }
  const std::vector<std::string> obstacles = TraitMappingObstacles(data);
  bool any_mappable = false;
  for (std::size_t t = 0; t < obstacles.size(); ++t) {
    if (obstacles[t].empty()) {
      any_mappable = true;
    } else {
      std::printf("Trait %zu (%s) is not mapped: %s.\n", t + 1,
                  data.TraitName(static_cast<int>(t)).c_str(), obstacles[t].c_str());
    }
  }

  if (!platform::ChangeCurrentDirectory(folder)) {
    std::fprintf(stderr, "Cannot work in %s.\n", folder.c_str());
    return 1;
  }
  engine::ModuleRegistry modules;
  engine::register_engine_modules(modules);
  BayesianIntervalMapping bayesian;
  const EngineDrivers drivers(modules, bayesian);
  const std::string report = BasicStatisticsReportName(source);
  const ChainResult chain = RunBasicStatisticsChain(drivers, data, report);
  for (const ChainStep& step : chain.steps) {
    std::printf("%-8s %s\n", step.module.c_str(), step.run.RanToEnd() ? "done" : "failed");
  }
  if (!chain.ok) {
    std::fprintf(stderr, "%s\nThe output folder is %s.\n", chain.message.c_str(), folder.c_str());
    return 1;
  }
  if (!any_mappable) {
    std::fprintf(stderr, "No trait of the data set can be mapped.\nThe output folder is %s.\n",
                 folder.c_str());
    return 1;
  }
  // Before any result is written: a mapping whose scan has no position is
  // left out while another has one (RefusalBeforeAnyRun refused a map where
  // none has).
  std::vector<const Mapping*> to_run;
  std::vector<const Mapping*> left_out;
  for (const Mapping& mapping : mappings)
    (NoPositionFor(data, mapping).empty() ? to_run : left_out).push_back(&mapping);
  for (const Mapping* mapping : left_out) PrintLeftOut(data, *mapping);
  std::vector<std::pair<const Mapping*, std::string>> failed_chromosomes;
  for (const Mapping* mapping : to_run) {
    const MappingEnd end = RunAndPrintMapping(drivers, data, source, *mapping, obstacles);
    if (!end.ok) {
      std::fprintf(stderr, "The output folder is %s.\n", folder.c_str());
      return 1;
    }
    if (!end.failed_chromosomes.empty())
      failed_chromosomes.emplace_back(mapping, end.failed_chromosomes);
  }
  PrintOutputs(folder, report, data, source, to_run);
  const bool x_left_out =
      XChromosomeLeftOut(data) && std::any_of(to_run.begin(), to_run.end(), [&](const Mapping* m) {
        return !XChromosomeLine(data, *m).empty();
      });
  if (left_out.empty() && failed_chromosomes.empty() && !x_left_out) return 0;
  std::fflush(stdout);
  for (const Mapping* mapping : left_out) {
    std::fprintf(stderr, "%s was left out: %s.\n", mapping->title, WhyLeftOut(data));
  }
  for (const auto& [mapping, chromosomes] : failed_chromosomes) {
    std::fprintf(stderr, "%s holds no test on %s: every fit of a trait failed there.\n",
                 mapping->title, chromosomes.c_str());
  }
  if (x_left_out) std::fprintf(stderr, "%s\n", XChromosomeScanNote(data).c_str());
  return kAnalysisLeftOut;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return RunChain(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fflush(stdout);
    std::fprintf(stderr, "There is not enough memory for the analysis chain: it stops here.\n");
    return 1;
  }
}
