// The MIM part of a ".qrt" file ("-startme" QTL rows, "-endm" epistasis rows,
// "-ende") and the QTL information file that reading it writes beside the
// result ("<name>-mimq.qtl"), with the support intervals of the peak report.

#include <cmath>
#include <fstream>

#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "results/mapping_result.h"
#include "results/qrt_lines.h"

namespace {

// Limits of the MIM part: chromosome indexes 0 to 49, 30 QTL on one
// chromosome, 50 epistasis rows; further rows are passed over.
constexpr int kMimChromosomes = 50;
constexpr int kMimQtlPerChromosome = 30;
constexpr int kMimEpistasisRows = 50;
// A peak of the report gives a QTL its support intervals when it lies less
// than this many cM from the QTL.
constexpr double kPeakMatchDistance = 3.0;

struct MimQtl {
  double position = 0.0;
  double additive = 0.0;
  double dominance = 0.0;
};

struct MimModel {
  std::vector<std::vector<MimQtl>> qtls = std::vector<std::vector<MimQtl>>(kMimChromosomes);
  std::vector<QtlEpistasisRecord> pairs;
};

bool EndsQtlRows(std::string_view line) {
  return line.starts_with("-endm") || line.starts_with("-ende");
}

// Reads the QTL rows from the line after "-startme" and the epistasis rows
// after "-endm"; a model without epistasis ends its QTL rows at "-ende".
MimModel ReadMimModel(const std::vector<std::string_view>& lines, std::size_t line,
                      bool dominance_lines) {
  MimModel model;
  LineTokens tokens;
  for (line = NextFilledLine(lines, line); line < lines.size() && !EndsQtlRows(lines[line]);
       line = NextFilledLine(lines, line + 1)) {
    tokens.Assign(lines[line], 5);
    const int chromosome = tokens.Integer(1);
    MimQtl qtl{tokens.Number(2), tokens.Number(4), 0.0};
    if (dominance_lines) {
      // F2-type data: the next line holds the QTL's dominance effect.
      const std::size_t next = NextFilledLine(lines, line + 1);
      if (next == lines.size() || EndsQtlRows(lines[next])) break;
      qtl.dominance = LineTokens(lines[next], 5).Number(4);
      line = next;
    }
    if (chromosome >= 0 && chromosome < kMimChromosomes &&
        model.qtls[chromosome].size() < static_cast<std::size_t>(kMimQtlPerChromosome)) {
      model.qtls[chromosome].push_back(qtl);
    }
  }
  if (line == lines.size() || !lines[line].starts_with("-endm")) return model;
  for (line = NextFilledLine(lines, line + 1);
       line < lines.size() && !lines[line].starts_with("-ende") &&
       model.pairs.size() < static_cast<std::size_t>(kMimEpistasisRows);
       line = NextFilledLine(lines, line + 1)) {
    tokens.Assign(lines[line], 6);
    model.pairs.push_back({tokens.Integer(1), tokens.Integer(2), tokens.Number(4), tokens.Text(5)});
  }
  return model;
}

// A value as the peak report prints it (two decimals) and its readers take it.
double AsReported(double value) { return ParseNumber(FormatText("%.2f", value)); }

// The result path with its extension replaced by "-mimq.qtl".
std::string MimQtlPath(const std::string& path) {
  const std::string extension = GetPathPart(path, 3);
  const std::string stem =
      extension.empty() ? path : path.substr(0, path.size() - extension.size() - 1);
  return stem + "-mimq.qtl";
}

}  // namespace

void CMappingResult::ReadMimPart(const std::vector<std::string_view>& lines,
                                 const std::string& path) {
  std::size_t start = 0;
  while (start < lines.size() && !lines[start].starts_with("-startme")) ++start;
  if (start == lines.size()) return;
  const MimModel model = ReadMimModel(lines, start + 1, m_crosscode != 2);

  std::string text =
      "=== QTL information ===\n"
      "// QTL number of each trait and chromosome //\n"
      "// number, cM, effect, LOD1-left1, right1, LOD2-left2, right2 ...... //\n\n"
      "-qtls of trait 1\n";
  for (int c = 0; c < m_cnum; ++c) {
    const std::vector<MimQtl> none;
    const std::vector<MimQtl>& qtls = c < kMimChromosomes ? model.qtls[c] : none;
    text += FormatText("%d ", static_cast<int>(qtls.size()));
    for (const MimQtl& qtl : qtls) {
      QtlInfoRecord record{qtl.position, qtl.additive, m_crosscode == 2 ? 0.0 : qtl.dominance,
                           qtl.position, qtl.position, qtl.position, qtl.position};
      // The 1-LOD and 2-LOD intervals of the first peak of trait 1 near the QTL.
      for (const ProfilePeak& peak : m_peakwork[0][0][c]) {
        if (std::fabs(AsReported(peak.position[kPeak]) - qtl.position) < kPeakMatchDistance) {
          record.lod1_left = AsReported(peak.left[kOneLodInterval]);
          record.lod1_right = AsReported(peak.right[kOneLodInterval]);
          record.lod2_left = AsReported(peak.left[kTwoLodInterval]);
          record.lod2_right = AsReported(peak.right[kTwoLodInterval]);
          break;
        }
      }
      text += FormatText("%.1f %f %f %.1f %.1f %.1f %.1f ", record.position, record.additive,
                         record.dominance, record.lod1_left, record.lod1_right, record.lod2_left,
                         record.lod2_right);
    }
    text += "\n";
  }
  text += "\n-end\n-epi\n\n//For epistasis -> epinum, qtl1, qtl2, effect, ch1, ps1, ch2, ps2//\n\n";
  text += "-qtls of trait 1\n";
  text += FormatText("%d\n", static_cast<int>(model.pairs.size()));
  for (const QtlEpistasisRecord& pair : model.pairs) {
    text += FormatText("%d %d %d %f\n", pair.qtl1, pair.qtl2, EpistasisTypeCode(pair.type),
                       pair.effect);
  }
  text += "\n-end\n";

  const std::string qtl_path = MimQtlPath(path);
  std::ofstream file(qtl_path, std::ios::binary | std::ios::trunc);
  if (!file) return;
  file << text;
  m_mimqpath = qtl_path;
}
