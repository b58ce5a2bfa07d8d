#pragma once
// Scores that a cross cannot produce (aa in a backcross to the first parent,
// Aa in recombinant inbred lines; scores_outside_cross.h), in the engine's
// cross data. The engine has no transition into such a class: interval
// mapping would fail every fit beside the score (two-class backcrosses and
// test crosses) or take it for the other homozygote (recombinant inbred
// lines), and the regressions would take it as a genotype value. So the
// cross data that the analyses read ("tmp.00c") hold every such score as
// missing, as the MIM models, the category analyses and the map estimation
// read it: interval and composite interval mapping, their permutation tests,
// the multi-trait scans, single-marker and stepwise regression and the
// Bayesian scan then read it as missing alike; the basic statistics read
// the data as scored (scan_run_control.h). The X chromosome's scans read
// its scores with the cross of its "-xchrom" word (x_chromosome_scan.h);
// here, as the other analyses read it with the data set's cross, only its
// scores that neither cross produces read as missing (ChromosomeClasses in
// scores_outside_cross.h). Crosses that produce every class are not
// touched.

#include <span>
#include <string>
#include <string_view>

#include "foundation/cross_type.h"

class CSourceData;

// The engine's cross data text, as Popugen writes it (behind the "-s" line
// each individual's record: a line with its number and group, a line of
// marker values per chromosome, "    " and "%3d " per marker with 2 AA, 1 Aa,
// 0 aa, then a line per trait and per other trait), with every marker value
// of chromosome c (from 0) in a class that produced[c] lacks written as
// missing (-1). Lines without such a value, and the text from the line "-e"
// or "-q" on, stay as they are.
std::string WithUnproducedScoresMissing(std::string_view cross_data,
                                        std::span<const GenotypeClasses> produced);

// Rewrites the engine's cross data "tmp.00c" so that the scores in a class
// that the data set's cross cannot produce read as missing (on the X
// chromosome those whose class its own cross cannot produce either). Where
// the cross produces every class the file is not read, and where it holds
// no such score it is not written.
void ReadUnproducedScoresAsMissing(const CSourceData& data);
