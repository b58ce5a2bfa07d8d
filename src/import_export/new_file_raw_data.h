#pragma once
// The new-file wizard's raw data files (its steps 4 and 5) apart from their
// windows: how many white-space separated tokens a file of each layout holds
// and how they are distributed into the individuals' labels, genotype texts,
// trait values and other-trait values. Line breaks carry no meaning; only
// the order of the tokens counts. Words that head a file and are skipped are
// free (column headings, for instance).
//
// With n individuals, w markers in all, t traits and o other traits:
//   one file, with individual labels     n·w + (n + 1)·(t + o) + n + 2
//   one file, without                    n·w + (n + 1)·(t + o) + 1
//   genotypes by individual, labelled    n·w + n + 2;  without labels n·w + 1
//   genotypes by marker                  n·w, plus w with marker labels
//   traits by individual                 (n + 1)·t, plus n + 1 with individual labels
//   traits by trait                      n·t, plus t with trait labels
//   other traits: as the traits, with o.

#include <string>
#include <vector>

#include "import_export/new_file_data.h"

enum class RawDataFile { kOneFile, kGenotypes, kTraits, kOtherTraits };

// The token count the file must hold in the layout the data describe.
int ExpectedRawTokenCount(const CNewFileData& data, RawDataFile file);

// "Number of data in file is too many (%d), it should be %d.     " or "...
// is not enough (%d), ..." when the counts differ; empty when equal.
std::string RawFileCountMessage(int found, int expected);

// Distributes the tokens of a file whose count is the expected one. A trait
// value equal to the missing symbol is stored as the missing value, any
// other by its leading number; other-trait values are kept as text.
void DistributeRawTokens(CNewFileData& data, RawDataFile file, const std::vector<std::string>& tokens);

// The file's text split into tokens, checked and distributed: the count
// message (nothing stored), or the empty text.
std::string SendRawData(CNewFileData& data, RawDataFile file, const std::string& text);
