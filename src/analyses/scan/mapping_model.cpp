/*
 * Chooses between the half-sib model and the engine from the half-sib flag and the method; the
 * output line asks the same predicate as the run, so the two cannot disagree.
 */
#include "analyses/scan/mapping_model.h"

#include "dataset/source_data.h"

bool MapsWithHalfSibModel(const CSourceData& data, MappingMethod method) {
  return method == MappingMethod::kInterval && data.m_halfSib != 0;
}

std::string MappingModelLine(const CSourceData& data, MappingMethod method) {
  if (data.m_halfSib == 0) return "";
  if (MapsWithHalfSibModel(data, method)) {
    return "Model: the half-sib model of the interval mapping window (each trait alone, one QTL "
           "at each position, its additive effect tested)";
  }
  return "Model: the engine's backcross (B1) model, as the composite interval mapping window maps "
         "half-sib data: it has no half-sib model";
}
