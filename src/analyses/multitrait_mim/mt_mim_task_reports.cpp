// The multi-trait MIM tasks that write result files of their own: the graph
// of every QTL's likelihood-ratio profile with its summary report, and the
// genetic correlations of the trait pairs of a trait-pair file.

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analyses/mim/qtl_scan_positions.h"
#include "analyses/multitrait_mim/mt_mim_tasks.h"
#include "analyses/multitrait_mim/mt_mim_text_file.h"
#include "analyses/multitrait_mim/mt_mim_trait_pair_file.h"
#include "dataset/bubble_sorts.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "results/qrt_info_block.h"

using namespace mt_mim_tasks;

namespace {

// The largest QTL count of a trait-pair line; from this count on the line is
// fitted with the sparse model.
constexpr int kMaxPairLineQtl = 19;
constexpr int kFirstSparsePairQtl = 10;
// The skipped trait-pair lines that the task's notes name; the result file
// names every one.
constexpr int kNamedSkippedLines = 10;

// The result file's name without its directory and extension: graph and
// summary files are named after it in the working directory.
std::string ResultStem(const std::string& resultFile) {
  const std::string name = GetPathPart(resultFile, 1);
  const std::string stem = GetPathPart(name, 4);
  return stem.empty() ? name : stem;
}

// The notes on the trait-pair lines the task skipped: their count and the
// first of them.
std::string SkippedLineNotes(const std::vector<MtMimTraitPairLine>& lines) {
  std::string named;
  int count = 0;
  for (const MtMimTraitPairLine& line : lines) {
    if (!line.skipped.empty() && ++count <= kNamedSkippedLines) named += "\n" + line.skipped;
  }
  if (count == 0) return "";
  std::string notes =
      FormatText("%d trait-pair line%s skipped:", count, count == 1 ? "" : "s") + named;
  if (count > kNamedSkippedLines) {
    notes +=
        FormatText("\nand %d more, each named in the result file.", count - kNamedSkippedLines);
  }
  return notes;
}

// The pair lines that a file which left no pair to fit holds, by their
// numbers: those that name two traits the task can fit, or all of them when
// none does.
std::string PairLinesHeld(const MtMimTraitPairLines& read) {
  const MtMimPairLineNumbers& naming = read.naming;
  const MtMimPairLineNumbers& held = read.held;
  if (naming.count == 1) return FormatText("it holds one that does, numbered %d", naming.first);
  if (naming.count > 1) {
    return FormatText("it holds %d that do, numbered %d to %d", naming.count, naming.first,
                      naming.last);
  }
  if (held.count == 0) return "it holds no pair line";
  if (held.count == 1) return FormatText("its one pair line, numbered %d, does not", held.first);
  return FormatText("none of its %d pair lines, numbered %d to %d, does", held.count, held.first,
                    held.last);
}

// One test position of a scanned QTL: its marker interval, the LR of each
// trait for the QTL's effects and the QTL's additive effect on each trait.
struct GraphPoint {
  int marker = 0;
  double position = 0.0;
  std::vector<double> lr;
  std::vector<double> effect;
};

struct QtlProfile {
  int population = 0;
  int chromosome = 0;
  std::vector<GraphPoint> points;
};

int AdditiveEffectOf(const CMtMimPopulation& pop, int qtl) {
  for (int a = 0; a < pop.included; ++a) {
    const MtMimEffectDescriptor& d = pop.descriptors[pop.includedEffects[a]];
    if (d.kind == 0 && d.qtl1 == qtl) return a;
  }
  return -1;
}

// The profile point of QTL j of population p at its current position: the
// whole model, then per trait the model without the QTL's effects on it.
GraphPoint ProfilePoint(MtMimTaskBlock& block, int p, int j) {
  CMtMimSparseModel& model = *block.model;
  GraphPoint point;
  model.ClearEffectMasks();
  const double full = RunMtMimFit(model, 1, -1, 0, QtlLists(block), PairLists(block), "");
  Append(block, "\n======= Whole ======\n");
  model.DumpToFile(10, 0);
  const CMtMimPopulation& pop = model.Pop(p);
  const int additive = AdditiveEffectOf(pop, j);
  for (int t = 0; t < pop.m_mtnum; ++t) {
    point.effect.push_back(!std::isnan(full) && additive >= 0 ? pop.effect[t][additive] : 0.0);
  }
  for (int t = 0; t < pop.m_mtnum; ++t) {
    model.ClearEffectMasks();
    model.MaskQtlEffects(p, t, j);
    const double restricted = RunMtMimFit(model, 1, -1, 0, QtlLists(block), PairLists(block), "");
    if (!std::isnan(full) && std::isnan(restricted))
      Append(block, "\n" + model.FitMessage() + "\n");
    // A failed fit gives no evidence: LR 0.
    point.lr.push_back(std::isnan(full) || std::isnan(restricted) ? 0.0
                                                                  : 2.0 * (full - restricted));
  }
  return point;
}

// False when the file cannot be created.
bool WriteGraphFile(const MtMimTaskBlock& block, const std::vector<QtlProfile>& profiles) {
  const MtMimSettings& settings = *block.settings;
  const CSourceData& source = *block.source;
  std::ofstream file(ResultStem(settings.resultFile) + ".qrt");
  if (!file) return false;
  file << "#=# Graphic Format of Mapping Result #=#\n#=# Used by Davozar AVI Veltrixian V2.5 #=#\n";
  std::vector<int> traitCounts;
  std::vector<std::vector<int>> traitLists;
  for (int p = 0; p < settings.popCount; ++p) {
    traitCounts.push_back(settings.traits[p].count);
    traitLists.emplace_back(settings.traits[p].index.begin(),
                            settings.traits[p].index.begin() + settings.traits[p].count);
  }
  WriteQrtInfoBlockMtMim(file, source, settings.popCount,
                         std::span<const int>(settings.popIndex.data(), settings.popCount),
                         traitCounts, traitLists, {});
  for (int p = 0; p < block.model->m_popnum; ++p) {
    file << FormatText("------------------------- Population %d -------------------------\n", p);
    for (int t = 0; t < block.model->Pop(p).m_mtnum; ++t) {
      file << FormatText("------------------------- Trait %d -------------------------\n\n-s\n", t);
      for (const QtlProfile& profile : profiles) {
        if (profile.population != p) continue;
        // Each point at its map position (in Morgans), on the map of the
        // info block's marker lines, where the result graph draws it and
        // the dialog shows the QTL.
        for (const GraphPoint& point : profile.points) {
          file << FormatText("%2d  %2d  %8.4f %8.4f 0 0  %f 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n",
                             profile.chromosome + 1, point.marker + 1, point.position * 0.01,
                             point.lr[t], point.effect[t]);
        }
      }
      file << "\n-e\n\n";
    }
  }
  file.close();
  return static_cast<bool>(file);
}

}  // namespace

MtMimTaskStatus MtMimTaskGraph(MtMimTaskBlock& block) {
  MtMimSettings& settings = *block.settings;
  CMtMimSparseModel& model = *block.model;
  std::vector<QtlProfile> profiles;
  for (int p = 0; p < settings.popCount && p < model.m_popnum; ++p) {
    MtMimQtlList& list = settings.qtl[p];
    for (int j = 0; j < list.count && j < model.Pop(p).m_qtlnum; ++j) {
      const std::vector<double> candidates = GetQtlScanPositions(
          j, *block.source, list.count, list.chrom.data(), list.pos.data(), ScanStep(block));
      QtlProfile profile;
      profile.population = p;
      profile.chromosome = list.chrom[j];
      const double own = list.pos[j];
      for (double x : candidates) {
        if (Cancelled(block)) {
          list.pos[j] = own;
          model.ClearEffectMasks();
          return MtMimTaskStatus::kCancelled;
        }
        list.pos[j] = x;
        block.progress.population = p;
        block.progress.qtl = j;
        block.progress.chromosome = profile.chromosome;
        block.progress.position = x;
        GraphPoint point = ProfilePoint(block, p, j);
        point.marker = block.source->GetMarkerBefore(profile.chromosome, x);
        point.position = x;
        profile.points.push_back(std::move(point));
      }
      list.pos[j] = own;
      if (!profile.points.empty()) profiles.push_back(std::move(profile));
    }
  }
  if (!WriteGraphFile(block, profiles) && block.failure.empty()) {
    block.failure = CannotCreateFileMessage(ResultStem(settings.resultFile) + ".qrt");
  }
  model.ClearEffectMasks();
  return MtMimTaskStatus::kDone;
}

void MtMimTaskSummary(MtMimTaskBlock& block) {
  const std::string summary = ResultStem(block.settings->resultFile) + "-sum.txt";
  if (!std::ofstream(summary) && block.failure.empty()) {
    block.failure = CannotCreateFileMessage(summary);
  }
  block.logLikelihood =
      RunMtMimFit(*block.model, 1, -1, 1, QtlLists(block), PairLists(block), summary);
  NoteFit(block, block.logLikelihood, *block.model);
}

MtMimTaskStatus MtMimTaskTraitPairs(MtMimTaskBlock& block) {
  MtMimSettings& settings = *block.settings;
  const CSourceData& source = *block.source;
  block.logLikelihood = 0.0;
  if (std::string refusal = TraitPairTraitsRefusal(source); !refusal.empty()) {
    block.failure = refusal;
    return MtMimTaskStatus::kFailed;
  }
  if (block.traitPairs == nullptr) return MtMimTaskStatus::kDone;
  // The whole file is checked before the first fit.
  // The pairs are fitted on the first selected population with two trait
  // columns, into which each line's traits are loaded.
  const int population = settings.popIndex[0];
  const int start = static_cast<int>(settings.speed);
  const MtMimTraitPairLines read = ReadTraitPairLines(*block.traitPairs, settings.traitPairFile,
                                                      source, population, start, kMaxPairLineQtl);
  const std::vector<MtMimTraitPairLine>& lines = read.lines;
  block.notes = SkippedLineNotes(lines);
  const int traits = PopulationTraitCount(source, population);
  CMtMimData pairData;
  if (BuildMtMimData(source, pairData,
                     CMtMimSelection{1, {population}, {2}, {{0, traits > 1 ? 1 : 0}}}) != 0) {
    block.failure = "The data set does not hold the selected traits of every selected population. ";
    return MtMimTaskStatus::kFailed;
  }
  int fitted = 0;
  for (const MtMimTraitPairLine& line : lines) {
    if (Cancelled(block)) return MtMimTaskStatus::kCancelled;
    if (!line.skipped.empty()) {
      Append(block, "         Skipped " + line.skipped + "\n");
      continue;
    }
    ++fitted;
    MtMimQtlList list = line.qtl;
    const int m = list.count;
    SortQtlsWithEpistasis(m, list.chrom.data(), list.pos.data(), 0, nullptr, nullptr);
    settings.qtl[0] = list;
    settings.pairs[0].count = 0;
    block.progress.line = line.number;
    block.progress.trait1 = line.trait1;
    block.progress.trait2 = line.trait2;
    const int counts[] = {m};
    std::unique_ptr<CMtMimModelBase> model;
    if (m < kFirstSparsePairQtl) {
      model = std::make_unique<CMtMimModel>(counts, &pairData, settings.resultFile);
    } else {
      model = std::make_unique<CMtMimSparseModel>(counts, &pairData, settings.resultFile);
    }
    model->SetAllEpistasis(0);
    LoadTraitPair(*model, source, line.trait1, line.trait2);
    model->SetQtlPositions(0, list.chrom.data(), list.pos.data());
    model->ComputeTraitMoments();
    block.logLikelihood = model->Fit(1, "");
    if (std::isnan(block.logLikelihood) && block.failure.empty()) {
      block.failure = FormatText("Trait pair line %d: ", line.number) + model->FitMessage();
    }
    Append(block, FormatText("%6d   ", line.number));
    model->DumpToFile(15, 0);
    if (const int left = model->LeftOutIndividuals(0); left > 0) {
      Append(block, FormatText("         %d individual(s) left out of the fit: a trait of the "
                               "pair is missing\n",
                               left));
    }
  }
  if (fitted == 0) {
    // The first line comes from the dialog's Speed box (labelled Start while
    // this task is chosen), which a scan may have left above the file's
    // pairs: the message names the box and the lines it may give.
    block.failure = FormatText(
        "No trait pair was fitted: %s holds no pair line numbered %d or more, between "
        "\"#begin\" and \"#end\", that names two traits of the data set; %s. The Speed box "
        "gives the trait-pair task's first line (its label reads Start while the task is "
        "chosen). ",
        settings.traitPairFile.c_str(), start, PairLinesHeld(read).c_str());
    return MtMimTaskStatus::kFailed;
  }
  return MtMimTaskStatus::kDone;
}
