#pragma once
// Genome-wide thresholds for one Design III QTL by permutation
// (D3PermutationThreadProc), and their reading back for the Refine dialog.
//
// Each of the d3PermutationTimes permutations reorders the individuals' B1
// and B2 values together (the generator starting from 12343216 in every
// run, so that reruns give the same file), scans one QTL over every marker
// interval of the genome as the first-QTL scan of New Model does, and keeps
// the largest LR against the null model. "D3ThresholdVals.txt" then holds
// "D3PermTimes= N" and the N maxima in descending order, each divided by
// 4.605 (LOD), ranked from 1.
//
// The run works on copies: the one-QTL model gets its unpermuted values
// back, and d3QtlCount and the working layout are left as they
// were, however the run ends. Stopped between fits, the file holds its
// first line only and the run reports that it wrote nothing.

#include <array>
#include <optional>
#include <string>

#include "analyses/mim_workbench/design3_job_record.h"

inline constexpr char kD3ThresholdFileName[] = "D3ThresholdVals.txt";
inline constexpr std::int32_t kD3PermutationSeed = 12343216;

// Runs the permutation test into the file; sets and returns
// d3PermutationDone (1 when the thresholds were written, 0 when stopped or
// the file could not be created).
int RunD3Permutation(D3JobRecord& record, const std::string& fileName = kD3ThresholdFileName);

// The thresholds at 1, 5, 10, 20 and 30 % of a thresholds file: the values
// of 0-based rank trunc(N x k x 0.01). Nothing for a file that does not
// open, and nothing for a file that is not one of thresholds: whose first
// word is not "D3PermTimes=", whose N is not positive, that holds fewer
// than N values, or whose values are not finite, negative or not in
// descending order; `problem` (when given) then says why, with the file,
// the line and the value.
std::optional<std::array<double, 5>> ReadD3Thresholds(
    const std::string& fileName = kD3ThresholdFileName, std::string* problem = nullptr);
