#pragma once
// Two-locus genotype transitions of the experimental crosses: for two loci at
// recombination fraction r, row i of a matrix holds the probabilities of the
// genotype classes at the second locus given class i at the first. Classes
// are 0 QQ (the first parent's homozygote, AA), 1 Qq and 2 qq; a cross with
// two classes leaves the rows and columns of its third class at 0. Also the
// single-locus genotype frequencies of backcross and selfed generations and
// the class distribution after further selfing.
//
// The one home of these formulas: the engine's conditional genotype
// probabilities, the window side's genotype-probability test and the mapping
// methods take their matrices from here.

#include <array>

#include "foundation/cross_type.h"

using GenotypeVector = std::array<double, 3>;
using GenotypeMatrix = std::array<GenotypeVector, 3>;

// B_t, t generations of backcrossing to the parent. After t generations a
// chromosome segment of the other parent survives both loci with
// probability (1 - r)^t, so R = 1 - (1 - r)^t is the chance that the classes
// of the two loci differ given the heterozygote at the first; given the
// parent's homozygote it is R / (2^t - 1), which keeps the genotype
// frequencies at every locus. Generation 1 gives R = r both ways.
GenotypeMatrix BackcrossTransition(double r, int t, CrossParent parent);

// The genotype frequencies of B_t: the parent's homozygote 1 - 2^-t, the
// heterozygote 2^-t.
GenotypeVector BackcrossFrequencies(int t, CrossParent parent);

// The F2-type matrix of two gametes that each recombine with probability R.
GenotypeMatrix RandomUnionTransition(double R);

// The recombination fraction of the gametes that make an F_t bred by random
// mating from the F1: r for the F2, 1/2 (1 - (1 - 2r)(1 - r)^(t - 2)) later.
double RandomMatedGameteFraction(double r, int t);

// The test cross of a random-mated F_t to a tester parent: the tester's
// gamete is fixed and the F_t's recombines with R = 1/2 (1 - (1 - 2r)(1 -
// r)^(t - 1)).
GenotypeMatrix RandomMatedTestcrossTransition(double r, int t, CrossParent tester);

// Recombinant inbred lines: by selfing (t = 1, R = 2r / (1 + 2r)), by sib
// mating (t = 2, R = 4r / (1 + 6r)), else R = r; the heterozygote does not
// occur.
GenotypeMatrix RecombinantInbredTransition(double r, int t);

// F_t bred by selfing from the F1, t >= 2 (generation 1, the F1 itself, has
// no segregation: the identity).
GenotypeMatrix SelfedTransition(double r, int t);

// The genotype frequencies of F_t bred by selfing:
// (1/2 - 2^-t, 2^(1 - t), 1/2 - 2^-t).
GenotypeVector SelfedFrequencies(int t);

// The test cross of a selfed F_t to a tester parent.
GenotypeMatrix SelfedTestcrossTransition(double r, int t, CrossParent tester);

// Column j: the class distribution after `generations` further generations
// of selfing from class j.
GenotypeMatrix FurtherSelfing(int generations);
