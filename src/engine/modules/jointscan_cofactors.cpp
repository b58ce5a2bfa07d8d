/*
 * Turns marker ranks into cofactor flags on the genome nodes and then picks, interval by interval,
 * which flagged points form the background. The rank matrix comes first, choose_cofactors reduces
 * it to flags, and choose_joint_background flips their signs at every interval without losing the
 * numbers. Markers are addressed by one running number over the map, so matrix rows and nodes must
 * agree on it.
 */
#include "engine/modules/jointscan_cofactors.h"

#include "engine/core/genome_node.h"
#include "engine/core/map_making.h"
#include "engine/core/markermap.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/modules/cofactor_window.h"
#include "engine/modules/ranking_file.h"
#include "engine/modules/scan_models.h"

namespace engine {
namespace {

bool valid_marker(const markermap* map, int c, int m) {
  return c >= 1 && c <= map->chromosomes && m >= 1 && m <= map->markers_per_chrom[c];
}

}  // namespace

// Adds the marker counts of the chromosomes before c: with 10 and 12 markers on the first two,
// marker 3 of chromosome 3 is number 25.
int marker_number_over_map(const markermap* map, int c, int m) {
  int number = m;
  for (int i = 1; i < c; ++i) number += map->markers_per_chrom[i];
  return number;
}

int** read_rank_matrix(const params* P, const markermap* map) {
  std::vector<RankingSection> sections;
  if (!read_ranking_sections(P->swqfile, sections)) return nullptr;
  int** rank = imatrix(0, map->total_markers, 0, map->traits);
  for (const RankingSection& section : sections) {
    if (section.method != P->swqM || section.trait < 1 || section.trait > map->traits) continue;
    for (const RankingRow& row : section.rows) {
      // Rows naming a marker outside the map are dropped, as their number could point outside the
      // matrix or at another marker.
      if (!valid_marker(map, row.chromosome, row.marker)) continue;
      rank[marker_number_over_map(map, row.chromosome, row.marker)][section.trait] = row.rank;
    }
  }
  return rank;
}

void free_rank_matrix(int** rank, const markermap* map) {
  free_imatrix(rank, 0, map->total_markers, 0, map->traits);
}

int choose_cofactors(const params* P, const markermap* map, genome_node* genome, int** rank,
                     const std::vector<int>& traits) {
  const int total = map->total_markers;
  for (int i : traits) rank[0][i] = 1;
  int cofactors = 0;
  for (int m = 1; m <= total; ++m) {
    // Starting at total, only ranks from 1 to total - 1 can lower it. With 50 markers, nbp 5 and
    // ranks 0, 7 and 3, the smallest is 3 and the marker becomes a cofactor.
    int smallest = total;
    for (int i : traits) {
      const int r = rank[m][i];
      if (r > 0 && r < smallest) smallest = r;
    }
    if (smallest > P->nbp) continue;
    ++rank[m][0];
    ++cofactors;
  }
  for (genome_node* node = genome; node != nullptr; node = node->next) {
    node->qtl_flag = 0;
    // Marker 0 of chromosome 2 would otherwise get the number of the last marker of chromosome 1.
    if (node->marker < 1) continue;
    if (rank[marker_number_over_map(map, node->chromosome, node->marker)][0] > 0) {
      node->qtl_flag = 1;
    }
  }
  return cofactors;
}

void write_cofactor_table(FILE* stream, const params* P, const markermap* map,
                          const genome_node* genome, int** rank, const std::vector<int>& traits) {
  std::fprintf(stream,
               "\n# Cofactor usage           Cofactor ranks (at least one <= %d) for traits",
               P->nbp);
  std::fprintf(stream, "\n\tChrom  Mark       Name  ");
  for (int i : traits) std::fprintf(stream, " T(%d)", i);
  for (const genome_node* node = genome; node != nullptr; node = node->next) {
    if (node->qtl_flag <= 0) continue;
    std::fprintf(stream, "\n\t  %3d  %4d %10s", node->chromosome, node->marker,
                 marker_name(map, node->chromosome, node->marker));
    const int m = marker_number_over_map(map, node->chromosome, node->marker);
    for (int i : traits) std::fprintf(stream, " %4d", rank[m][i]);
  }
  std::fprintf(stream, "\n#      End of cofactor table");
}

void choose_joint_background(const params* P, const genome_node* test, genome_node* genome,
                             const std::vector<double>& qtl_positions) {
  for (genome_node* node = genome; node != nullptr; node = node->next) {
    if (node->qtl_flag < 0) node->qtl_flag = -node->qtl_flag;
  }
  const CofactorWindow window = cofactor_window(test, P->window);
  // Entry 0 is unused; an empty vector gives -1, so no flag qualifies.
  const int qtl_count = static_cast<int>(qtl_positions.size()) - 1;
  for (genome_node* node = genome; node != nullptr; node = node->next) {
    const int flag = node->qtl_flag;
    bool chosen = false;
    if (P->Model == kCofactorModel) {
      chosen = node->marker != 0 && flag > 0 && flag <= P->nbp &&
               outside_window(window, node->chromosome, node->position);
    } else if (P->Model == kQtlModel) {
      // The window is checked against the QTL's own position, not that of the node carrying its
      // flag.
      chosen = flag >= 1 && flag <= qtl_count &&
               outside_window(window, node->chromosome, qtl_positions[flag]);
    }
    if (chosen) node->qtl_flag = -flag;
  }
  // Chosen flags are negative here and the others positive, so the flip leaves just the chosen
  // ones positive: QTL 3 goes 3, -3, 3 when chosen and 3, 3, -3 when not.
  for (genome_node* node = genome; node != nullptr; node = node->next) {
    node->qtl_flag = -node->qtl_flag;
  }
}

}  // namespace engine
