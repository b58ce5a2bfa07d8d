// Writing a result back as ".qrt" text ("Save to New Name...").

#include <algorithm>
#include <cctype>
#include <cmath>
#include <span>

#include "foundation/format_text.h"
#include "results/mapping_result.h"
#include "results/qrt_format.h"
#include "results/qrt_point.h"

namespace {

constexpr const char* kF2ColumnHeader =
    "c  m position      H0:H3       H1:H3       H2:H3         H1:a         H3:a          H2:d  "
    "       H3:d         H0:H1       H0:H2       R2(0:3)      R2(1:3)     R2(2:3)    TR2(0:3)   "
    "TR2(1:3)   TR2(2:3)         S1            S2            S3 \r\n";
constexpr const char* kTwoGenotypeColumnHeader =
    "c  m position     H0:H1       R2(0:1)    TR2(0:1)       H1:a          S1           . . . . "
    ". . . . . . . .\r\n";

// Positions of point lines closer than this (Morgans) are the same.
constexpr double kSamePosition = 5e-9;

// A position in Morgans as the engine's interval scans write it ("%7.4f"),
// or with seven decimals when four do not hold it (the multi-trait scans
// write seven).
std::string MorganText(double morgans) {
  const bool four_decimals = std::fabs(std::round(morgans * 1e4) * 1e-4 - morgans) < kSamePosition;
  return FormatText(four_decimals ? "%7.4f" : "%.7f", morgans);
}

// A point line in the layout, its position (cM) counted from `origin`:
// chromosome, marker, the marker label when the layout has one, the
// position in Morgans and the layout's slots (those of the joint test
// only, for it). A line of a two-genotype cross's result-row columns ends
// with a 0 for each column that it does not fill.
std::string PointLine(int chromosome, const QrtPoint& point, const QrtPointLayout& layout,
                      bool joint, double origin) {
  std::string line = FormatText("%d %d ", chromosome, point.Marker());
  if (layout.marker_label) line += FormatText("Mk-%d-%d ", chromosome, point.Marker());
  line += MorganText((point.slot[0] - origin) * 0.01);
  for (int slot : joint ? JointTestSlots(layout) : layout.slots) {
    line += FormatText(" %.7f", point.slot[slot]);
  }
  if (!joint && std::ranges::equal(layout.slots, kTwoGenotypeRowSlots)) {
    for (int column = kTwoGenotypeResultColumns; column < kResultColumns; ++column) line += " 0";
  }
  return line + "\n";
}

}  // namespace

std::string TraitNameToken(const std::string& name, int trait) {
  if (name.empty()) return FormatText("Trait-%d", trait + 1);
  std::string token = name;
  for (char& c : token) {
    if (std::isspace(static_cast<unsigned char>(c))) c = '_';
  }
  return token;
}

std::string CMappingResult::ToQrtText() const {
  // Results of two-genotype crosses are written in their five-column form;
  // every other cross code reads with the F2-type layout, so it is written in
  // that form.
  const bool two_genotype = m_crosscode == 2;
  std::string text = std::string(kQrtTitleLine1) + "\r\n" + kQrtTitleLine2 + "\r\n\r\n";
  text += FormatText("-window %.2f\n-background %d\n-Model %d\n", m_window, m_background, m_model);
  text += "\r\n";
  text += two_genotype ? kTwoGenotypeColumnHeader : kF2ColumnHeader;

  // Each line in the layout that the reader takes for it: with an X
  // chromosome a block per trait and chromosome, the X chromosome's lines in
  // the two-genotype layouts.
  const bool x_file = m_xchrom != -1;
  for (int t = 0; t < m_tnum; ++t) {
    if (!x_file) text += "-s\r\n";
    for (int c = 0; c < m_cnum; ++c) {
      if (x_file) text += "-s\r\n";
      const QrtPointLayout layout =
          SelectPointLayout(m_crosscode, m_mtraits, x_file, c + 1 == m_xchrom);
      // The last trait of a multi-trait result is the joint test.
      const bool joint = m_mtflag == 1 && t == m_tnum - 1;
      const double origin = m_origin == QrtOrigin::kFirstMarker && !m_markers[c].empty()
                                ? m_markers[c].front().position
                                : 0.0;
      for (const QrtPoint& point : m_points[c][t]) {
        text += PointLine(c + 1, point, layout, joint, origin);
      }
      if (x_file) text += "-e\r\n\r\n";
    }
    if (!x_file) text += "-e\r\n\r\n";
  }

  text += FormatText("-tnum %d", m_tnum);
  for (int t = 0; t < m_tnum; ++t) {
    text += ' ';
    text += TraitNameToken(m_traitnames[t], t);
  }
  // As the information block writes them, so that a deviation in small
  // units (1.1e-10) reads back as it was, not as 0.
  for (int t = 0; t < m_tnum; ++t) text += " " + QrtStdDevText(m_traitsd[t]);
  text += "\r\n";
  // The keys that the reader looks for anywhere in the block come before
  // the chromosome and SNP lines, so that a chromosome named like a key
  // ("-cross") is not taken for it.
  text += "-mtraits " + m_mtraits + "\r\n";
  if (m_mtflag == 1 && m_mttread == 1) text += "-mttread\r\n";
  text += OtherTraitsLine();
  text += "-cross  " + m_cross + "\r\n";
  if (x_file) text += FormatText("-xchrom %d ", m_xchrom) + m_xcross + "\r\n";
  text += std::string(kQrtOriginKey) + " " + QrtOriginWord(m_origin) + "\r\n";
  if (m_snpflag == 1) text += SnpPositionLines();
  text += FormatText("-cnum %d\r\n", m_cnum);
  for (int c = 0; c < m_cnum; ++c) {
    text += m_chrnames[c] + FormatText(" %d ", m_mknum[c]);
    for (const QrtMarker& marker : m_markers[c]) {
      text += marker.name + FormatText(" %.4f ", marker.position);
    }
    text += "\r\n";
  }
  text += "-threshold ";
  for (int t = 0; t < m_tnum; ++t) text += FormatText(" %.2f ", m_threshold[t]);
  text += "\r\n";
  return text;
}

std::string CMappingResult::OtherTraitsLine() const {
  // The reader fills the names in order, so only a run of them from the
  // first is ever held.
  std::string line = FormatText("-otrait %d", m_otnum);
  for (const std::string& name : m_otnames) {
    if (name.empty()) break;
    line += " " + name;
  }
  return line + "\r\n";
}

std::string CMappingResult::SnpPositionLines() const {
  std::string lines = FormatText("-SNPpos %d\r\n", m_cnum);
  for (int c = 0; c < m_cnum; ++c) {
    lines += m_chrnames[c] + FormatText(" %d", m_mknum[c]);
    for (const QrtMarker& marker : m_markers[c]) lines += FormatText(" %.0f", marker.snp);
    lines += "\r\n";
  }
  return lines;
}
