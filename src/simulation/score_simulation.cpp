#include "simulation/score_simulation.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "analyses/mim/mim_replicate_reader.h"
#include "analyses/mim/mim_search_model.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/text_line_file.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"

namespace {

constexpr int kStartModels = 14;    // 0 to 13 QTL
constexpr int kSummaryModels = 12;  // 0 to 11 QTL
constexpr int kStartGeneration = 1;
constexpr int kSummaryGeneration = 2;
constexpr int kModelsPerReplicate = 7;
constexpr const char* kWrongReplicates = "Wrong simulation data filename format! ";

// The fixed QTL of the profile: the first at 15 cM of the first chromosome,
// the second walking the second chromosome in 1-cM steps from 0.01 cM.
constexpr double kFirstQtlPosition = 15.0;
constexpr double kProfileStart = 0.01;
constexpr double kProfileEnd = 110.0;

std::string CannotOpen(const std::string& path) {
  return FormatText("Veltrixpad cannot open the file <%s>. ", path.c_str());
}

bool Cancelled(const std::atomic<bool>* cancel) { return cancel != nullptr && cancel->load(); }

struct ListedQtl {
  int chromosome = 0;
  double position = 0.0;
};

// A QTL list as the control file and the model list write it: a count, then
// a chromosome and a position for each QTL, every word read whole; words
// after the last QTL are ignored. Nothing when a word is missing or is not
// a number of its kind.
std::optional<std::vector<ListedQtl>> ReadQtlList(std::string_view text) {
  const std::vector<std::string_view> words = SplitWords(text);
  const std::optional<int> count = words.empty() ? std::nullopt : WholeNumber(words[0]);
  if (!count || *count < 0 || static_cast<std::size_t>(*count) > (words.size() - 1) / 2) {
    return std::nullopt;
  }
  std::vector<ListedQtl> qtl;
  for (std::size_t at = 1; qtl.size() < static_cast<std::size_t>(*count); at += 2) {
    const std::optional<int> chromosome = WholeNumber(words[at]);
    const std::optional<double> position = FiniteNumber(words[at + 1]);
    if (!chromosome || !position) return std::nullopt;
    qtl.push_back({*chromosome, *position});
  }
  return qtl;
}

// The control file's QTL: a count from 1 to 12 (the models of a pass hold
// up to 13 QTL), then a chromosome and a position for each.
std::string ReadControlFile(const std::string& path, std::vector<ListedQtl>& qtl) {
  std::ifstream file(path);
  if (!file) return CannotOpen(path);
  std::ostringstream text;
  text << file.rdbuf();
  const std::optional<std::vector<ListedQtl>> listed = ReadQtlList(text.str());
  if (!listed || listed->empty() || static_cast<int>(listed->size()) > kStartModels - 2) {
    return FormatText(
        "The control file <%s> must list from 1 to %d QTL, each with its chromosome and "
        "position. ",
        path.c_str(), kStartModels - 2);
  }
  qtl = *listed;
  return {};
}

// Fits the model to the record at the QTL; returns the log-likelihood.
double FitAt(CMimTwoGenotypeModel& model, CMimData& record, const std::vector<int>& mainEffects,
             const std::vector<int>& epistasis, const std::vector<int>& chromosomes,
             const std::vector<double>& positions, int emFirst) {
  model.SetData(&record);
  model.SetMainEffects(mainEffects.data());
  model.SetEpistasis(epistasis.data());
  model.SetQtlPositions(chromosomes.data(), positions.data());
  return model.Fit(1, emFirst, -1, -1);
}

// The profile of the second QTL against the first, written to "LRs.txt";
// false when cancelled.
bool WriteFixedLrProfile(MimTwoGenotypeModels& models, CMimData& record,
                         const std::atomic<bool>* cancel, std::string& problem) {
  const double single = FitAt(*models[1], record, {1}, {0}, {0}, {kFirstQtlPosition}, 3);
  std::vector<double> ratios;
  for (double x = kProfileStart; x < kProfileEnd; x += 1.0) {
    if (Cancelled(cancel)) return false;
    const double pair = FitAt(*models[2], record, {1, 1}, {1}, {0, 1}, {kFirstQtlPosition, x}, 30);
    ratios.push_back(2.0 * (pair - single));
  }
  std::ofstream file(kLrProfileFile, std::ios::trunc);
  for (double ratio : ratios) file << FormatText("%f\n", ratio);
  if (!file) problem = CannotCreateFileMessage(kLrProfileFile);
  return true;
}

// One model of the model list: its QTL count (0 to 11) and their
// chromosomes (from 0) and positions.
std::optional<std::vector<ListedQtl>> ReadListedModel(const std::string& line,
                                                      int chromosomeCount) {
  std::optional<std::vector<ListedQtl>> model = ReadQtlList(line);
  const auto onTheMap = [chromosomeCount](const ListedQtl& qtl) {
    return qtl.chromosome >= 0 && qtl.chromosome < chromosomeCount;
  };
  if (!model || static_cast<int>(model->size()) >= kSummaryModels ||
      !std::all_of(model->begin(), model->end(), onTheMap)) {
    return std::nullopt;
  }
  return model;
}

// Reads the replicate of block `place` of the replicate file `file` into
// the data set; returns "" or why it cannot.
std::string LoadReplicate(ReplicateBlocks& blocks, int place, const std::string& file,
                          CSourceData& data) {
  MimReplicateBlock block;
  if (std::string refused = blocks.Read(place, block); !refused.empty()) {
    return blocks.Started() || !blocks.NotTextRefusal().empty() ? refused : kWrongReplicates;
  }
  if (block.text.empty()) return kWrongReplicates;
  return ParseReplicateData(block, file, data);
}

}  // namespace

std::string ScoreSideFileName(const std::string& result) {
  return result.substr(0, result.size() >= 4 ? result.size() - 4 : 0) + "-gsrlt.txt";
}

ScoreSimulation::ScoreSimulation(const CSourceData& current)
    : data_(std::make_unique<CSourceData>(current.m_sampleSize, current.m_chromosomeCount,
                                          current.m_maxMarkers)) {
  current.CopyTo(*data_);
}

ScoreSimulation::~ScoreSimulation() { FreeMimData(record_); }

std::string ScoreSimulation::Start(const ScoreSimulationFiles& files, const Progress& progress,
                                   const std::atomic<bool>* cancel) {
  if (!files.internal && files.replicates.empty()) return "Please input simulation filename! ";
  std::vector<ListedQtl> listed;
  if (!files.control.empty()) {
    if (std::string problem = ReadControlFile(files.control, listed); !problem.empty()) {
      return problem;
    }
  } else if (data_->m_chromosomeCount < 2) {
    return "The likelihood-ratio profile needs a data set of two chromosomes or more. ";
  }
  std::ofstream result(files.result, std::ios::trunc);
  if (!result) return CannotCreateFileMessage(files.result);
  const std::string sidePath = ScoreSideFileName(files.result);
  std::ofstream side(sidePath, std::ios::trunc);
  if (!side) return CannotCreateFileMessage(sidePath);
  std::ifstream replicates;
  if (!files.internal) replicates.open(files.replicates, std::ios::binary);

  BuildMimData(0, *data_, record_);
  MimTwoGenotypeModels models = MakeTwoGenotypeModels(kStartModels, kStartGeneration, &record_);
  std::string problem;
  // One analysis of the data set as it is now; false when cancelled.
  auto pass = [&]() {
    BuildMimData(0, *data_, record_);
    if (listed.empty()) {
      if (!WriteFixedLrProfile(models, record_, cancel, problem)) return false;
      result << "1\n";
    } else {
      const int n = static_cast<int>(listed.size());
      for (int q = n - 1; q <= n + 1; ++q) models[q]->SetData(&record_);
      std::vector<ListedQtl> order = listed;
      for (int k = 1; k <= n; ++k) {
        const ListedQtl& last = order.back();
        result << FormatText("1 - found %dth QTL   -->   %d     %.2f\n", k, last.chromosome,
                             last.position);
        std::swap(order[static_cast<std::size_t>(k - 1)], order.back());
      }
    }
    result << "\n";
    return true;
  };

  if (files.internal) {
    if (progress) progress(1);
    if (!pass()) return {};
  } else {
    ReplicateBlocks blocks(replicates, files.replicates);
    const std::optional<ReplicateRange>& range = blocks.Range();
    if (!range) {
      const std::string binary = blocks.NotTextRefusal();
      return binary.empty() ? kWrongReplicates : binary;
    }
    // Replicates 1 to 1000 of the range are analysed; replicate r is the
    // file's block of place r - first + 1.
    const int first = std::max(range->first, 1);
    const int last = std::min(range->last, kScoreSimulationLastReplicate);
    if (first > last) {
      return InputProblem(files.replicates, 1,
                          FormatText("\"#TotalRep %d %d\" names no replicate from 1 to %d",
                                     range->first, range->last, kScoreSimulationLastReplicate));
    }
    for (int r = first; r <= last; ++r) {
      if (Cancelled(cancel)) return {};
      if (progress) progress(r);
      // No file holds more blocks than an int counts.
      const long long place = static_cast<long long>(r) - range->first + 1;
      if (place > std::numeric_limits<int>::max()) return kWrongReplicates;
      if (std::string refused =
              LoadReplicate(blocks, static_cast<int>(place), files.replicates, *data_);
          !refused.empty()) {
        return refused;
      }
      const std::string header = FormatText("\n=== Replication %d ===\n", r);
      result << header;
      side << header;
      if (!pass()) return {};
      if (!problem.empty()) return problem;
    }
    // A range beyond replicate 1000 ends with it, without the end lines.
    if (range->last > kScoreSimulationLastReplicate) return {};
    result << "\n=== End ===\n";
    side << "\n=== End ===\n";
  }
  if (!problem.empty()) return problem;
  return "Simulation operation has finished";
}

std::string ScoreSimulation::Summary(const ScoreSimulationFiles& files, const Progress& progress,
                                     const std::atomic<bool>* cancel) {
  std::ofstream table(kModelR2File, std::ios::trunc);
  if (!table) return CannotCreateFileMessage(kModelR2File);
  std::ifstream replicates(files.replicates, std::ios::binary);
  BuildMimData(0, *data_, record_);
  MimTwoGenotypeModels models = MakeTwoGenotypeModels(kSummaryModels, kSummaryGeneration, &record_);
  if (files.modelList.empty()) return {};
  TextLineFile list;
  if (!list.Open(files.modelList)) return CannotOpen(files.modelList);
  std::string line;
  list.ReadLine(line);
  list.ReadLine(line);
  const std::optional<int> replicateCount = WholeNumber(TrimWhitespace(line));
  if (!replicateCount) {
    return FormatText(
        "The replicate count \"%s\" on line 2 of the model list <%s> is not a whole number. ",
        TrimWhitespace(line).c_str(), files.modelList.c_str());
  }
  const int count = *replicateCount;
  ReplicateBlocks blocks(replicates, files.replicates);
  const std::vector<int> allMainEffects(kSummaryModels, 1);
  const std::vector<int> noEpistasis(kSummaryModels * kSummaryModels, 0);
  for (int i = 1; i <= count; ++i) {
    if (Cancelled(cancel)) return {};
    if (progress) progress(i);
    table << FormatText("%d,", i);
    if (i > kScoreSimulationLastReplicate) break;
    if (std::string refused = LoadReplicate(blocks, i, files.replicates, *data_);
        !refused.empty()) {
      if (blocks.Held() > 0) {
        // The file ends before the list's replicate i: say what the list
        // may count.
        refused += FormatText(
            "; the replicate count %d on line 2 of the model list <%s> counts the file's "
            "replicates from 1, here 1 to %d",
            count, files.modelList.c_str(), *blocks.Held());
      }
      return refused;
    }
    BuildMimData(0, *data_, record_);
    bool read = list.ReadLine(line);
    for (int j = 1; j <= kModelsPerReplicate; ++j) {
      read = read && list.ReadLine(line) && list.ReadLine(line) && list.ReadLine(line);
      const std::optional<std::vector<ListedQtl>> model =
          read ? ReadListedModel(line, data_->m_chromosomeCount) : std::nullopt;
      if (!model) {
        return FormatText("Model %d of replicate %d in the model list <%s> cannot be read. ", j, i,
                          files.modelList.c_str());
      }
      const int q = static_cast<int>(model->size());
      std::vector<int> chromosomes(kSummaryModels, 0);
      std::vector<double> positions(kSummaryModels, 0.0);
      for (int k = 0; k < q; ++k) {
        chromosomes[static_cast<std::size_t>(k)] = (*model)[static_cast<std::size_t>(k)].chromosome;
        positions[static_cast<std::size_t>(k)] = (*model)[static_cast<std::size_t>(k)].position;
      }
      CMimTwoGenotypeModel& fitted = *models[q];
      FitAt(fitted, record_, allMainEffects, noEpistasis, chromosomes, positions, 50);
      table << FormatText("%.3f,", fitted.rsquared) << q << (j < kModelsPerReplicate ? "," : "\n");
    }
  }
  return "Finished  ";
}
