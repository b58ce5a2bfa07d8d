#pragma once
// Genotypes of the four-way cross: a code g = 4 (first - 1) + second from the
// allele numbers 1 to 4 of the two parents' contributions.

namespace engine {

// The first allele of a code: 1 to 4 give 1, 5 to 8 give 2, 9 to 12 give 3,
// anything else 4.
int genotype_first_allele(int g);

// The second allele of a code: 1, 5, 9, 13 give 1; 2, 6, 10, 14 give 2; 3, 7,
// 11, 15 give 3; anything else 4.
int genotype_second_allele(int g);

// The offspring of parents a and b for two uniform deviates u and v: its
// second allele is a's second when u > 0.5 (else a's first), its first
// allele b's second when v > 0.5 (else b's first).
int offspring_allele_pair(int a, int b, double u, double v);

}  // namespace engine
