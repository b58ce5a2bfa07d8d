// The text and CSV exports and what every export shares: the chosen path,
// the profile point of a QTL, the flanking recombination fractions and the
// walk over the QTL information file.

#include "results/result_exports.h"

#include <algorithm>
#include <cmath>

#include "foundation/format_text.h"
#include "foundation/map_functions.h"
#include "foundation/text_case.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"
#include "results/mapping_result.h"
#include "results/qrt_lines.h"
#include "results/qtl_info_file.h"

namespace {

// A value column of the text and CSV exports: a slot, written as a LOD or
// as it is.
struct Column {
  // Index into the slot array of a profile point.
  int slot;
  bool lod;
};

struct DelimitedLayout {
  // Holds only the titles behind the four fixed columns, with the line end included. Titles and
  // columns must agree in number and order, as nothing checks them against each other.
  const char* header;  // CSV form
  std::vector<Column> columns;
};

constexpr Column Lod(int slot) { return {slot, true}; }
constexpr Column Raw(int slot) { return {slot, false}; }

// The columns of a result-type code; nothing for a code without a layout.
std::optional<DelimitedLayout> LayoutOf(const std::string& code) {
  if (code == "110" || code == "310" || code == "410" || code == "510")
    return DelimitedLayout{"LOD,Additive_effect\n", {Lod(2), Raw(10)}};
  if (code == "120") return DelimitedLayout{"LOD,Effect\n", {Lod(2), Raw(10)}};
  if (code == "320" || code == "520")
    return DelimitedLayout{"LOD,Additive_effect,Dominant_effect\n", {Lod(2), Raw(10), Raw(12)}};
  if (code == "210")
    return DelimitedLayout{"LOD(H0:H1),R2(H0:H1),TR2(H0:H1),Additive(H1),S1\n",
                           {Lod(2), Raw(14), Raw(17), Raw(10), Raw(20)}};
  // The columns follow the titles, not the slot numbers: slots 8 and 9 come after slot 13 here.
  if (code == "220")
    return DelimitedLayout{
        "LOD(H0:H3),LOD(H1:H3),LOD(H2:H3),Additive(H1),Additive(H3),Dominant(H2),Dominant(H3),"
        "LOD(H0:H1),LOD(H0:H2),R2(0:1),R2(0:2),R2(0:3),TR2(0:1),TR2(0:2),TR2(0:3),S1,S2,S3\n",
        {Lod(2), Lod(3), Lod(4), Raw(10), Raw(11), Raw(12), Raw(13), Lod(8), Lod(9), Raw(14),
         Raw(15), Raw(16), Raw(17), Raw(18), Raw(19), Raw(20), Raw(21), Raw(22)}};
  if (code == "420")
    return DelimitedLayout{"LOD(H0:H1),LOD(GxE),Additive_effect\n", {Lod(2), Lod(7), Raw(10)}};
  if (code == "430")
    return DelimitedLayout{"LOD(H0:H3),Additive(H3),Dominant(H3)\n", {Lod(2), Raw(11), Raw(13)}};
  if (code == "440")
    return DelimitedLayout{
        "LOD(H0:H3),LOD(H1:H3),LOD(H0:H1),Additive(H3),Dominant(H3),Additive(H1)\n",
        {Lod(2), Lod(3), Lod(8), Raw(11), Raw(13), Raw(10)}};
  if (code == "450")
    return DelimitedLayout{
        "LOD(H0:H3),LOD(H2:H3),LOD(H0:H2),Additive(H3),Dominant(H3),Dominant(H2)\n",
        {Lod(2), Lod(4), Lod(9), Raw(11), Raw(13), Raw(12)}};
  if (code == "460")
    return DelimitedLayout{"LOD(H0:H3),LOD(GxE),Additive(H3),Dominant(H3)\n",
                           {Lod(2), Lod(7), Raw(11), Raw(13)}};
  // The empty result makes DelimitedExportText stop after the fixed titles and report an unknown
  // layout.
  return std::nullopt;
}

constexpr const char* kIncorrectCode =
    "Incorrect -mtraits code\n\nSingle_Marker      BC        110               \n"
    "Single_Marker      F2        120\nIM_CIM                BC        210\n"
    "IM_CIM                F2        220\nMIM                      BC        310\n"
    "MIM                      F2        320\nCategory_IM        BC        510\n"
    "Category_IM        F2        520\n\nMultiple-IM_CIM BC H1:H0 410\n"
    "Multiple-IM_CIM BC GxE     420\nMultiple-IM_CIM F2 H3:H0 430\n"
    "Multiple-IM_CIM F2 H3:H1 440\nMultiple-IM_CIM F2 H3:H2 450\n"
    "Multiple-IM_CIM F2 GxE     460\n";

// The CSV form of a text with the separator in place of every comma.
std::string Separated(std::string text, char separator) {
  // Used on titles and on format strings before any value is filled in, so one comma-separated
  // form serves both exports.
  std::replace(text.begin(), text.end(), ',', separator);
  return text;
}

// A LOD of the text and CSV exports: 0 for a negative LR.
double ExportLod(double lr) { return lr < 0.0 ? 0.0 : lr * kExportLodFactor; }

// An LR to two decimals, as the QTL sections list it.
double TwoDecimals(double lr) { return static_cast<int>(100.0 * lr + 0.5) / 100.0; }

void AppendPointRows(std::string& text, const CMappingResult& result,
                     const std::vector<Column>& columns, char separator) {
  // The format ends in a separator, which is why the value loop below puts one only before the
  // second and later values.
  const std::string row_head = Separated("%d,%d,%d,%f,", separator);
  for (int t = 0; t < result.m_tnum; ++t)
    for (int c = 0; c < result.m_cnum; ++c) {
      // A chromosome may hold profiles for fewer traits than the result has; the missing ones give
      // no rows.
      if (t >= static_cast<int>(result.m_points[c].size())) continue;
      for (const QrtPoint& point : result.m_points[c][t]) {
        text += FormatText(row_head.c_str(), t + 1, c + 1, point.Marker(), point.Position());
        for (std::size_t i = 0; i < columns.size(); ++i) {
          const double value = point.slot[columns[i].slot];
          if (i > 0) text += separator;
          // Only LOD columns go through ExportLod, which turns a negative LR into 0; effects keep
          // their sign.
          text += FormatText("%f", columns[i].lod ? ExportLod(value) : value);
        }
        text += "\n";
      }
    }
}

void AppendQtlSection(std::string& text, const ResultExport& source, char separator) {
  text += Separated(
      "\nQTL_Infor\nTrait,Chromosome,Position(cM),LOD,Additive_effect,Dominant_effect,R2,"
      "LOD1_L(cM),LOD1_R(cM),LOD2_L(cM),LOD2_R(cM)\n",
      separator);
  const std::string row = Separated("%d,%d,%f,%f,%f,%f,%f,%f,%f,%f,%f\n", separator);
  for (const QtlExportRow& r : QtlFileRows(*source.result, source.qtl_path)) {
    // r.lr was already rounded to two decimals by QtlFileRows, so this LOD can differ in its later
    // digits from the one in the point rows, which use the unrounded LR.
    text += FormatText(row.c_str(), r.trait, r.chromosome, r.qtl.position, r.lr * kExportLodFactor,
                       r.qtl.additive, r.qtl.dominance, r.r2, r.qtl.lod1_left, r.qtl.lod1_right,
                       r.qtl.lod2_left, r.qtl.lod2_right);
  }
}

void AppendMarks(std::string& text, const ResultExport& source, char separator) {
  text += Separated("\nTrack_Infor\nChromosome,position,LOD(or Eff)\n", separator);
  const std::string row = Separated("%d,%f,%f\n", separator);
  for (const ExportMark& mark : source.marks) {
    // A mark of the effect window holds an effect, which is not a LOD.
    const double value = mark.in_profile ? mark.value * kExportLodFactor : mark.value;
    // Marks count chromosomes from 0, the export from 1.
    text += FormatText(row.c_str(), mark.chromosome + 1, mark.position, value);
  }
}

std::string ExportDelimited(const ResultExport& source, const std::string& path, char separator,
                            const char* saved) {
  // The whole text is built before the file is written, so an exception while building it leaves
  // the target path untouched.
  const DelimitedExport content = DelimitedExportText(source, separator);
  WriteTextFile(content.text, path);
  // An unknown code is reported through the returned message, not an exception, and the file with
  // the fixed titles has been written by then.
  return content.known_layout ? saved : kIncorrectCode;
}

}  // namespace

std::string ExportPath(const std::string& chosen, const std::string& extension) {
  // The comparison ignores case: with ".csv", "map.CSV" stays as it is and "map" becomes
  // "map.csv".
  if (LowerCased(chosen).ends_with(LowerCased(extension))) return chosen;
  return chosen + extension;
}

ProfilePointFacts FindProfilePoint(const CMappingResult& result, int trait, int chromosome,
                                   double position) {
  if (chromosome < 0 || chromosome >= static_cast<int>(result.m_points.size())) return {};
  const auto& profiles = result.m_points[chromosome];
  if (trait < 0 || trait >= static_cast<int>(profiles.size()) || profiles[trait].empty()) return {};
  // There is no break in the search below, so the last point within 0.2 cM wins: for 10.0 and
  // points at 10.0 and 10.1, the one at 10.1 is taken.
  const QrtPoint* found = nullptr;
  for (const QrtPoint& point : profiles[trait])
    if (std::fabs(point.Position() - position) < 0.2) found = &point;
  if (found == nullptr) {
    // With no point that close, the nearest one is used however far away it lies; on a tie the
    // earlier point stays.
    found = &profiles[trait].front();
    for (const QrtPoint& point : profiles[trait])
      if (std::fabs(point.Position() - position) < std::fabs(found->Position() - position))
        found = &point;
  }
  return {found->Marker(), found->slot[2], found->slot[14], found->slot[17], found->slot[20]};
}

FlankingFractions FlankingRecombination(const CMappingResult& result, int chromosome, int marker,
                                        double position) {
  if (chromosome < 0 || chromosome >= static_cast<int>(result.m_markers.size())) return {};
  const std::vector<QrtMarker>& markers = result.m_markers[chromosome];
  if (markers.empty()) return {};
  const int last = static_cast<int>(markers.size()) - 1;
  // The marker number counts from 1 and names the left flank, so index marker - 1 is the left
  // marker and index marker the right one. Clamping makes both flanks the same marker beyond
  // either end of the map.
  const double left = markers[std::clamp(marker - 1, 0, last)].position;
  const double right = markers[std::clamp(marker, 0, last)].position;
  auto fraction = [](double centimorgans) {
    // The factor 0.01 turns cM into Morgans, and a negative distance counts as 0. For markers at
    // 10 and 25 cM and a position of 15, the distances of 5 and 10 cM give fractions of about
    // 0.048 and 0.091.
    return RecombinationFraction(std::max(0.0, centimorgans) * 0.01, MapFunction::kHaldane);
  };
  return {fraction(position - left), fraction(right - position)};
}

// Walks the file with one forward-moving cursor and gives each QTL the LR and R2 of a profile
// point. Blocks are assigned to traits by their order; the trait number in the "-qtls of" line is
// not read. A file with a single block therefore yields rows for the first trait only.
std::vector<QtlExportRow> QtlFileRows(const CMappingResult& result, const std::string& qtl_path) {
  std::vector<QtlExportRow> rows;
  const std::string text = ReadTextFile(qtl_path);
  int position = 0;
  LineTokens tokens;
  for (int t = 0; t < result.m_tnum; ++t) {
    // The trait's block; the blocks end at "-end" (an epistasis section
    // behind it has "-qtls" lines of its own).
    std::string line;
    do {
      line = TrimWhitespace(GetNextLine(position, text));
      // Rows gathered so far are kept when the blocks run out before the traits do.
      if (line.empty() || line == "-end") return rows;
    } while (line.compare(0, 8, "-qtls of") != 0);
    for (int c = 0; c < result.m_cnum; ++c) {
      // Exactly one line is consumed per chromosome, so a chromosome without QTL still needs its
      // line, or the later ones would shift.
      line = GetNextLine(position, text);
      tokens.Assign(line);
      // The clamp bounds the loop whatever count the line announces; a negative count gives no
      // rows.
      const int count = std::clamp(tokens.Integer(0), 0, kMaxQtlPerChromosome);
      for (int q = 0; q < count; ++q) {
        // Token 0 is the count and each QTL takes seven tokens, so the third QTL (q = 2) starts at
        // token 15 and ends at token 21.
        const int first = 1 + 7 * q;
        QtlExportRow row{t + 1, c + 1,
                         QtlInfoRecord{tokens.Number(first), tokens.Number(first + 1),
                                       tokens.Number(first + 2), tokens.Number(first + 3),
                                       tokens.Number(first + 4), tokens.Number(first + 5),
                                       tokens.Number(first + 6)},
                         0.0, 0.0};
        // The first point at the QTL's position, else the chromosome's first.
        static const std::vector<QrtPoint> kNoPoints;
        // Both branches are const lvalues, so this binds a reference without copying the profile,
        // and the static empty vector outlives it.
        const auto& points =
            t < static_cast<int>(result.m_points[c].size()) ? result.m_points[c][t] : kNoPoints;
        const QrtPoint* point = points.empty() ? nullptr : &points.front();
        // The 0.01 shifts the window slightly upwards: a QTL at 45.0 accepts points between about
        // 44.91 and 45.11.
        for (const QrtPoint& candidate : points)
          if (std::fabs(row.qtl.position + 0.01 - candidate.Position()) < 0.1) {
            point = &candidate;
            break;
          }
        // For an empty profile the row is still added, with LR and R2 left at 0.
        if (point != nullptr) {
          // An LR of 11.527 becomes 11.53 here, before any conversion to LOD.
          row.lr = TwoDecimals(point->slot[2]);
          row.r2 = point->slot[14];
        }
        rows.push_back(row);
      }
    }
  }
  return rows;
}

// Builds the text in a fixed order: titles, point rows, then the optional QTL and mark sections.
// The caller learns from known_layout whether the code had a layout.
DelimitedExport DelimitedExportText(const ResultExport& source, char separator) {
  DelimitedExport content;
  content.text = Separated("Trait,Chromosome,Marker,Position(cM),", separator);
  const std::optional<DelimitedLayout> layout = LayoutOf(source.mtraits);
  if (!layout) {
    content.known_layout = false;
    return content;
  }
  content.text += Separated(layout->header, separator);
  AppendPointRows(content.text, *source.result, layout->columns, separator);
  // The QTL file at qtl_path is opened only when the result is flagged as having QTL information.
  if (source.result->m_qtlflag == 1) AppendQtlSection(content.text, source, separator);
  if (!source.marks.empty()) AppendMarks(content.text, source, separator);
  return content;
}

std::string ExportText(const ResultExport& source, const std::string& path) {
  return ExportDelimited(source, path, '\t', "The Text Map result file has been saved. ");
}

std::string ExportCsv(const ResultExport& source, const std::string& path) {
  return ExportDelimited(source, path, ',', "The CSV map result file has been saved. ");
}
