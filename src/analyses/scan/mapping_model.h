#pragma once
// Which model maps a data set by a method, as the working windows choose it:
// the interval mapping window maps half-sib data with its half-sib model,
// and every other run goes to the engine. The main job, its output and the
// check of the positions a run scans ask it here.

#include <string>

#include "analyses/scan/mapping_runs.h"

class CSourceData;

// Whether the data set is mapped by the method with the half-sib model:
// interval mapping of half-sib data. Composite interval mapping has no
// half-sib model: its window and the main job run the engine, which reads
// half-sib data as a backcross (B1).
bool MapsWithHalfSibModel(const CSourceData& data, MappingMethod method);

// The line of the main job's output that names the model a mapping of
// half-sib data used ("Model: the half-sib model ..." or "Model: the
// engine's backcross (B1) model ..."); empty for other data.
std::string MappingModelLine(const CSourceData& data, MappingMethod method);
