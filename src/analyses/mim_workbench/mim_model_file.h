#pragma once
// MIM model files (".mds", "MIM model parameters file"): one model of the
// MIM window as text, tied to its data set by the source file's name.
//
//   #This file includes parameters of a MIM model for source file -> NAME
//   -Begin
//   n
//   the n positions        "%8.1f\t" each
//   the n chromosomes      "%8d\t" each (0-based)
//   the n additive effects "%8.4f\t" each
//   the n dominance effects "%8.4f\t" each (for every cross)
//   (an empty line)
//   p
//   the p pairs on one line: "%d  %d  " QTL 1 and 2 (0-based), "%d  %d  " flags
//   AA and AD, "%d  %d  " flags DA and DD, "%.4f  %.4f " values AA and AD,
//   "%.4f  %.4f " values DA and DD
//   -End
//
// NAME is the source file's name without its folder, in lower case. The
// reader takes the values as whitespace-separated words, so line breaks
// carry no meaning; positions come back rounded to 0.1 cM.

#include <string>

#include "analyses/mim_workbench/mim_model.h"

// The largest QTL count a model file is read with.
inline constexpr int kMdsMaxQtl = 16;

// The file's text for the source file at `sourcePath`.
std::string MdsFileText(const MimModel& model, const std::string& sourcePath);

// Writes the model file; false when it cannot be created or written.
bool WriteMdsFile(const std::string& path, const MimModel& model, const std::string& sourcePath);

// The name a model is offered to be saved as: the source file's name
// without folder and extension, "-t<trait>-md<model>.mds" (both from 1).
std::string DefaultMdsFileName(const std::string& sourcePath, int traitIndex, int modelIndex);

struct MdsReadResult {
  enum class Status {
    kRead,
    kCannotOpen,
    kOtherSource,          // the file does not name the source file
    kWrongFile,            // not a model file, or one that does not fit the data set
    kQtlCountOutOfRange,   // fewer than 1 or more than kMdsMaxQtl QTL: ignored silently
  };
  Status status = Status::kWrongFile;
  MimModel model;  // kRead: the model, its QTL in map order

  // What the window tells the user (empty for an ignored file).
  std::string Message(const std::string& path) const;
};

// Reads a model file for the source file at `sourcePath` whose data set has
// `chromosomeCount` chromosomes. A file is wrong when "-End" or its end
// comes before "-Begin", when a value is missing or not a number, when a
// chromosome lies outside the data set, when a pair names a QTL outside the
// model or a QTL with itself, or when it has more pairs than a model holds.
MdsReadResult ReadMdsFile(const std::string& path, const std::string& sourcePath,
                          int chromosomeCount);
