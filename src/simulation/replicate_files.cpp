#include "simulation/replicate_files.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <deque>
#include <utility>
#include <vector>

#include "foundation/format_text.h"
#include "foundation/random_numbers.h"
#include "foundation/staged_file.h"
#include "foundation/status_progress.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"
#include "simulation/replicate_generator.h"
#include "simulation/replicate_text.h"
#include "simulation/variance_components.h"

namespace {

constexpr int kReplicatesPerFile = 1000;

// The first `count` words of a line, empty texts where it has fewer.
std::vector<std::string> FirstWords(const std::string& line, int count) {
  std::vector<std::string> words;
  int position = -1;
  for (int w = 0; w < count; ++w) words.push_back(GetNextToken(position, line));
  return words;
}

// Each trait's residual variance, or the message that refuses the study.
std::string ResidualVariances(const CSimulationParams& params, std::vector<double>& variances) {
  for (int t = 0; t < params.m_traitnum; ++t) {
    const double vg = TraitVarianceComponents(params, t).vg;
    if (!(vg > 0.0)) {
      return NoGeneticVarianceProblem(t);
    }
    variances.push_back(ResidualVariance(vg, params.m_heritability[static_cast<std::size_t>(t)]));
  }
  return {};
}

struct ReplicateFile {
  ReplicateFile(std::string path, int firstReplicate, int lastReplicate)
      : file(std::move(path)), first(firstReplicate), last(lastReplicate) {}
  StagedFile file;
  int first;
  int last;
};

// Creates every replicate file with its "#TotalRep" line; throws at the
// first that cannot be created.
void CreateReplicateFiles(const CSimulationParams& params, const std::string& folder,
                          const std::string& name, std::deque<ReplicateFile>& files) {
  const int count = (params.m_repnum + kReplicatesPerFile - 1) / kReplicatesPerFile;
  for (int f = 0; f < count; ++f) {
    const int first = f * kReplicatesPerFile + 1;
    const int last = std::min(first + kReplicatesPerFile - 1, params.m_repnum);
    ReplicateFile& replicates = files.emplace_back(
        StudyFilePath(folder, name + FormatText("SimuRep-%d.dat", f + 1)), first, last);
    replicates.file.Create();
    replicates.file.stream() << FormatText("#TotalRep %d %d\n", first, last);
    replicates.file.Close();
  }
}

}  // namespace

std::string StudyFilePath(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

void WriteSimulatedQtlFile(const CSimulationParams& params, const std::string& path) {
  std::string text =
      "=== QTL information ===\n"
      "// QTL number of each trait and chromosome //\n"
      "// number, cM, effect, LOD1-left1, right1, LOD2-left2, right2 ...... //\n";
  for (int t = 0; t < params.m_traitnum; ++t) {
    const auto trait = static_cast<std::size_t>(t);
    const QtlMatrix& additive = params.IsF2() ? params.m_addmatrix[trait] : params.m_bceffect[trait];
    text += FormatText("\n-qtls of trait %d\n", t + 1);
    int q = 0;
    for (const std::vector<double>& positions : params.m_qtlpos[trait]) {
      text += FormatText("%d ", static_cast<int>(positions.size()));
      for (double position : positions) {
        const double dominance = params.IsF2() ? params.m_dommatrix[trait][q][q] : 0.0;
        text += FormatText("%.1f  %.3f  %.3f  %.1f  %.1f  %.1f  %.1f  ", position, additive[q][q],
                           dominance, position, position, position, position);
        ++q;
      }
      text += "\n";
    }
  }
  text += "\n-end\n";
  StagedFile file(path);
  file.Create();
  file.stream() << text;
  file.Commit();
}

bool WriteSimulationReplicates(CSimulationParams& params, CSourceData& data,
                               const std::string& folder, const std::string& name) {
  std::vector<double> residualVariances;
  std::string problem = CheckSimulationStudy(params);
  if (problem.empty()) problem = ResidualVariances(params, residualVariances);
  if (!problem.empty()) throw UserError(problem);
  std::deque<ReplicateFile> files;
  CreateReplicateFiles(params, folder, name, files);
  for (int t = 0; t < params.m_traitnum; ++t) {
    data.m_traits[static_cast<std::size_t>(t)].m_name = FormatText("Trait_%d", t + 1);
  }
  params.m_seed = ValidRandomSeed(params.m_seed);
  ReplicateGenerator generator(data, params, residualVariances);
  StatusProgress progress(params.m_repnum);
  for (ReplicateFile& replicates : files) {
    replicates.file.Reopen();
    for (int k = replicates.first; k <= replicates.last; ++k) {
      progress.Step();
      data.m_fileId = FormatText("%d", params.m_seed);
      generator.SimulateReplicate(&params.m_seed);
      replicates.file.stream() << FormatText("#SReplicate %d\n", k) << FormatSimulatedDataSet(data)
                               << FormatText("\n#EReplicate %d\n", k);
    }
    replicates.file.Commit();
  }
  return ExtractReplicate(files.front().file.path(), StudyFilePath(folder, name + ".mcd"), 1);
}

bool ExtractReplicate(const std::string& source, const std::string& target, int replicate) {
  const std::string text = ReadTextFile(source);
  int position = 0;
  const std::vector<std::string> range = FirstWords(GetNextLine(position, text), 3);
  if (range[0] != "#TotalRep" || replicate < std::atoi(range[1].c_str()) ||
      replicate > std::atoi(range[2].c_str())) {
    return false;
  }
  for (;;) {
    const std::string line = GetNextLine(position, text);
    if (line.empty()) return false;
    const std::vector<std::string> head = FirstWords(line, 2);
    if (head[0] == "#SReplicate" && std::atoi(head[1].c_str()) == replicate) break;
  }
  StagedFile file(target);
  file.Create();
  for (;;) {
    // A replicate without its end line is not copied: the staged file goes.
    const std::string line = GetNextLine(position, text);
    if (line.empty()) return false;
    file.stream() << line << '\n';
    if (FirstWords(line, 1)[0] == "#EReplicate") {
      file.Commit();
      return true;
    }
  }
}
