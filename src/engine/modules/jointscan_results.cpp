/*
 * Writes the text results of a multi-trait scan into one joint file and one file per analysed
 * trait. A run first calls write_joint_headers with kHeaderStart, which ends each block with a
 * column title and "-s"; write_joint_rows then adds a line to each file for a test position, and a
 * call with kHeaderEnd closes the files with "-e". No file stays open between calls, so the file
 * name built from stem and trait number is what ties the steps together. The title functions and
 * the statistics functions switch on the same hypothesis code and have to agree column by column.
 */
#include "engine/modules/jointscan_results.h"

#include "engine/core/file_access.h"
#include "engine/core/file_types.h"
#include "engine/core/genome_node.h"
#include "engine/core/map_making.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine/modules/jointscan_cofactors.h"
#include "engine/modules/jointscan_workspace.h"
#include "engine/modules/likelihood_ratio_note.h"
#include "engine/modules/scan_models.h"
#include "foundation/format_text.h"

namespace engine {
namespace {

constexpr int kJointscanOutput = 65;

// Has no line end, because the titles chosen by hypothesis continue on the same line.
constexpr const char* kColumnTitle = "\n# Chromosome   Marker   MarkerName  Position   ";

// The column titles of the hypothesis in the joint file and in a trait file.
const char* joint_columns(int hypothesis) {
  // The first title in each case belongs to row[8], which write_joint_rows prints itself; the
  // titles after it must follow the order of write_joint_statistics. A new hypothesis code
  // therefore needs a case in both switches.
  switch (hypothesis) {
    case 1:
    case 10:
      return " LR(H1:H0) ";
    case 14:
      return " LR(H1:H0)  LR( GxE )       a      ";
    case 30:
      return " LR(H3:H0) ";
    case 31:
      return " LR(H3:H0)  LR(H3:H1)  LR(H1:H0) ";
    case 32:
      return " LR(H3:H0)  LR(H3:H2)  LR(H2:H0) ";
    case 34:
      return " LR(H3:H0)  LR( GxE )      a         d      ";
    default:
      return "";
  }
}

// Unlike the joint titles these also name the effect estimates, in the order
// write_trait_statistics prints them. For hypothesis 31 the six titles stand for row[8], row[9],
// row[2], row[5], row[7] and row[4].
const char* trait_columns(int hypothesis) {
  switch (hypothesis) {
    case 1:
    case 10:
      return " LR(H1:H0)       a    ";
    case 14:
      return " LR(H1:H0)  LR( GxE )       a ";
    case 30:
      return " LR(H3:H0)       a3         d3     ";
    case 31:
      return " LR(H3:H0)  LR(H3:H1)  LR(H1:H0)      a3        d3         a1";
    case 32:
      return " LR(H3:H0)  LR(H3:H2)  LR(H2:H0)      a3        d3         d2";
    case 34:
      return " LR(H3:H0)  LR( GxE )       a3        d3 ";
    default:
      return "";
  }
}

// Trait names are optional in a map, so the block writers ask here before they index the array.
bool has_trait_names(const markermap* map) { return map->trait_names != nullptr; }

void write_joint_block(FILE* out, const params* P, const markermap* map, const genome_node* genome,
                       int** rank, const std::vector<int>& traits) {
  std::fprintf(out, "\n#  The position is from the left telomere on the chromosome");
  std::fprintf(out, "\n-window     %6.2f      Window size for model 6", P->window);
  std::fprintf(out, "\n-background %6d      Max. Rank for Background parameters in model 6",
               P->nbp);
  // The table needs the rank matrix, so a run of the cofactor model without one still gets the
  // rest of the block.
  if (P->Model == kCofactorModel && rank != nullptr) {
    write_cofactor_table(out, P, map, genome, rank, traits);
  }
  std::fprintf(out, "\n-Model      %6d      Model number", P->Model);
  std::fprintf(out, "\n-traits     %6d      Number of Traits in Joint Analysis",
               static_cast<int>(traits.size()));
  std::fprintf(out, "\n-Names ");
  for (int i : traits) {
    // An unnamed trait is listed by its number with an empty string, so that %s never receives a
    // null pointer.
    std::fprintf(out, "\n\t %d   %s", i, has_trait_names(map) ? map->trait_names[i] : "");
  }
  std::fprintf(out, "\n-cross      %6s      Cross", P->Thecross.c_str());
  std::fprintf(out, "\n-ihypo      %6d      Hypothesis test", P->Hypothesis);
  // The "-s" comes last, since rows appended later must follow it directly.
  std::fprintf(out, "%s%s%s\n-s", kLikelihoodRatioNote, kColumnTitle, joint_columns(P->Hypothesis));
}

void write_trait_block(FILE* out, const params* P, const markermap* map, int trait) {
  std::fprintf(out, "\n#  The position is from the left telomere on the chromosome");
  std::fprintf(out, "\n-window     %6.2f      Window size for model 6", P->window);
  std::fprintf(out, "\n-background %6d      Background parameters in model 6", P->nbp);
  std::fprintf(out, "\n-Model      %6d      Model number", P->Model);
  std::fprintf(out, "\n-trait      %6d      Trait ", trait);
  if (has_trait_names(map)) std::fprintf(out, ": %s", map->trait_names[trait]);
  std::fprintf(out, "\n-cross      %6s      Cross", P->Thecross.c_str());
  std::fprintf(out, "\n-ihypo      %6d      Hypothesis test", P->Hypothesis);
  std::fprintf(out, "%s%s%s\n-s", kLikelihoodRatioNote, kColumnTitle, trait_columns(P->Hypothesis));
}

// Appends to the file (creating it when it cannot be appended to); nothing
// when neither works.
template <class Write>
void append_to(const std::string& name, Write&& write) {
  FILE* out = open_file(name, "a");
  if (out == nullptr) out = open_file(name, "w");
  if (out == nullptr) return;
  write(out);
  // Closing after each write leaves the file complete up to this line and lets the next call open
  // it again by name.
  close_file(name, out);
}

// Prints what follows row[8] in a joint row. Hypotheses 1, 10 and 30 have that one statistic only
// and fall to the default.
void write_joint_statistics(FILE* out, int hypothesis, const double* row) {
  switch (hypothesis) {
    case 31:
      std::fprintf(out, " %10.4f %10.4f", row[9], row[2]);
      break;
    case 32:
      std::fprintf(out, " %10.4f %10.4f", row[9], row[1]);
      break;
    case 34:
      std::fprintf(out, " %10.4f %10.7f %10.7f", row[9], row[5], row[7]);
      break;
    case 14:
      std::fprintf(out, " %10.4f %10.7f ", row[9], row[5]);
      break;
    default:
      break;
  }
}

// Prints in two stages: the switch writes the columns peculiar to a hypothesis, then the tests
// below it add the effects that the larger codes share.
void write_trait_statistics(FILE* out, int hypothesis, const double* row) {
  switch (hypothesis) {
    case 1:
    case 10:
      // With hypothesis 1 or 10 the additive effect is in row[4], whereas hypothesis 14 takes it
      // from row[5].
      std::fprintf(out, " %10.7f", row[4]);
      break;
    case 14:
      std::fprintf(out, " %10.4f %10.7f", row[9], row[5]);
      break;
    case 31:
      std::fprintf(out, " %10.4f %10.4f", row[9], row[2]);
      break;
    case 32:
      std::fprintf(out, " %10.4f %10.4f", row[9], row[1]);
      break;
    case 34:
      std::fprintf(out, " %10.4f ", row[9]);
      break;
    default:
      break;
  }
  // Of the codes handled here this selects 30, 31, 32 and 34, the ones with both an a3 and a d3
  // column. Hypothesis 30 has no case above because these two values are all it adds.
  if (hypothesis > 14) std::fprintf(out, " %10.7f %10.7f", row[5], row[7]);
  // The effect of the smaller hypothesis comes after a3 and d3, as in the titles: row[4] is a1 for
  // 31, row[6] is d2 for 32.
  if (hypothesis == 31) std::fprintf(out, " %10.7f", row[4]);
  if (hypothesis == 32) std::fprintf(out, " %10.7f", row[6]);
}

}  // namespace

std::string joint_result_name(const std::string& stem, int i) {
  return FormatText("%s%d", stem.c_str(), i);
}

void write_joint_headers(const std::string& stem, const params* P, const std::string& program,
                         const std::string& start, const markermap* map, int part,
                         const genome_node* genome, int** rank, const std::vector<int>& traits) {
  // The end part uses only the stem and the trait list; the other arguments are not read.
  if (part == kHeaderEnd) {
    append_to(joint_result_name(stem, 0), [](FILE* out) { std::fprintf(out, "\n-e\n"); });
    for (int i : traits) {
      append_to(joint_result_name(stem, i), [](FILE* out) { std::fprintf(out, "\n-e\n"); });
    }
    return;
  }
  const std::string joint = joint_result_name(stem, 0);
  // Must precede the append, because the block is added at the end of whatever the file then
  // holds.
  write_output_header(program, joint, start, 1, kJointscanOutput, P);
  append_to(joint, [&](FILE* out) { write_joint_block(out, P, map, genome, rank, traits); });
  for (int i : traits) {
    const std::string name = joint_result_name(stem, i);
    write_output_header(program, name, start, 1, kJointscanOutput, P);
    append_to(name, [&](FILE* out) { write_trait_block(out, P, map, i); });
  }
}

void write_joint_rows(const jointscan_workspace& w, const params* P, const std::string& stem,
                      const genome_node* node, double position, const markermap* map,
                      const std::vector<int>& traits) {
  // Index k selects both the result row and the file, so traits must be in the order in which the
  // fit numbered its rows. With traits {2, 5}, row 0 goes to "<stem>0", row 1 to "<stem>2" and row
  // 2 to "<stem>5".
  for (std::size_t k = 0; k <= traits.size(); ++k) {
    const int trait = k == 0 ? 0 : traits[k - 1];
    const double* row = w.fit->results[k];
    append_to(joint_result_name(stem, trait), [&](FILE* out) {
      // Each row starts with its line break instead of ending with one, which fits the "-s" before
      // it and the "\n-e" after it.
      std::fprintf(out, "\n     %-5d      %-5d", node->chromosome, node->marker);
      write_marker_label(out, map, node->chromosome, node->marker);
      std::fprintf(out, " %10.7f %10.4f", position, row[8]);
      if (k == 0) {
        write_joint_statistics(out, P->Hypothesis, row);
      } else {
        write_trait_statistics(out, P->Hypothesis, row);
      }
    });
  }
}

void write_marker_label(FILE* stream, const markermap* map, int chromosome, int marker) {
  // Tested before the telomere case, so a map without names labels the left telomere of chromosome
  // 3 "Marker3.0".
  if (map->marker_names == nullptr) {
    std::fprintf(stream, " Marker%d.%d", chromosome, marker);
  } else if (marker == 0) {
    // Marker 0 is the interval before the first marker and has no name to look up.
    std::fprintf(stream, " Telomere.%-2d ", chromosome);
  } else {
    std::fprintf(stream, " %-12s", marker_name(map, chromosome, marker));
  }
}

}  // namespace engine
