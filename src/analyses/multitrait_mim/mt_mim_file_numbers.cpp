/*
 * Converts tokens to numbers and checks them against the range or the chromosome they belong to.
 * The checks build on one another: Within uses Whole, and Position uses Finite. Failures end in
 * Refuse or RefuseNumber, which throw with the line and place the caller set beforehand, so AtLine
 * and AtPlace must be called before a token is checked.
 */
#include "analyses/multitrait_mim/mt_mim_file_numbers.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/user_error.h"

namespace {

// Half the last digit that "%.2f" prints.
constexpr double kPrintedRounding = 0.005;

}  // namespace

int MtMimFileNumbers::Whole(const std::string& token, const char* what) const {
  const std::optional<int> number = WholeNumber(token);
  if (!number) {
    RefuseNumber(token, "is not a whole number",
                 FormatText("the %s \"%s\" is not a whole number", what, token.c_str()));
  }
  return *number;
}

int MtMimFileNumbers::Within(const std::string& token, const char* what, int low,
                             int high) const {
  const int number = Whole(token, what);
  // Both bounds are allowed values.
  if (number < low || number > high) {
    const std::string reason = FormatText("is not between %d and %d", low, high);
    RefuseNumber(token, reason, FormatText("the %s %d %s", what, number, reason.c_str()));
  }
  return number;
}

double MtMimFileNumbers::Finite(const std::string& token, const char* what) const {
  const std::optional<double> number = FiniteNumber(token);
  if (!number) {
    RefuseNumber(token, "is not a finite number",
                 FormatText("the %s \"%s\" is not a finite number", what, token.c_str()));
  }
  return *number;
}

namespace {

// The first and the last marker position of a chromosome (the chromosome's
// table may hold spare records after its markers).
std::pair<double, double> MarkerSpan(const CSourceData& source, int chromosome) {
  const int count = source.m_markerCounts[chromosome];
  const std::vector<CMarkerInfo>& markers = source.m_markers[chromosome];
  // Comes before the markers are touched, so an empty table is not indexed.
  if (count <= 0) return {0.0, 0.0};
  return {markers[0].m_position, markers[count - 1].m_position};
}

}  // namespace

double MtMimPositionOnChromosome(const CSourceData& source, int chromosome, double position) {
  if (chromosome < 0 || chromosome >= source.m_chromosomeCount) return 0.0;
  const auto [first, last] = MarkerSpan(source, chromosome);
  // std::clamp needs first <= last, so the markers must stand in ascending order.
  return std::clamp(position, first, last);
}

double MtMimFileNumbers::Position(const std::string& token, const CSourceData& source,
                                  int chromosome, int qtl) const {
  const double position = Finite(token, "position");
  const auto [first, last] = MarkerSpan(source, chromosome);
  // A last marker at 12.346 is printed as 12.35, which passes because it is below 12.351; the
  // clamp at the end then returns 12.346.
  if (position < first - kPrintedRounding || position > last + kPrintedRounding) {
    const std::string reason =
        FormatText("is not on chromosome %d (%.2f to %.2f cM)", chromosome + 1, first, last);
    RefuseNumber(token, reason,
                 FormatText("the position %.2f of QTL %d %s", position, qtl + 1, reason.c_str()));
  }
  return std::clamp(position, first, last);
}

void MtMimFileNumbers::Refuse(const std::string& what) const {
  // Gives an empty token and a default place, which tells a catcher that no single number is to
  // blame.
  throw MtMimFileRefusal(InputProblem(file_, line_, what), what, "", "", MtMimNumberPlace{});
}

void MtMimFileNumbers::RefuseNumber(const std::string& token, const std::string& reason,
                                    const std::string& what) const {
  throw MtMimFileRefusal(InputProblem(file_, line_, what), what, token, reason, place_);
}
