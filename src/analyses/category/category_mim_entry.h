#pragma once
// The entry of the category-trait MIM engine: builds the engine's records
// from a loaded data set for one other trait, sets the marker penalty and
// the QTL criterion, and runs one mode:
//   1: forward marker selection by the marker model (the markers a new
//      model's QTL start from); returns the number selected;
//   3: the whole QTL search, then the report files; returns the marker count;
//   5: the QTL search from a fixed start of ten markers (data sets of at
//      least 252 markers), then the report files; returns 1.
// Any other mode builds the records and returns 1. The report files
// ("output1.txt", "output.txt") go to the current directory. A trait the
// records cannot be built for (no such other trait, a category without
// individuals, too few individuals to fit) is refused with a UserError
// saying why.

#include <string>
#include <vector>

#include "analyses/category/category_mim_model.h"
#include "analyses/mim/mim_model_rows.h"

class CSourceData;

inline constexpr const char* kCategoryMimSummaryFile = "output1.txt";
inline constexpr const char* kCategoryMimEffectsFile = "output.txt";

struct CategoryMimSearchArgs {
  int mode = 1;
  int otherTrait = 0;  // from 0
  int minQtl = 1;      // of the marker selection (mode 1)
  int maxQtl = 50;
  int penaltyCode = 1;
  int criterionCode = 2;
  double x = 1.0;  // multiplier of penalty code 3
  // Mode 1: receives the selected markers (global indices, ascending) when
  // given; it must hold kMaxSelectedMarkers entries.
  int* selected = nullptr;
  // Receives CategoryIndividualsText of the records when given.
  std::string* individuals = nullptr;
};

int CategoryMimSearch(const CSourceData& source, const CategoryMimSearchArgs& args);

// Mode 1 as the QTL of a new model: one at each marker the selection takes,
// at its chromosome and position, in map order (at most kMimMaxQtlRows),
// effects left 0 (none when the selection takes none), with how many
// individuals the selection used (CategoryIndividualsText).
struct CategoryMarkerSelection {
  std::vector<CMimQtlRow> qtl;
  std::string individuals;
};
CategoryMarkerSelection SelectCategoryQtlMarkers(const CSourceData& source,
                                                 CategoryMimSearchArgs args);

// Mode 3's body: fit method 0, a fresh model of one to ten QTL, the search.
void RunCategorySearch(CCategoryData& data, CCategoryDesign& design, CCategoryModel& model,
                       CategoryMimWork& work);

// The fit summary of a final model, as "output1.txt" holds it.
struct CategoryMimSummary {
  int qtl = 0;
  double logM = 0.0;   // the model's log-likelihood (probabilities not clamped)
  double log0 = 0.0;   // the categories' own log-likelihood
  double r2 = 0.0;     // Cox and Snell
  double r2Adj = 0.0;  // Nagelkerke's rescaling
};
CategoryMimSummary SummarizeCategoryModel(const CCategoryData& data, const CCategoryDesign& design,
                                          const CCategoryModel& model, CategoryMimWork& work);

// Writes "output1.txt" (the summary line) and "output.txt" (the header line
// for two-class crosses, empty for F2-type crosses) into `folder`; false
// when either cannot be written.
bool WriteCategoryMimReport(const CCategoryData& data, const CCategoryDesign& design,
                            const CCategoryModel& model, CategoryMimWork& work,
                            const std::string& folder = ".");
