#include "engine/modules/intscan_scan.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/console.h"
#include "engine/core/engine_state.h"
#include "engine/core/file_access.h"
#include "engine/core/file_words.h"
#include "engine/core/linpak_workspace.h"
#include "engine/modules/intscan_background.h"
#include "engine/modules/intscan_fit.h"
#include "engine/modules/likelihood_ratio_note.h"
#include "foundation/result_row.h"

namespace engine {
namespace {

constexpr const char* kProgressFile = "Iscan.t~t";

bool telomeric(const FlankingDistances& distances) {
  return distances.left == kTelomereDistance || distances.right == kTelomereDistance;
}

void write_common_block_lines(FILE* out, const IntscanRun& run, int printed_trait) {
  const params* P = run.P;
  const markermap* map = run.map;
  put(out, "\n#The position is from the left telomere on the chromosome");
  put(out, "\n-window     %6.2f      Window size for models 5 and 6", P->window);
  put(out, "\n-background %6d      Background parameters in model 6", P->nbp);
  put(out, "\n-Model      %6d      Model number", P->Model);
  if (map->trait_names != nullptr) {
    put(out, "\n-trait      %6d      Analyzed trait [%s]", printed_trait,
        map->trait_names[P->whichtrait]);
  } else {
    put(out, "\n-trait      %6d      Trait analyzed", printed_trait);
  }
  put(out, "\n-cross      %6s      Cross", P->Thecross.c_str());
  put(out, "%s", kLikelihoodRatioNote);
}

void write_column_titles(FILE* out, const params* P) {
  put(out, "\n#  Test Site   *");
  put(out, " Like. Ratio Test Statistics   *     Additive       *     Dominance        * Misc. HT");
  put(out, "\n c  m position");
  const int cls = result_class(P);
  if (cls == kClassBackcrossP1 || cls == kClassBackcrossP2 || cls == kClassRecombinantInbred) {
    put(out,
        "     H0:H1          R2(0:1)        TR2(0:1)        H1:a            S1            ....    "
        "       ....          ....           ....           ....           ....          ....     "
        "        .....           ....          .....         .....           ....          "
        ".....\n-s");
  } else {
    put(out,
        "     H0:H3          H1:H3          H2:H3           H1:a           H3:a           H2:d    "
        "       H3:d          H0:H1          H0:H2         R2(0:1)        R2(0:2)        R2(0:3) "
        "        TR2(0:1)       TR2(0:2)       TR2(0:3)         S1             S2             S3 "
        "\n-s");
  }
}

}  // namespace

ResultRowSink::ResultRowSink(const std::string& path)
    : path_(path), stream_(std::fopen(path.c_str(), "a")) {
  if (stream_ == nullptr) stream_ = open_file(path, "w");
}

ResultRowSink::~ResultRowSink() {
  if (stream_ != nullptr) close_file(path_, stream_);
}

void ResultRowSink::position(const genome_node* node, double position, const double* row) {
  if (stream_ == nullptr) return;
  put(stream_, "\n%2d %2d %7.4f ", node->chromosome, node->marker, position);
  for (int k = 1; k <= kResultColumns; ++k) put(stream_, "%14.7f ", row[k]);
}

void ResultRowSink::finish() {
  if (stream_ != nullptr) put(stream_, "\n-e\n");
}

bool scanned_node(const genome_node* node, const markermap* map) {
  return node->marker >= 0 && node->marker <= map->markers_per_chrom[node->chromosome] &&
         node->distance > 0.0;
}

double scan_genome(IntscanRun& run, ScanSink* sink) {
  const params* P = run.P;
  const bool verbose = P->Verbosity == 1;
  FILE* progress = run.progress_file ? open_file(kProgressFile, "w") : nullptr;
  std::fill(run.maxima, run.maxima + run.map->chromosomes + 1, 0.0);
  const double* row = run.ws->results[1];
  double L0 = 0.0;
  int index = 0;
  walk_scan(
      run,
      [&](const genome_node* node) {
        if (!verbose) return;
        if (node == run.first) {
          console_printf("\nChromosome %d, Marker ", node->chromosome);
        } else if (node->prev->chromosome != node->chromosome) {
          console_printf("R\nChromosome %d, Marker ", node->chromosome);
        }
      },
      [&](genome_node* node) {
        if (verbose) {
          if (node->marker == 0) {
            console_printf("L.");
          } else {
            console_printf("%d.", node->marker);
          }
        }
        if (progress != nullptr) {
          put(progress, " Chromosome %d --- Marker %.3d\n", node->chromosome, node->marker);
          std::fflush(progress);
        }
        choose_background(run, node);
        L0 = fit_background(run);
      },
      [&](genome_node* node, double x, double position) {
        const FlankingDistances distances = flanking_distances(node, run.map, x);
        test_position(run, node, distances.left, distances.right, L0, ++index);
        if (engine_state().debug_level > 1 && telomeric(distances)) write_genotype_table(run);
        const double lr = row[kMainLr];
        run.maxima[0] = std::max(run.maxima[0], lr);
        run.maxima[node->chromosome] = std::max(run.maxima[node->chromosome], lr);
        if (sink != nullptr) sink->position(node, position, row);
      });
  if (verbose) console_printf("R\n");
  if (sink != nullptr) sink->finish();
  close_file(kProgressFile, progress);
  return run.maxima[0];
}

void write_block_header(const IntscanRun& run, const std::string& path, BlockKind kind,
                        int count) {
  OutputFile file(path, "a");
  if (!file) return;
  FILE* out = file.get();
  const params* P = run.P;
  const int printed_trait = (kind == BlockKind::kScanResults ? run.offset : 1) + P->whichtrait - 1;
  write_common_block_lines(out, run, printed_trait);
  switch (kind) {
    case BlockKind::kScanResults:
      write_column_titles(out, P);
      break;
    case BlockKind::kComparisonwisePermutations:
      put(out, "\n#Position is from the left telomere on the chromosome");
      put(out, "\n#Row Chrom Mark Position  LR(Samp)    P-Val     Count     ");
      break;
    case BlockKind::kExperimentwiseMaxima:
      if (P->rwd != 0) put(out, "\n#                -rwd          Chromosome");
      put(out, "\n#  Repetition    GlobalMax ");
      for (int c = 1; P->rwd != 0 && c <= run.map->chromosomes; ++c) put(out, "      %3d      ", c);
      put(out, " -start  ");
      break;
    case BlockKind::kResamplingSums:
      put(out, "\n#Position is from the left telomere on the chromosome");
      put(out, "\n#Chrom   Mark   Position    LR     LR2    A    A2     D    D2  -boots %d  -start",
          count);
      break;
  }
}

}  // namespace engine
