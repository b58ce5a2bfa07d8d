/*
 * Computes the stretch around a test interval where background points are left out, and tests
 * points against it.
 */
#include "engine/modules/cofactor_window.h"

#include "engine/core/genome_node.h"

namespace engine {

CofactorWindow cofactor_window(const genome_node* node, double window_cm) {
  constexpr double kNoRightMarker = 10000.0;
  // With 10 cM the width is 0.1, so markers at 0.5 and 0.6 give a window from 0.4 to 0.7.
  const double width = window_cm > 0.0 ? window_cm * 0.01 : 0.1;
  const genome_node* next = node->next;
  // The next node in the list may already belong to another chromosome.
  const bool has_right_marker = next != nullptr && next->chromosome == node->chromosome;
  return {node->chromosome, node->position - width,
          has_right_marker ? next->position + width : kNoRightMarker};
}

bool outside_window(const CofactorWindow& window, int chromosome, double position) {
  // A point exactly on either edge counts as inside.
  return chromosome != window.chromosome || position < window.left || position > window.right;
}

}  // namespace engine
