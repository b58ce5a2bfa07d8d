/*
 * Forwards each call unchanged to the program's own Bayscan function.
 */
#include "analyses/scan/bayesian_scan_library.h"

#include "analyses/bayesian/bayscan.h"

int BayesianIntervalMapping::Bayscan(int argc, char** argv) {
  return bayesian::Bayscan(argc, argv);
}
