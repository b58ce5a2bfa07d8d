#pragma once
// QTL information files (".qtl"): for every trait and chromosome of a mapping
// result the QTL found there (position, additive and dominance effect, 1-LOD
// and 2-LOD support intervals), and optionally the epistatic pairs of the
// first trait.
//
//   === QTL information ===
//   // comment line //
//   // comment line //
//   -qtls of trait 1
//    1 45.0 0.5000 0.1000 40.0 50.0 38.0 52.0
//   0
//   -qtls of trait 2
//   ...
//   -end
//   -epi                     (optional)
//   ...
//   -qtls of trait 1
//   1                        (pair count)
//   0 1 0 0.250000           (QTL 1, QTL 2, type 0 AA 1 AD 2 DA else DD, effect)
//   -end
//
// Layout A has one "-qtls" block per trait of the result, layout B one block
// that every trait receives. A chromosome line holds a count and seven
// numbers per QTL. Every number is read whole: a line whose numbers are not
// seven for each QTL it counts, a count, QTL number or type code that is
// not a whole number ("1.5", "2x"), a number that is not finite, a QTL off
// its chromosome's markers, a pair that names a QTL the first trait's
// model does not have (or one QTL twice) and a pair line beyond the pair
// count make the file invalid, with a message naming the file, the line and
// the value.

#include <string>

class CMappingResult;

// The most QTL one chromosome line may announce; larger counts (and negative
// ones) make the file invalid.
inline constexpr int kMaxQtlPerChromosome = 1000;

// Loads the file into the result's QTL information (m_qtlnum, m_qtls,
// m_qtltotal, m_epinum, m_epis, m_qtlflag) and returns 1. A file that cannot
// be read throws FileError, a file it cannot use UserError with the message
// that says why: a file without the "=== QTL information ===" line leaves
// the result's QTL information as it was; any other fault leaves the result
// without QTL information.
int ReadQtlInfoFile(CMappingResult& result, const std::string& path);

// The QTL information files the result-graph window proposes for its file:
// "x.qtl" and "x-at.qtl" (automatic locating) for "x-C.qrt", "x-I.qrt",
// "x-O.qrt", "x-M.qrt" and "x.qrt"; "x-at.qtl" for both when the window
// already shows "x-at.qtl".
struct QtlFileNames {
  std::string qtl_file;
  std::string automatic_file;
};
QtlFileNames ProposeQtlFileNames(const std::string& path);
