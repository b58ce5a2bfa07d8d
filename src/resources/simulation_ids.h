#pragma once
// Numeric ids of the simulation windows' templates: the two step dialogs
// and the parameter-adjusting dialog of File > Simulation, the trait
// correlation dialog, and the dialogs of the two replicate tools.

namespace resources {

inline constexpr int kSimulationStep1Dialog = 3006;
inline constexpr int kSimulationStep2Dialog = 3005;
inline constexpr int kSimulationAdjustDialog = 3015;
inline constexpr int kTraitCovarianceDialog = 155;
inline constexpr int kQtlSummaryDialog = 138;
inline constexpr int kScoreSimulationDialog = 145;

}  // namespace resources
