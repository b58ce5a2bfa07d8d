#pragma once
// The input files of the multi-location test run: whitespace-separated
// number files (the map and the QTL) and the three cross data files. Every
// reader is bounded: a file that cannot be opened, holds something other
// than the numbers or words its layout asks for, a word longer than its
// field, more numbers than its array or fewer than the run needs is refused
// with an InputError naming the file and the line.

#include <stdexcept>
#include <string>
#include <vector>

namespace multi_location {

class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The numbers of a file in order, with the line each stands on.
struct NumberFile {
  std::string path;
  std::vector<double> values;
  std::vector<int> lines;
};

// Reads decimals ("%lf"), or integers ("%d") when `integers`, up to the end
// of the file: at most `capacity` of them and at least `needed`.
NumberFile ReadNumberFile(const std::string& path, bool integers, int needed, int capacity);

inline constexpr int kDataIndividuals = 128;
inline constexpr int kDataLocations = 4;
inline constexpr int kReplicates = 2;
inline constexpr int kDataMarkers = 105;

// One cross data file: per individual (from 1) the trait value of each
// location in the first replicate block and the marker codes (columns 1 to
// 105, each 0 to 3) of its last record.
struct CrossRecords {
  std::vector<std::vector<double>> trait;  // [i][l], index 0 unused
  std::vector<std::vector<int>> codes;     // [i][column]
};

// Reads a data file: the header (5 words of up to 11 characters, 4 location
// names and 105 marker names of up to 20) when `header`, then for each of
// the 128 individuals two replicate blocks of one record per location, and
// nothing after them.
CrossRecords ReadCrossDataFile(const std::string& path, bool header);

}  // namespace multi_location
