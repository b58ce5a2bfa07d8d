#pragma once
// The MIM window's model and the Design III path's model: the working QTL
// layout and the Design III model of the same QTL count set up from
// the window's current model before every Design III job, and the fitted
// Design III model read back into a window model. A pair's AA+DD effect is
// the window's AA and DD, its AD+DA effect the window's AD and DA.

#include "analyses/mim_workbench/design3_job_record.h"
#include "analyses/mim_workbench/mim_model.h"

// The largest model the Design III path fits.
inline constexpr int kD3MaxModelQtl = kD3MaxQtl;

// Sets d3QtlCount, the working layout (every main effect in, the
// QTL's places, the model's AA+DD and AD+DA effects) and the start values
// of the Design III model of that QTL count from the window's model. False
// (nothing changed) for a model without QTL or of more than 20 QTL.
bool SetD3SpecFromModel(const MimModel& model, D3JobRecord& record);

// The fitted Design III model of d3QtlCount QTL as a window model: its QTL
// with their effects, a pair for every pair with an epistatic effect, the
// log-likelihood and the criterion -2 ln L + penalty of the criterion index
// (0 BIC-M0, 1 AIC, 2 BIC-M1, 3 BIC-M2, 4 BIC-M3, 5 EMPTY).
MimModel ReadD3Model(const D3JobRecord& record, int criterionIndex);

// The criterion value -2 ln L + penalty of the index for the fitted model.
double D3ModelCriterion(const CMimDesign3Model& model, int criterionIndex);
