#pragma once
// The engine's own modules behind the drivers, with their console output
// discarded, for the conversions that run Linkgen, Popugen and Orderer.

#include <cstdio>

#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "engine/core/module_registry.h"
#include "engine/modules/module_list.h"

class RealEngine {
 public:
  RealEngine() { engine::register_engine_modules(modules_); }
  ~RealEngine() {
    if (quiet_ != nullptr) std::fclose(quiet_);
  }
  RealEngine(const RealEngine&) = delete;
  RealEngine& operator=(const RealEngine&) = delete;

  const EngineDrivers& drivers() const { return drivers_; }

 private:
  engine::ModuleRegistry modules_;
  BayesianIntervalMapping bayesian_;
  FILE* quiet_ = std::fopen("/dev/null", "w");
  EngineDrivers drivers_{modules_, bayesian_, {nullptr, quiet_, quiet_}};
};
