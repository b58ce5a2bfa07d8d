// Writing a result back as ".qrt" text ("Save to New Name...").

#include <cctype>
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

  const QrtPointLayout layout = SelectPointLayout(m_crosscode, m_mtraits, false, false);
  const std::vector<int> joint_slots = LikelihoodRatioSlots(layout);
  for (int t = 0; t < m_tnum; ++t) {
    text += "-s\r\n";
    for (int c = 0; c < m_cnum; ++c) {
      for (const QrtPoint& point : m_points[c][t]) {
        const int h = c + 1;
        const double morgans = point.slot[0] * 0.01;
        if (m_mtflag == 1) {
          text += FormatText("%d %d %s %7.4f", h, point.Marker(),
                             FormatText("Mk-%d-%d", h, point.Marker()).c_str(), morgans);
          // The last trait of a multi-trait result is the joint test.
          if (t == m_tnum - 1) {
            for (int slot : joint_slots) text += FormatText(" %.7f", point.slot[slot]);
          } else {
            for (int slot : layout.slots) text += FormatText(" %.7f", point.slot[slot]);
          }
          text += "\n";
        } else {
          // A point line of result-row columns; a two-genotype cross's ends
          // with a 0 for each column it does not fill.
          text += FormatText("%d %d %7.4f", h, point.Marker(), morgans);
          for (int slot : two_genotype ? std::span<const int>(kTwoGenotypeRowSlots)
                                       : std::span<const int>(kF2RowSlots)) {
            text += FormatText(" %.7f", point.slot[slot]);
          }
          if (two_genotype) {
            for (int column = kTwoGenotypeResultColumns; column < kResultColumns; ++column) {
              text += " 0";
            }
          }
          text += "\n";
        }
      }
    }
    text += "-e\r\n\r\n";
  }

  text += FormatText("-tnum %d", m_tnum);
  for (int t = 0; t < m_tnum; ++t) {
    text += ' ';
    text += TraitNameToken(m_traitnames[t], t);
  }
  for (int t = 0; t < m_tnum; ++t) text += FormatText(" %.4f", m_traitsd[t]);
  text += "\r\n";
  // The keys that the reader looks for anywhere in the block come before
  // the chromosome lines, so that a chromosome named like a key ("-cross")
  // is not taken for it.
  if (m_mtflag == 1) {
    text += "-mtraits " + m_mtraits + "\r\n";
    if (m_mttread == 1) text += "-mttread\r\n";
  }
  text += "-cross  " + m_cross + "\r\n";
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
