#pragma once
// A fake Bayesian mapping library for the tests of the Bayesian window and
// its run: each call records its arguments and, for the trait behind "-t",
// writes the summary "summary of trait <t>\n" to the file behind "-o" and
// the chain "chain of trait <t>\n" beside it (".mov"), and returns 1. A
// trait may be made to fail (0, with its reason on the progress page, as
// the library reports it), and a call that finds the cancel text on the
// page returns 0 at once.

#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "analyses/scan/bayesian_scan_library.h"
#include "foundation/format_text.h"
#include "platform/shared_page.h"

class FakeBayesianLibrary final : public BayesianScanLibrary {
 public:
  int Bayscan(int argc, char** argv) override {
    std::vector<std::string> arguments(argv, argv + argc);
    int trait = 0;
    for (int i = 1; i + 1 < argc; ++i)
      if (arguments[i] == "-t") trait = std::stoi(arguments[i + 1]);
    std::function<void(int)> hook;
    int failing = 0;
    {
      std::lock_guard lock(mutex_);
      calls_.push_back(arguments);
      hook = hook_;
      failing = failing_trait_;
    }
    if (hook) hook(trait);
    platform::SharedPage& page = platform::OpenSharedPage(platform::kProgressPageName);
    if (page.ReadText() == platform::kProgressPageCancelText) {
      page.WriteText(FormatText("Bayscan trait %d: cancelled", trait));
      return 0;
    }
    if (trait == failing) {
      page.WriteText(FormatText("Bayscan trait %d: The trait has no variance.", trait));
      return 0;
    }
    const std::string output = Option(arguments, "-o");
    std::ofstream(output) << "summary of trait " << trait << "\n";
    std::ofstream(output + ".mov") << "chain of trait " << trait << "\n";
    page.WriteText(FormatText("Bayscan trait %d: done", trait));
    return 1;
  }

  std::vector<std::vector<std::string>> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // The traits ("-t") of the calls so far.
  std::vector<int> Traits() const {
    std::vector<int> traits;
    for (const std::vector<std::string>& call : Calls()) traits.push_back(std::stoi(Option(call, "-t")));
    return traits;
  }
  // The trait (1-based) whose call fails.
  void FailAt(int trait) {
    std::lock_guard lock(mutex_);
    failing_trait_ = trait;
  }
  // Called with the trait at the start of every call (on the worker).
  void OnCall(std::function<void(int trait)> hook) {
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
  }

 private:
  static std::string Option(const std::vector<std::string>& arguments, const std::string& option) {
    for (std::size_t i = 1; i + 1 < arguments.size(); ++i)
      if (arguments[i] == option) return arguments[i + 1];
    return "";
  }

  mutable std::mutex mutex_;
  std::vector<std::vector<std::string>> calls_;
  int failing_trait_ = 0;
  std::function<void(int)> hook_;
};
