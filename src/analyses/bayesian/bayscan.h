#pragma once
// Bayesian interval mapping of one trait: a reversible-jump Markov chain
// Monte Carlo sampler over the number of QTL, their positions, genotypes and
// effects.
//
// CALL
//   Bayscan(argc, argv) with the command of the Bayesian window, e.g.
//     Bayscan -V -A -i tmp.00c -o tmpr-1.txt -e tmplog.txt -m tmp.00m
//             -s 1058995109 -t 1 -c 0 > NULL
//   -i the engine's cross data, -m its map (read with the engine's readers),
//   -o the output file, -e the log (appended to), -s the seed, -t the trait
//   (1-based), -c the chromosome (0: every chromosome), -V no console
//   messages but errors, -A accepted (nothing is ever asked), "> NAME"
//   ignored. The parameter file "nval.dat" of the current directory sets the
//   chain (below; without it the defaults hold).
//
//   It writes the output file (the summary), the chain beside it (the output
//   path + ".mov") and the log, and returns 1 when the trait is mapped. It
//   returns 0 to stop the caller's run when the trait cannot be mapped (the
//   reason goes to the log, the error stream and the progress page) or when
//   the progress page "MMFDEMO" holds the cancel text "* Cancel... *"; the
//   page is read after every nby iterations, and a cancelled call leaves no
//   output file. Both output files are removed at the start of a call, so a
//   file of an earlier call never passes for this one's. A status line
//   ("Bayscan trait 1: 40% of 100000 iterations, 2 QTL") is written to the
//   page as the chain goes.
//
// MODEL
//   y_i = mu + sum_j [a_j x(g_ij) + d_j z(g_ij)] + e_i,  e_i ~ N(0, s2),
//   for the individuals with a value of the trait. g_ij is the genotype
//   (QQ, Qq, qq) of individual i at QTL j; x is the genotype code (1, 0, -1)
//   less its mean in the cross and z the indicator of Qq less its frequency,
//   so a is QQ - Qq in a backcross to P1 (Qq - qq to P2), half of QQ - qq in
//   an F2 or RI line, and d = Qq - (QQ + qq) / 2 where the cross has all three
//   genotypes. The QTL lie on a grid of 1 cM steps from the start of each
//   analysed chromosome (its telomere, if any), at most one in each marker
//   interval (from a marker, or the chromosome's start, up to the next marker
//   or the chromosome's end) and K = 20 (or the number of intervals) at
//   most. Given the
//   markers, the genotypes of the individuals and of the QTL are
//   independent, each with the probabilities the engine computes from the
//   individual's markers on the chromosome. A marker lies between any two
//   QTL, so this is exact where that marker is typed and fully informative;
//   elsewhere (a missing or dominant score) it ignores what one QTL's
//   genotype says about its neighbour's.
//
// PRIORS (s2y and ybar: the trait's sample variance and mean)
//   number of QTL k: see "revjump" below, with mean lambda = qtl.prior.mn;
//   positions: uniform over the N_k sets of k grid points with at most one
//   in each marker interval;
//   mu ~ N(mu.prior.mn, mu.prior.sd^2) when mu.prior.sd > 0,
//        else N(ybar, mu.prior.mn * s2y);
//   s2 ~ inverse gamma (shape sigsq.prior.a, scale sigsq.prior.b) when
//        sigsq.prior.b > 0, else scale s2y;
//   a ~ N(add.prior.mn, add.prior.sd^2) when add.prior.sd > 0, else
//        N(add.prior.mn, s2y / Vx) with Vx the variance of x in the cross
//        (1/4 backcross, 1/2 F2, 1 RI): a priori one QTL's additive effect
//        accounts for about the whole phenotypic variance, a wide prior that
//        keeps the chain from adding QTL the data do not support;
//   d likewise with dom.prior.mn, dom.prior.sd and Vz (1/4 in an F2).
//
// MOVES (one iteration)
//   1. Birth with chance b_k or death with chance d_k (none while k is fixed
//      or during the pre-burn-in): b_k = 0.45 min(1, pi(k+1)/pi(k)),
//      d_k = 0.45 min(1, pi(k-1)/pi(k)), b_K = d_0 = 0. A birth takes one of
//      the F grid points of the intervals without a QTL uniformly, draws the
//      genotypes from their probabilities given the markers (which cancel
//      against their prior) and the effects from their normal full
//      conditional given everything else, so it is accepted with the ratio of
//      the likelihoods with and without the QTL, its effects integrated out,
//      times pi(k+1)/pi(k) N_k/N_{k+1} (d_{k+1}/(k+1)) / (b_k/F). A death
//      removes a QTL chosen uniformly with the reverse ratio.
//   2. For each QTL, Metropolis-Hastings on its grid point: 1 to 3 cM either
//      way on its chromosome, or (one move in five) any grid point; the
//      proposal is symmetric, a point in another QTL's interval is refused,
//      and the QTL's genotypes are summed out of the ratio. Then its genotypes are drawn from their
//      full conditional at the point kept, and its effects jointly from their normal full
//      conditional.
//   3. mu from its normal and s2 from its inverse gamma full conditional.
//   The random numbers come from a 64-bit Mersenne twister seeded with -s.
//
// THE PARAMETER FILE "nval.dat"
//   Twelve lines as the parameter dialog writes them, or the ten-line
//   default without lines 5 and 6. A value that is missing, not a number of
//   its kind or out of range takes its default (noted in the log).
//    1 revjump: a decimal 0 to 4 is the prior on k: 0 fixed (nqtl QTL, no
//      births or deaths), 1 Poisson(lambda), 2 geometric
//      pi(k) = (1/lambda)(1 - 1/lambda)^k (lambda > 1), 3 uniform on 0..K,
//      4 Poisson(lambda) divided by k for k > 0. Any other value (such as the
//      dialog's "0x..." entries) is a set of bits whose lowest hexadecimal
//      digit is that prior, 0 meaning Poisson; bits 0x300 choose the effects:
//      0x000 additive and, where the cross has three genotypes, dominance;
//      0x100 additive; 0x200 dominance (additive in a cross with two
//      genotypes); 0x300 both; bit 0x800000 keeps the position moves local.
//      The other bits are accepted and change nothing: this sampler always
//      proposes new effects from their conditional distribution (0x10),
//      takes the effect prior above (0x1000), matches the birth and death
//      chances to the prior (0x10000 to 0x40000), updates every parameter in
//      every iteration (0x100000), keeps b_k + d_k <= 0.9 (0x200000), draws a
//      QTL's effects as one block (0x400000) and keeps its mix of one birth
//      or death proposal and one update of every parameter in each iteration
//      (0x1000000 to 0x3000000). Default 1.
//    2 burnin preburn: niter x burnin iterations of burn-in, of which the
//      first burnin x preburn (a proportion) make no births or deaths.
//      Default 0.1 0.1.
//    3 niter nby: iterations after the burn-in, every nby-th recorded.
//      Default 100000 100.
//    4 nqtl: QTL of the starting model, at most 20 (and K). Default 0.
//    5 chrom.i, 6 locus.i: chromosome and position (cM) of each starting QTL;
//      one without them, or on a chromosome that is not analysed, starts at
//      a random grid point.
//    7 mu sigmasq: starting values; sigmasq <= 0 starts at ybar and
//      mu * s2y. Default 0.5 -1.
//    8 mu.prior.mn mu.prior.sd, 9 sigsq.prior.a sigsq.prior.b,
//   10 add.prior.mn add.prior.sd, 11 dom.prior.mn dom.prior.sd: the priors
//      above. Defaults 1 -1, 3 -1, 0 0, 0 0.
//   12 qtl.prior.mn: lambda. Default 3.
//
// OUTPUT
//   The output file: the data and chain settings, the priors, the prior and
//   posterior distribution of the number of QTL, the QTL intensity (the
//   posterior expected number of QTL at each grid point) as a block from a
//   line "-intensity" to a line "-end" with lines "chromosome position_cM
//   intensity", the peaks of the intensity (local maxima of the expected
//   number of QTL within 5 cM, at least 0.2) with the posterior mean and 95 %
//   interval of the position and the effects of the QTL sampled in the
//   peak's region, those of the mean and the residual variance, and the
//   acceptance of the Metropolis-Hastings moves. The ".mov" file holds the
//   recorded states: iteration, number of QTL, the QTL's chromosomes and
//   positions, their effects, the mean and the residual variance. A seed
//   reproduces both files byte for byte.

namespace bayesian {

int Bayscan(int argc, char** argv);

// The entry of "veltrix-engine Bayscan": Bayscan, except that a call that
// does not map its trait ends as an engine error does, so that the shell
// sees exit status 1.
int BayscanCommand(int argc, char** argv);

}  // namespace bayesian
