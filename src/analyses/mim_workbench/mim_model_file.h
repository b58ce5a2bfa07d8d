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
//   (the category MIM window's files only: "\n%d\n" the model's creation method)
//   -End
//
// NAME is the source file's name without its folder, in lower case. The
// reader takes the values as whitespace-separated words, so line breaks
// carry no meaning; positions come back rounded to 0.1 cM, and one that the
// rounding took past its chromosome's first marker or end (a QTL at the
// last marker 112.1606 cM written as 112.2) comes back at that end.

#include <optional>
#include <string>

#include "analyses/mim_workbench/mim_model.h"

class CSourceData;

// The largest QTL count a model file is read with.
inline constexpr int kMdsMaxQtl = 16;

// What a reader expects of a model file: the MIM window's files hold at
// most kMdsMaxQtl QTL; the category MIM window's hold as many as its models
// and end with the model's creation method.
struct MdsLayout {
  int maxQtl = kMdsMaxQtl;
  bool creationMethod = false;
};
inline constexpr MdsLayout kCategoryMdsLayout{.maxQtl = kMimMaxQtlRows, .creationMethod = true};

// The file's text for the source file at `sourcePath`, with the creation
// method when one is given.
std::string MdsFileText(const MimModel& model, const std::string& sourcePath,
                        std::optional<int> creationMethod = std::nullopt);

// Writes the model file; false when it cannot be created or written.
bool WriteMdsFile(const std::string& path, const MimModel& model, const std::string& sourcePath,
                  std::optional<int> creationMethod = std::nullopt);

// The name a model is offered to be saved as: the source file's name
// without folder and extension, "-t<trait>-md<model>.mds" (both from 1).
std::string DefaultMdsFileName(const std::string& sourcePath, int traitIndex, int modelIndex);

// What the windows say of a file for another data set and of a wrong file.
inline constexpr const char* kMdsOtherSourceMessage =
    "This MIM model cannot be used for current source data set. ";
inline constexpr const char* kMdsWrongFileMessage = "This is a wrong MIM model file!";

struct MdsReadResult {
  enum class Status {
    kRead,
    kCannotOpen,
    kOtherSource,          // the file does not name the source file
    kWrongFile,            // not a model file, or one that does not fit the data set
    kQtlCountOutOfRange,   // fewer than 1 or more than the layout's QTL
  };
  Status status = Status::kWrongFile;
  MimModel model;         // kRead: the model, its QTL in map order
  int creationMethod = 0;  // kRead with a layout that has it
  // kWrongFile and kQtlCountOutOfRange: what is wrong, naming the value,
  // and the line on which it stands.
  std::string problem;
  int line = 0;

  // What the window tells the user: for a wrong file "This is a wrong MIM
  // model file!" and, on a line of its own, "<path>, line <n>: <problem>".
  std::string Message(const std::string& path) const;
};

// Reads a model file's text for the source file at `sourcePath` whose data
// set is `data`. A file is wrong when "-End" or its end comes before
// "-Begin", when a value is missing or not a finite number, when its QTL
// count is outside 1 to the layout's, when a QTL lies off the map (a
// chromosome the data set lacks, a position off its chromosome by more than
// the rounding of its 0.1 cM: qtl_map_position.h), when a pair names a QTL outside the model or a QTL
// with itself, or when it has more pairs than a model holds.
MdsReadResult ReadMdsText(const std::string& text, const std::string& sourcePath,
                          const CSourceData& data, const MdsLayout& layout = {});
// The same for the file at `path` (kCannotOpen when it cannot be read).
MdsReadResult ReadMdsFile(const std::string& path, const std::string& sourcePath,
                          const CSourceData& data, const MdsLayout& layout = {});
