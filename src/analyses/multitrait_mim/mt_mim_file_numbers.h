#pragma once
// The numbers of the multi-trait MIM control and trait-pair files, checked
// where they are read: a number that is not one, or that the settings
// cannot hold, ends the reading with a UserError "<file>, line <n>: <what>"
// naming the value.

#include <string>
#include <utility>

class CSourceData;

// The position held between the first and the last marker of chromosome
// `chromosome` (from 0); 0 for a chromosome without markers.
double MtMimPositionOnChromosome(const CSourceData& source, int chromosome, double position);

class MtMimFileNumbers {
 public:
  explicit MtMimFileNumbers(std::string file) : file_(std::move(file)) {}

  // The line the next tokens stand on.
  void AtLine(int line) { line_ = line; }

  // The token as a whole number within the range of int.
  int Whole(const std::string& token, const char* what) const;
  // A whole number from `low` to `high`.
  int Within(const std::string& token, const char* what, int low, int high) const;
  double Finite(const std::string& token, const char* what) const;
  // The position of QTL `qtl` (from 0) on chromosome `chromosome` (from
  // 0): it lies between the chromosome's first and last marker, as "%.2f"
  // prints them (a file written from the settings may round a position at
  // a marker to just beyond it), and is held on them.
  double Position(const std::string& token, const CSourceData& source, int chromosome,
                  int qtl) const;

  [[noreturn]] void Refuse(const std::string& what) const;

 private:
  std::string file_;
  int line_ = 1;
};
