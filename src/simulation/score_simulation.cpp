#include "simulation/score_simulation.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "analyses/mim/mim_replicate_reader.h"
#include "analyses/mim/mim_search_model.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/text_line_file.h"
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

// The control file's QTL: a count from 1 to 12 (the models of a pass hold
// up to 13 QTL), then a chromosome and a position for each.
std::string ReadControlFile(const std::string& path, std::vector<ListedQtl>& qtl) {
  std::ifstream file(path);
  if (!file) return CannotOpen(path);
  int count = 0;
  file >> count;
  for (int k = 0; file && k < count && count <= kStartModels - 2; ++k) {
    ListedQtl entry;
    if (file >> entry.chromosome >> entry.position) qtl.push_back(entry);
  }
  if (count < 1 || count > kStartModels - 2 || static_cast<int>(qtl.size()) != count) {
    return FormatText(
        "The control file <%s> must list from 1 to %d QTL, each with its chromosome and "
        "position. ",
        path.c_str(), kStartModels - 2);
  }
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
struct ListedModel {
  std::vector<int> chromosomes;
  std::vector<double> positions;
};

bool ParseListedModel(const std::string& line, int chromosomeCount, ListedModel& model) {
  std::istringstream words(line);
  int q = -1;
  words >> q;
  if (!words || q < 0 || q >= kSummaryModels) return false;
  for (int k = 0; k < q; ++k) {
    int chromosome = -1;
    double position = 0.0;
    if (!(words >> chromosome >> position) || chromosome < 0 || chromosome >= chromosomeCount) {
      return false;
    }
    model.chromosomes.push_back(chromosome);
    model.positions.push_back(position);
  }
  return true;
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
  if (!files.internal) replicates.open(files.replicates);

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
    std::string line;
    ReadTextLine(replicates, line);
    std::istringstream range(line);
    std::string keyword;
    int first = 0;
    int last = 0;
    range >> keyword >> first >> last;
    for (int r = first; r <= last; ++r) {
      if (Cancelled(cancel)) return {};
      if (progress) progress(r);
      const MimReplicateBlock block = ReadReplicateBlock(replicates);
      if (!block.found || !block.complete || block.text.empty()) return kWrongReplicates;
      if (std::string refused = ParseReplicateData(block.text, r, *data_); !refused.empty()) {
        return refused;
      }
      if (r > kScoreSimulationLastReplicate) return {};
      if (r <= 0) continue;
      const std::string header = FormatText("\n=== Replication %d ===\n", r);
      result << header;
      side << header;
      if (!pass()) return {};
      if (!problem.empty()) return problem;
    }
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
  std::ifstream replicates(files.replicates);
  BuildMimData(0, *data_, record_);
  MimTwoGenotypeModels models = MakeTwoGenotypeModels(kSummaryModels, kSummaryGeneration, &record_);
  if (files.modelList.empty()) return {};
  TextLineFile list;
  if (!list.Open(files.modelList)) return CannotOpen(files.modelList);
  std::string line;
  list.ReadLine(line);
  list.ReadLine(line);
  const int count = std::atoi(line.c_str());
  const std::vector<int> allMainEffects(kSummaryModels, 1);
  const std::vector<int> noEpistasis(kSummaryModels * kSummaryModels, 0);
  for (int i = 1; i <= count; ++i) {
    if (Cancelled(cancel)) return {};
    if (progress) progress(i);
    table << FormatText("%d,", i);
    if (i > kScoreSimulationLastReplicate) break;
    const MimReplicateBlock block = ReadReplicateBlock(replicates);
    if (!block.found || !block.complete || block.text.empty()) return kWrongReplicates;
    if (std::string refused = ParseReplicateData(block.text, i, *data_); !refused.empty()) {
      return refused;
    }
    BuildMimData(0, *data_, record_);
    bool read = list.ReadLine(line);
    for (int j = 1; j <= kModelsPerReplicate; ++j) {
      ListedModel model;
      read = read && list.ReadLine(line) && list.ReadLine(line) && list.ReadLine(line);
      if (!read || !ParseListedModel(line, data_->m_chromosomeCount, model)) {
        return FormatText("Model %d of replicate %d in the model list <%s> cannot be read. ", j, i,
                          files.modelList.c_str());
      }
      const int q = static_cast<int>(model.chromosomes.size());
      model.chromosomes.resize(kSummaryModels, 0);
      model.positions.resize(kSummaryModels, 0.0);
      CMimTwoGenotypeModel& fitted = *models[q];
      FitAt(fitted, record_, allMainEffects, noEpistasis, model.chromosomes, model.positions, 50);
      table << FormatText("%.3f,", fitted.rsquared) << q << (j < kModelsPerReplicate ? "," : "\n");
    }
  }
  return "Finished  ";
}
