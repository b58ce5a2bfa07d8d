#include "analyses/scan/bayesian_scan_library.h"

#include "platform/shared_page.h"

int UnavailableBayesianScan::Bayscan(int /*argc*/, char** /*argv*/) {
  platform::OpenSharedPage(platform::kProgressPageName).WriteText(kBayesianScanUnavailable);
  if (errors_ != nullptr) {
    std::fprintf(errors_, "%s\n", kBayesianScanUnavailable);
    std::fflush(errors_);
  }
  return 0;
}
