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

#include <map>
#include <string>
#include <vector>

#include "import_export/new_file_data.h"

enum class RawDataFile { kOneFile, kGenotypes, kTraits, kOtherTraits };

// The token count the file must hold in the layout the data describe.
int ExpectedRawTokenCount(const CNewFileData& data, RawDataFile file);

// The files the data's layout reads: the one file; or the genotype file, the
// trait file and, with other traits, the other-trait file.
std::vector<RawDataFile> RawFilesOfLayout(const CNewFileData& data);

// What a file of the layout holds, word by word, and how many words:
// "One file: 2 headings (not read), the names of the 2 traits and 1 other
// traits, then for each of the 50 individuals its name, 60 genotypes, 2
// trait values and 1 other-trait values (3261 words)."
std::string RawFileLayoutText(const CNewFileData& data, RawDataFile file);

// The raw files read so far, each for the layout it was read in. The cross
// data are complete when every file of the current layout has been read
// for that layout (one file of three is not enough, and a file read before
// the counts or the layout changed no longer counts).
class RawFilesRead {
 public:
  void Note(const CNewFileData& data, RawDataFile file);
  bool Complete(const CNewFileData& data) const;

 private:
  std::map<RawDataFile, std::string> layouts_;
};

// "Number of data in file is too many (%d), it should be %d.     " or "...
// is not enough (%d), ..." when the counts differ; empty when equal.
std::string RawFileCountMessage(int found, int expected);

// Why a token of a genotype file cannot be the genotype of the individual
// at the marker (0-based indexes): it is not one of the genotype symbols of
// step 1 ("2`" or "1,1" beside "2" and "1"); the empty text when it is one.
std::string GenotypeTokenProblem(const CNewFileData& data, const std::string& token, int individual,
                                 int chromosome, int marker);

// The first genotype of the individuals' texts that is not one of the
// symbols (GenotypeTokenProblem; the symbols may have changed after the
// genotypes were read), or the empty text.
std::string GenotypesProblem(const CNewFileData& data);

// Distributes the tokens of a file whose count is the expected one. A trait
// value equal to the missing symbol is stored as the missing value, any
// other by its leading number; other-trait values are kept as text. A
// genotype that is not one of the symbols (GenotypeTokenProblem), or a trait
// value that is not finite ("nan", "inf", "1e400"), throws UserError naming
// it and where it stands, with part of the tokens stored.
void DistributeRawTokens(CNewFileData& data, RawDataFile file, const std::vector<std::string>& tokens);

// The file's text split into tokens, checked and distributed: the count
// message or the message that refuses a genotype or a trait value (nothing
// stored), or the empty text.
std::string SendRawData(CNewFileData& data, RawDataFile file, const std::string& text);
