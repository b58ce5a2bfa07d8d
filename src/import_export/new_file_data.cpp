/*
 * Stores labels, positions, genotypes and trait values in tables, most of which grow only when
 * something is set. The setters here go through Grown, which fills the gap up to the index with
 * defaults; the getters return the same default for an index past the end without storing it, so a
 * caller cannot tell an unset entry from a filled one. The marker tables have one entry per
 * possible chromosome from the constructor on, and a chromosome outside them makes at() throw
 * std::out_of_range. Indices start at 0, the numbers in default labels at 1.
 */
#include "import_export/new_file_data.h"

#include <cassert>

#include "foundation/format_text.h"

namespace {

// Grows the table so that it holds the index, filling new entries from the
// default.
template <typename T, typename MakeDefault>
T& Grown(std::vector<T>& table, int index, MakeDefault make_default) {
  // The check vanishes in builds with NDEBUG, so callers must pass an index of 0 or more.
  assert(index >= 0);
  // With 2 entries and index 4, entries 2, 3 and 4 are added; make_default gets each index so that
  // default labels can be numbered.
  for (int i = static_cast<int>(table.size()); i <= index; ++i) table.push_back(make_default(i));
  return table[index];
}

// Getters that return a reference hand out this string for absent entries, since a reference to a
// temporary would dangle.
const std::string kEmpty;

}  // namespace

// The precision pads to three digits without cutting longer numbers: index 0 gives "CHR-001",
// index 999 gives "CHR-1000".
std::string NewFileChromosomeLabel(int chromosome) { return FormatText("CHR-%.3d", chromosome + 1); }

std::string NewFileMarkerLabel(int chromosome, int marker) {
  return FormatText("Mk_%d_%d", chromosome + 1, marker + 1);
}

std::string NewFileIndividualLabel(int individual) { return FormatText("I-%.3d", individual + 1); }

CNewFileData::CNewFileData()
    : m_nmarker(kNewFileMaxChromosomes, 0),
      m_mklabel(kNewFileMaxChromosomes),
      m_mkpos(kNewFileMaxChromosomes) {
  for (int c = 0; c < kNewFileMaxChromosomes; ++c) m_chrlabel.push_back(NewFileChromosomeLabel(c));
  for (int t = 0; t < kNewFileMaxTraits; ++t) m_traitlabel.push_back(FormatText("T-%d", t + 1));
  for (int o = 0; o < kNewFileMaxOtherTraits; ++o)
    m_otraitlabel.push_back(FormatText("OT-%d", o + 1));
}

std::string CNewFileData::MarkerLabel(int chromosome, int marker) const {
  const std::vector<std::string>& labels = m_mklabel.at(chromosome);
  return marker < static_cast<int>(labels.size()) ? labels[marker]
                                                  : NewFileMarkerLabel(chromosome, marker);
}

void CNewFileData::SetMarkerLabel(int chromosome, int marker, std::string label) {
  Grown(m_mklabel.at(chromosome), marker,
        [chromosome](int k) { return NewFileMarkerLabel(chromosome, k); }) = std::move(label);
}

double CNewFileData::MarkerPosition(int chromosome, int marker) const {
  const std::vector<double>& positions = m_mkpos.at(chromosome);
  return marker < static_cast<int>(positions.size()) ? positions[marker] : 0.0;
}

void CNewFileData::SetMarkerPosition(int chromosome, int marker, double position) {
  Grown(m_mkpos.at(chromosome), marker, [](int) { return 0.0; }) = position;
}

std::string CNewFileData::IndividualLabel(int individual) const {
  return individual < static_cast<int>(m_indlabel.size()) ? m_indlabel[individual]
                                                          : NewFileIndividualLabel(individual);
}

void CNewFileData::SetIndividualLabel(int individual, std::string label) {
  Grown(m_indlabel, individual, NewFileIndividualLabel) = std::move(label);
}

// The reference can dangle once a later SetGenotypes grows the table, so a caller that keeps the
// text needs a copy.
const std::string& CNewFileData::Genotypes(int individual) const {
  return individual < static_cast<int>(m_genotypes.size()) ? m_genotypes[individual] : kEmpty;
}

void CNewFileData::SetGenotypes(int individual, std::string genotypes) {
  Grown(m_genotypes, individual, [](int) { return std::string(); }) = std::move(genotypes);
}

double CNewFileData::TraitValue(int individual, int trait) const {
  if (individual >= static_cast<int>(m_traitval.size())) return 0.0;
  const std::vector<double>& row = m_traitval[individual];
  return trait < static_cast<int>(row.size()) ? row[trait] : 0.0;
}

void CNewFileData::SetTraitValue(int individual, int trait, double value) {
  // Rows grow one by one and may differ in length: on an empty table, setting individual 2, trait
  // 1 makes two empty rows and a third with two values, the first of them 0.0.
  std::vector<double>& row = Grown(m_traitval, individual, [](int) { return std::vector<double>(); });
  Grown(row, trait, [](int) { return 0.0; }) = value;
}

const std::string& CNewFileData::OtherTraitValue(int individual, int other_trait) const {
  if (individual >= static_cast<int>(m_otraitval.size())) return kEmpty;
  const std::vector<std::string>& row = m_otraitval[individual];
  return other_trait < static_cast<int>(row.size()) ? row[other_trait] : kEmpty;
}

void CNewFileData::SetOtherTraitValue(int individual, int other_trait, std::string value) {
  std::vector<std::string>& row =
      Grown(m_otraitval, individual, [](int) { return std::vector<std::string>(); });
  Grown(row, other_trait, [](int) { return std::string(); }) = std::move(value);
}

// Sums the counts in m_nmarker, not the table lengths, which the marker setters change without
// touching the counts. Negative counts add nothing: three chromosomes with 3, -1 and 5 give 8.
int CNewFileData::TotalMarkers() const {
  int total = 0;
  for (int c = 0; c < m_nchrom && c < kNewFileMaxChromosomes; ++c)
    total += m_nmarker[c] > 0 ? m_nmarker[c] : 0;
  return total;
}
