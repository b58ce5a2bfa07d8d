#pragma once
// The numbers of the multi-trait MIM control and trait-pair files, checked
// where they are read: a number that is not one, or that the settings
// cannot hold, ends the reading with a UserError "<file>, line <n>: <what>"
// naming the value (an MtMimFileRefusal, which also tells where the number
// stands in the settings).

#include <string>
#include <utility>

#include "foundation/user_error.h"

class CSourceData;

// The lists of the settings whose numbers a refusal can name.
enum class MtMimNumberList {
  kNone,
  kPopulations,
  kTraits,
  kChromosomes,
  kPositions,
  kQtl1,
  kQtl2,
  kPleiotropy,
  kEffect1,
  kEffect2,
};

// Where a number stands in the settings: its list, the selected population
// whose list it is (-1 for the lists of the whole analysis) and its place in
// the list (from 0; a genome-wide test list holds three numbers per test,
// its population, trait and effect).
struct MtMimNumberPlace {
  MtMimNumberList list = MtMimNumberList::kNone;
  int population = -1;
  int index = 0;
};

// A refusal of the readers: what() is "<file>, line <n>: <problem>". A
// refused number also has its token, the reason said of it ("is not between
// 1 and 2") and, where the reader named one, its place.
class MtMimFileRefusal : public UserError {
 public:
  MtMimFileRefusal(const std::string& message, std::string problem, std::string token,
                   std::string reason, MtMimNumberPlace place)
      : UserError(message),
        problem_(std::move(problem)),
        token_(std::move(token)),
        reason_(std::move(reason)),
        place_(place) {}
  const std::string& problem() const noexcept { return problem_; }
  const std::string& token() const noexcept { return token_; }
  const std::string& reason() const noexcept { return reason_; }
  const MtMimNumberPlace& place() const noexcept { return place_; }

 private:
  std::string problem_;
  std::string token_;
  std::string reason_;
  MtMimNumberPlace place_;
};

// The position held between the first and the last marker of chromosome
// `chromosome` (from 0); 0 for a chromosome without markers.
double MtMimPositionOnChromosome(const CSourceData& source, int chromosome, double position);

class MtMimFileNumbers {
 public:
  explicit MtMimFileNumbers(std::string file) : file_(std::move(file)) {}

  // The line the next tokens stand on, and the place of the next one.
  void AtLine(int line) { line_ = line; }
  void AtPlace(MtMimNumberPlace place) { place_ = place; }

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

  // Throws MtMimFileRefusal: of the file as a whole, or of the number
  // `token` at the place last given, with `reason` said of it.
  [[noreturn]] void Refuse(const std::string& what) const;
  [[noreturn]] void RefuseNumber(const std::string& token, const std::string& reason,
                                 const std::string& what) const;

 private:
  std::string file_;
  int line_ = 1;
  MtMimNumberPlace place_;
};
