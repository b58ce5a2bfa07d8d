/*
 * Allocates and releases the two least-squares workspaces: flag 1 makes one, flag 0 gives it back.
 * Both entry points get the design matrices and sizes from new_workspace and add their own
 * response, coefficient and result tables. On release, release_common frees the shared members,
 * the entry point frees the rest, and the record itself goes last. Matrices are freed with the
 * index bounds they were made with, which is why the record keeps its allocated sizes.
 */
#include "engine/core/linpak_workspace.h"

#include "engine/core/fatal_error.h"
#include "engine/core/memory_accounting.h"
#include "engine/core/offset_vector.h"
#include "engine/core/run_memory.h"
#include "foundation/result_row.h"

namespace engine {
namespace {

// Makes the record with its design matrices and sizes; the caller adds the other tables, whose row
// ranges differ between the record types. Rows are model columns, so p = 3 and n = 100 give 3 rows
// of 100 values.
template <class Record>
Record* new_workspace(int n, int p) {
  Record* ws = new_record<Record>();
  if (ws == nullptr) fatal_error("allocation failure in cdlinpakws()");
  // The design matrices are the large ones (a column per marker in
  // Stepscan): one block each.
  ws->X = block_dmatrix(1, p, 1, n);
  ws->Xcopy = block_dmatrix(1, p, 1, n);
  ws->n = ws->n_allocated = n;
  ws->p = ws->p_allocated = p;
  return ws;
}

// The members both records share, released with the allocated sizes.
template <class Record>
void release_common(Record* ws) {
  // The working sizes n and p may differ from the allocated ones by now, so the bounds must not
  // come from them.
  const int n = ws->n_allocated;
  const int p = ws->p_allocated;
  free_block_dmatrix(ws->X, 1, p, 1, n);
  free_block_dmatrix(ws->Xcopy, 1, p, 1, n);
  free_dvector(ws->A, 1, n);
  free_dvector(ws->qraux, 1, p);
  free_imatrix(ws->G, 1, 2, 1, p);
  free_dvector(ws->C, 1, n);
  free_dvector(ws->D, 1, n);
  free_dvector(ws->E, 1, n);
  free_dvector(ws->F, 1, n);
  free_dvector(ws->work, 1, p);
}

}  // namespace

linpakworkspace* cdlinpakws(linpakworkspace* record, int n, int p, int flag) {
  if (flag == 1) {
    linpakworkspace* ws = new_workspace<linpakworkspace>(n, p);
    ws->y = dmatrix(1, 1, 1, n);
    ws->rsd = dmatrix(1, 1, 1, n);
    ws->coef = dmatrix(1, 1, 1, p);
    ws->qraux = dvector(1, p);
    ws->jpvt = imatrix(1, 1, 1, p);
    ws->results = dmatrix(1, 2, 0, kResultColumns);
    ws->work = dvector(1, p);
    // An alias into results, valid as long as that matrix lives; the release therefore does not
    // free it separately.
    ws->results2 = ws->results[2];
    log_allocation("In cdlinpakws(), allocated 1 linpakworkspace at %p\n", static_cast<void*>(ws));
    return ws;
  }
  if (flag == 0 && record != nullptr) {
    const int n_allocated = record->n_allocated;
    const int p_allocated = record->p_allocated;
    release_common(record);
    free_dmatrix(record->y, 1, 1, 1, n_allocated);
    free_dmatrix(record->rsd, 1, 1, 1, n_allocated);
    free_dmatrix(record->B, 1, 1, 1, n_allocated);
    free_dmatrix(record->coef, 1, 1, 1, p_allocated);
    free_imatrix(record->jpvt, 1, 1, 1, p_allocated);
    free_dmatrix(record->results, 1, 2, 0, kResultColumns);
    log_allocation("In cdlinpakws(), deallocated 1 linpakworkspace at %p\n",
                   static_cast<void*>(record));
    delete_record(record);
  }
  return nullptr;
}

linpakws_node* cdlinpakws_node(linpakws_node* record, int n, int p, int t, int flag) {
  if (flag == 1) {
    linpakws_node* ws = new_workspace<linpakws_node>(n, p);
    ws->t = t;
    // Row 0 comes on top of the trait rows: t = 3 gives rows 0 to 3.
    ws->y = dmatrix(0, t, 1, n);
    ws->rsd = dmatrix(0, t, 1, n);
    ws->coef = dmatrix(0, t, 1, p);
    ws->qraux = dvector(1, p);
    ws->jpvt = imatrix(0, t, 1, p);
    ws->results = dmatrix(0, t, 1, 12);
    ws->covariance = dmatrix(0, t, 0, t);
    ws->covariance_inverse = dmatrix(0, t, 0, t);
    ws->work = dvector(1, p);
    log_allocation("In cdlinpakws(), allocated 1 linpakws node at %p\n", static_cast<void*>(ws));
    return ws;
  }
  if (flag == 0 && record != nullptr) {
    const int n_allocated = record->n_allocated;
    const int p_allocated = record->p_allocated;
    // Unlike n and p, t has no separate allocated copy, so it must still hold its value from
    // allocation here.
    const int traits = record->t;
    release_common(record);
    free_dmatrix(record->y, 0, traits, 1, n_allocated);
    free_dmatrix(record->rsd, 0, traits, 1, n_allocated);
    free_dmatrix(record->B, 0, traits, 1, n_allocated);
    free_dmatrix(record->coef, 0, traits, 1, p_allocated);
    free_imatrix(record->jpvt, 0, traits, 1, p_allocated);
    free_dmatrix(record->results, 0, traits, 1, 12);
    free_dmatrix(record->covariance, 0, traits, 0, traits);
    free_dmatrix(record->covariance_inverse, 0, traits, 0, traits);
    free_ivector(record->int_vector1, 0, traits);
    free_ivector(record->int_vector2, 0, traits);
    free_dvector(record->trait_vector1, 0, traits);
    // Not set at allocation: whoever adds the two m vectors must store their length in m, since
    // both are freed by it.
    free_dvector(record->m_vector, 1, record->m);
    free_dvector(record->trait_vector2, 0, traits);
    free_ivector(record->m_int_vector, 1, record->m);
    log_allocation("In cdlinpakws(), deallocated 1 linpakws node at %p\n",
                   static_cast<void*>(record));
    delete_record(record);
  }
  return nullptr;
}

}  // namespace engine
