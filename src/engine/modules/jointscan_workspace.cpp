/*
 * Allocates and releases the storage of one scan. The allocator builds the least-squares record,
 * adds the vectors the mixture fits need and sets the starting state; the release function
 * recovers the array bounds from the record and the workspace, so both functions must be changed
 * together when an array is added or resized.
 */
#include "engine/modules/jointscan_workspace.h"

#include "engine/core/fatal_error.h"
#include "engine/core/offset_vector.h"
#include "engine/core/run_memory.h"

namespace engine {

jointscan_workspace* alloc_jointscan_workspace(int nn, int p, int t, int cross_class) {
  jointscan_workspace* w = new_record<jointscan_workspace>();
  if (w == nullptr) fatal_error("allocation failure in alloc_jointscan_workspace()");
  // The last argument selects creation here; the release function passes 0 with the existing
  // record.
  linpakws_node* fit = cdlinpakws_node(nullptr, nn, p, t, 1);
  fit->B = dmatrix(0, t, 1, nn);
  fit->A = dvector(1, nn);
  fit->C = dvector(1, nn);
  fit->D = dvector(1, nn);
  fit->E = dvector(1, nn);
  fit->F = dvector(1, nn);
  fit->trait_vector1 = dvector(0, t);
  fit->trait_vector2 = dvector(0, t);
  w->fit = fit;
  w->design_columns = p;
  // Starts as a design of the intercept alone, while design_columns keeps the allocated width p.
  w->base_columns = 1;
  w->columns = 1;
  w->cross_class = cross_class;
  w->background_inverse = dmatrix(0, t, 0, t);
  w->additive = dvector(0, t);
  w->dominance = dvector(0, t);
  w->plain_density = dvector(1, nn);
  w->homozygous_density = dvector(1, nn);
  w->heterozygous_density = dvector(1, nn);
  w->density_scale = dvector(1, nn);
  w->variance = dvector(0, t);
  w->residual_vector = dvector(0, t);
  w->residual_squares = dvector(0, t);
  w->homozygous_sums = dvector(0, t);
  w->heterozygous_sums = dvector(0, t);
  w->homozygous_mean = dvector(0, t);
  w->heterozygous_mean = dvector(0, t);
  w->scaled_homozygous = dvector(0, t);
  w->scaled_heterozygous = dvector(0, t);
  w->projected = 0;
  // One block holds all p columns end to end. With nn = 100, column 3 begins at offset 200 and
  // occupies entries 201 to 300.
  w->projection_basis = dvector(1, nn * p);
  w->pivots = ivector(0, t);
  w->factor_work = dvector(0, t);
  return w;
}

void free_jointscan_workspace(jointscan_workspace* w) {
  if (w == nullptr) return;
  linpakws_node* fit = w->fit;
  // The bounds come from the allocated size, not from the number of individuals taking part, and
  // are copied before the record that holds them is released.
  const int nn = fit->n_allocated;
  const int t = fit->t;
  free_dmatrix(w->background_inverse, 0, t, 0, t);
  free_dvector(w->additive, 0, t);
  free_dvector(w->dominance, 0, t);
  // Needs design_columns, the width at allocation; columns follows the current interval and may be
  // smaller.
  free_dvector(w->projection_basis, 1, nn * w->design_columns);
  free_dvector(w->plain_density, 1, nn);
  free_dvector(w->homozygous_density, 1, nn);
  free_dvector(w->heterozygous_density, 1, nn);
  free_dvector(w->density_scale, 1, nn);
  free_dvector(w->variance, 0, t);
  free_dvector(w->residual_vector, 0, t);
  free_dvector(w->residual_squares, 0, t);
  free_dvector(w->homozygous_sums, 0, t);
  free_dvector(w->heterozygous_sums, 0, t);
  free_dvector(w->homozygous_mean, 0, t);
  free_dvector(w->heterozygous_mean, 0, t);
  free_dvector(w->scaled_homozygous, 0, t);
  free_dvector(w->scaled_heterozygous, 0, t);
  free_ivector(w->pivots, 0, t);
  free_dvector(w->factor_work, 0, t);
  cdlinpakws_node(fit, 0, 0, 0, 0);
  delete_record(w);
}

}  // namespace engine
