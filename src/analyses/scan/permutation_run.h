#pragma once
// The permutation test of the interval mapping windows, whose modules
// differ: for each trait of the run, until the window asks it to stop, the
// engine's permutation files ("veltrix.z3e", "veltrix.z3c") are deleted and
// the trait's permutation file emptied, the window's engine runs of the
// trait (Intscan with "-r") run, and after a pause Intscan's replicate
// maxima ("veltrix.z3e") become the trait's permutation file
// (permutation_thresholds.h): it holds this run's replicates alone, and
// runs that stop within a trait leave the replicates that finished in it.
// The commands go to "cmd.txt"; "LRvals.txt", Intscan's log of the permuted
// scans, starts empty. The data set is converted for the engine, with the X
// chromosome's cross data where it has one (x_chromosome_scan.h); traits
// beyond the trait records are paged through the engine's cross data
// (run_traits.h). A trait that cannot be mapped (TraitMappingObstacles) is
// left out: its permutation file is removed.

#include <fstream>
#include <functional>

#include "analyses/scan/mapping_runs.h"
#include "analyses/scan/run_traits.h"
#include "analyses/scan/scan_run_control.h"

class CSourceData;
class EngineDrivers;

// A replicate's data set: the trait values permuted among the individuals
// (one permutation, shared by every trait, as a replicate maps one trait)
// and converted for the engine, with the X chromosome's cross data where
// the data set has one. The test's engine runs then scan it once ("-r 1").
void ConvertPermutedReplicate(const EngineDrivers& drivers, CSourceData& data);

// Runs the engine for the trait of a 0-based index, writing its commands.
using PermutedTraitRuns =
    std::function<void(std::ofstream& commands, const RunTraits& traits, int trait)>;

void RunPermutationTest(const EngineDrivers& drivers, CSourceData& data, const MappingRun& run,
                        const ScanRunControl& control, const PermutedTraitRuns& trait_runs);
