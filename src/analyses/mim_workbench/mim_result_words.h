#pragma once
// The result words of the library's jobs 51 and 52 (MimJobRecord::
// mimResultWords), read as the window's completion handler reads them (the
// first word skipped) and checked, so that the window offers only a find
// that exists.

#include <optional>
#include <string>

class CSourceData;

// Job 51: the best position for one more QTL.
struct MimBestPosition {
  int chromosome = 0;  // 1-based
  int marker = 0;      // 1-based left flanking marker
  double distance = 0.0;  // cM from that marker
};

// Nothing when the library found no candidate (chromosome 0) and when the
// words name no place on the map: not numbers (the distance a finite one),
// a chromosome or marker the data set lacks, a position off the chromosome
// (qtl_map_position.h); `problem` (when given) then says why, naming the
// words.
std::optional<MimBestPosition> ReadBestPosition(const std::string& words, const CSourceData& data,
                                                std::string* problem = nullptr);

// Job 52: the best epistatic effect.
struct MimBestEpistasis {
  int first = 0;   // 1-based QTL, first < second
  int second = 0;
  int typeCode = 3;  // 3 AA, 4 AD, 5 DA, 6 DD
};

// Nothing unless 1 <= first < second <= qtlCount and the type code is 3 to 6.
std::optional<MimBestEpistasis> ReadBestEpistasis(const std::string& words, int qtlCount);
