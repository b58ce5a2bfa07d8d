#pragma once
// The MIM profile of a model, as the data part of a mapping-result file
// (".qrt"): the title lines and one data block "-s" ... "-e" of point lines
// "chromosome marker position(M)" followed by the columns of the engine's
// result rows (two-genotype crosses: LR, R2, TR2, additive effect, 0, then
// a 0 for each column they do not fill; F2-type crosses the eighteen
// columns, of which the profile fills the LR, the effects and R2 and TR2 of
// the full test). The MIM window appends the information block and the
// model's effects and opens it as a result graph.
//
// The profile runs over a walk of each chromosome from its first marker in
// steps of the walk speed, and its last marker. On a chromosome that holds
// QTL of the model a point belongs to the QTL whose stretch holds it (the
// stretches part at the midpoints between neighbouring QTL): that QTL is
// moved there, and its likelihood ratio is 2 (ln L of the model - ln L with
// the QTL's effects held at zero); on a chromosome without QTL a new QTL
// (main effects) is placed there and tested against the model. R2 is the
// share of the trait's variance the tested QTL adds, TR2 that of the whole
// model with it; the effects are those of the tested QTL.

#include <array>
#include <string>
#include <vector>

#include "analyses/mim_library/job_progress.h"
#include "analyses/mim_library/library_model.h"
#include "analyses/mim_library/model_fitter.h"
#include "foundation/result_row.h"

class CSourceData;

namespace mim_library {

// One point of the profile with the values of its result row, by column
// (entry 0 unused; columns the profile does not fill stay 0).
struct ProfilePoint {
  int chromosome = 0;  // 0-based
  double position = 0.0;
  int owner = -1;  // the model's QTL moved to the point; -1: a new QTL is placed there
  std::array<double, kResultColumns + 1> row{};
};

struct Profile {
  std::vector<ProfilePoint> points;
  bool cancelled = false;
};

// The profile's points; the same positions for every model of a data set.
// Its status lines give map positions (the shift's).
Profile ProfileScan(ModelFitter& fitter, const MimSearchModel& model, const CSourceData& source,
                    double walk, JobProgress& progress, const MapShift& shift = {});

// The text of the profile, its points at map positions (the shift's), so
// that the graph's axis and the model's QTL stand on the map the grid shows.
std::string ProfileGraphText(const Profile& profile, const CSourceData& source, bool threeGenotype,
                             const MapShift& shift = {});

}  // namespace mim_library
