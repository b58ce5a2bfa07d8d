/*
 * Sends a data set to the writer of the format chosen in P->gout and supplies the pieces the
 * writers share. The symbol functions expect bit codes, not genotype codes: an AA already recoded
 * to 1 would come out as Aa.
 */
#include "engine/core/cross_writer_support.h"
#include "engine/core/cross_writers.h"
#include "engine/core/file_words.h"
#include "engine/core/individual.h"
#include "engine/core/map_making.h"
#include "engine/core/map_writers.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "foundation/format_text.h"

namespace engine {

void write_cross(params* P, individual* individuals, int n, const std::string& path) {
  switch (P->gout) {
    case 0:
      write_popugen_data(P, individuals, n, path);
      break;
    case 1:
      write_cross_inp(P, individuals, n, path);
      break;
    case 2:
    case 6:
      write_mapmaker_raw(P, individuals, n, path);
      break;
    case 3:
      write_rsplus_data(P, individuals, n, path);
      break;
    case 4:
    case 8:
      write_sas_data(P, individuals, n, path);
      break;
    case 5:
      write_plabqtl_data(P, individuals, n, path);
      break;
    case 7:
      write_mcd_file(P, individuals, n, path);
      break;
    // An output code without a case writes no file and gives no message.
    default:
      break;
  }
}

namespace cross_writing {

int used_count(const individual* individuals, int n) {
  int used = 0;
  for (int k = 1; k <= n; ++k) used += in_use(individuals[k]) ? 1 : 0;
  return used;
}

// With step 10 the break comes at k = 10, 20 and so on; the test of k keeps it away from 0. The
// step must not be 0, since it is a divisor.
void line_break(FILE* stream, int k, int step, const char* text) {
  if (k > 0 && k % step == 0) std::fputs(text, stream);
}

// The comparison is strict, and a NaN fails it and so counts as absent.
bool present(double value) { return value > kTraitPresentAbove; }

std::string value_text(double value) { return FormatFixedNumber(value, 0, 6, KeptDigits::kAll); }

const char* standard_symbol(int code) {
  switch (code) {
    case 0:
      return "aa ";
    case 1:
    case 2:
      return "Aa ";
    case 3:
      return "AA ";
    case 10:
      return "a- ";
    case 12:
      return "A- ";
    default:
      return "-- ";
  }
}

// The letters run against the allele names: aa is B and AA is A.
char mapmaker_symbol(int code) {
  switch (code) {
    case 0:
      return 'B';
    case 1:
    case 2:
      return 'H';
    case 3:
      return 'A';
    case 10:
      return 'C';
    case 12:
      return 'D';
    default:
      return '-';
  }
}

// The digits rank the scores by their share of A, with a- (1) between aa (0) and Aa (2), and A-
// (3) between Aa and AA (4).
const char* sas_symbol(int code) {
  switch (code) {
    case 0:
      return "0 ";
    case 1:
    case 2:
      return "2 ";
    case 3:
      return "4 ";
    case 10:
      return "1 ";
    case 12:
      return "3 ";
    default:
      return ". ";
  }
}

const char* r_symbol(int code) {
  switch (code) {
    case 0:
      return "\"aa\"";
    case 1:
    case 2:
      return "\"Aa\"";
    case 3:
      return "\"AA\"";
    case 10:
      return "\"a-\"";
    case 12:
      return "\"A-\"";
    default:
      // Without quotes, so that R reads a missing value and not a string.
      return "NA";
  }
}

void give_default_names(params* P, markermap* map) {
  // Noted before make_default_names fills the table, as afterwards nothing would show that the
  // names are new. A second call finds names and appends nothing.
  const bool markers_unnamed = map->marker_names == nullptr;
  make_default_names(P, map);
  if (!markers_unnamed || P->map.empty()) return;
  OutputFile file(P->map, "a");
  if (file) write_marker_names(map, file.get());
}

CrossWords mapmaker_cross_words(const params* P) {
  const int generation = P->crossgen;
  switch (P->cross) {
    case kSelfed:
    case kRandomMated:
      return {generation == 3 ? "f3 self" : "f2 intercross", generation, 1};
    case kRecombinantInbred:
      if (generation == 0) return {"ri sib", 1, 1};
      return {generation == 1 ? "ri self" : "ri sib", 2, 2};
    // Both backcross codes end here, as does any cross without a case above.
    default:
      return {"f2 backcross", 2, 1};
  }
}

}  // namespace cross_writing
}  // namespace engine
