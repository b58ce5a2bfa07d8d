#pragma once
// QTL genotype probabilities in an F_t generation (selfed or random-mated
// F2, F3, ...) from all markers of the QTL's chromosome. Codes: 0 QQ (the
// homozygote of the first genotype symbol, AA), 1 Qq, 2 qq.
//
// The probability of code g of a QTL at x between the flanking markers L and
// R is proportional to f_t(g) lambda(g) rho(g): f_t the single-locus
// frequencies, lambda the likelihood of the markers from L to the
// chromosome's start given g, rho that of the markers from R to its end.
// Each is a walk through the two-locus transition matrices T_t(r) of the
// marker intervals, each marker restricting the genotypes its text allows.
// The QTL's own intervals use rL = r(x - p_L) and rR = r(p_R - p_L) - rL.
// T_t and f_t are those of the record's F_t line (FtLineCross): random-mated
// for a cross named "RFn", selfed for every other.

#include <string>
#include <vector>

struct CMimData;

// The codes a marker genotype text allows (allowed[g] 1 or 0): the symbols
// AA, Aa, aa allow 0, 1, 2; A- allows 0 and 1; a- allows 1 and 2; any other
// text all three.
void AllowedGenotypeCodes(const std::string& text, const std::string* symbols, int* allowed);

// Fills probabilities[(q * individuals.size() + row) * 3 + g] for the QTL
// at (chrom[q], pos[q]) and the record's individuals[row], under map
// function mapfunc (1 Haldane, else Kosambi) and generation t of the line of
// the record's cross. A QTL before the first marker of its chromosome has no
// markers on its left; one on a chromosome without markers, and marker texts
// that no genotype sequence allows, give the single-locus frequencies.
void FillFtQtlGenotypeProbabilities(const CMimData& data, int t, int mapfunc, int qtlCount,
                                    const int* chrom, const double* pos,
                                    const std::vector<int>& individuals, double* probabilities);
