#pragma once
// Module types: each module entry sets the engine's module type first; the
// type chooses the option table, the output-flag check and some defaults.

namespace engine {

enum ModuleType : int {
  kLinkgen = 1,
  kLocigen = 2,  // QTL-model module (no entry in this system)
  kPopugen = 3,
  kPrune = 4,    // data-pruning module (no entry in this system)
  kTallyer = 5,
  kSlopescan = 6,
  kIntscan = 7,
  kEstsum = 8,    // QTL-estimate summary (no entry in this system)
  kFigprep = 9,   // plot preparation (no entry in this system)
  kMulscan = 10,  // multiple interval mapping (no entry in this system)
  kBinscan = 11,  // dichotomous-trait mapping (no entry in this system)
  kOrderer = 12,
  kStepscan = 61,
  kJointscan = 71,
  kMultifit = 72,  // multiple regression (no entry in this system)
};

}  // namespace engine
