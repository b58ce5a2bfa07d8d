#pragma once
// The basic-information file of a multi-trait MIM run, written anew in the
// working directory at the start of every run: the selected populations,
// their traits and individual counts, then the run's model's dump section 0
// (the map, every individual's trait values and marker codes).

#include <string>

#include "analyses/multitrait_mim/mt_mim_settings.h"

struct CMtMimData;
class CMtMimModelBase;

inline constexpr char kMtMimBasicInfoFileName[] = "MtMIMOutBasInfo.txt";

// Writes the file for the settings' selection, the run's data block and its
// model. Returns the empty text, or "Veltrixpad cannot create the file
// <MtMIMOutBasInfo.txt>. " when it cannot be created.
std::string WriteBasicInfo(const MtMimSettings& settings, const CMtMimData& data,
                           const CMtMimModelBase& model);
