/*
 * Reduces the cross and tester codes to one class number; fit_class starts from result_class and
 * merges the F2-type designs.
 */
#include "engine/modules/mixture_classes.h"

#include "engine/core/params.h"

namespace engine {

int result_class(const params* P) {
  return P->testcross == kTesterP1 || P->testcross == kTesterP2 ? P->testcross : P->cross;
}

int fit_class(const params* P) {
  const int cls = result_class(P);
  return cls == kClassRandomMated || P->testcross == kDesignIII ? kClassIntercross : cls;
}

}  // namespace engine
