#pragma once
// Numeric ids of the data editing dialogs' templates: the source-data grid,
// the Add / Delete Values dialog and the chromosome, individuals, traits and
// other-traits editing dialogs.

namespace resources {

inline constexpr int kSourceGridDialog = 3007;
inline constexpr int kAddDeleteValuesDialog = 193;
inline constexpr int kChromMarkerDialog = 3044;
inline constexpr int kIndividualDialog = 136;
inline constexpr int kTraitEditDialog = 3045;
inline constexpr int kOtherTraitEditDialog = 3046;

}  // namespace resources
