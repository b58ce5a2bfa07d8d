#pragma once
// The chromosome and trait lists of the working windows: "All Chromosomes"
// (when the data set has several) and "Chr%d -- %s" for each chromosome,
// "All Traits" (when several traits are in memory) and "Trait%d -- %s" for
// each trait in memory. Entry 0 is thus every chromosome (trait) or the
// only one.

class CSourceData;

namespace platform::ui {
class ComboBox;
}

// Empties the chromosome list and fills it from the data set (left empty
// when there is none).
void FillChromosomeList(platform::ui::ComboBox& chromosomes, const CSourceData* data);

// Empties the trait list and fills it from the data set's traits in memory
// (left empty when there is none).
void FillTraitList(platform::ui::ComboBox& traits, const CSourceData* data);

// Empties both lists and fills them from the data set (left empty when
// there is none).
void FillSelectionLists(platform::ui::ComboBox& chromosomes, platform::ui::ComboBox& traits,
                        const CSourceData* data);
