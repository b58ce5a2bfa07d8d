#pragma once
// The window around a test interval inside which composite interval mapping
// leaves background markers (cofactors) and background QTL out of the model.

namespace engine {

struct genome_node;

struct CofactorWindow {
  int chromosome;  // of the test interval
  double left;     // Morgans: background points on the chromosome below this count
  double right;    // Morgans: background points above this count
};

// The window of the interval that starts at `node`: W = window_cm / 100
// Morgans (0.1 when window_cm is not positive) to the left of the node's
// position and to the right of the next marker's (right = 10000 when the node
// has no marker to its right on its chromosome).
CofactorWindow cofactor_window(const genome_node* node, double window_cm);

// True when a point on `chromosome` at `position` Morgans lies outside the
// window: on another chromosome, below left or above right.
bool outside_window(const CofactorWindow& window, int chromosome, double position);

}  // namespace engine
