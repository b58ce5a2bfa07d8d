/*
 * Fills the combo boxes so that the selected index itself serves as the choice: with three
 * chromosomes there are four entries, and index 2 is chromosome 2.
 */
#include "app/scan/selection_lists.h"

#include "analyses/scan/chromosome_scan_positions.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "platform/ui/controls.h"

void FillChromosomeList(platform::ui::ComboBox& chromosomes, const CSourceData* data) {
  // Emptied before the null check, so that no entries of an earlier data set remain.
  chromosomes.ResetContent();
  if (data == nullptr) return;
  if (data->m_chromosomeCount > 1) chromosomes.AddString("All Chromosomes");
  for (int c = 0; c < data->m_chromosomeCount; ++c)
    chromosomes.AddString(ChromosomeListEntry(*data, c));
}

void FillSelectionLists(platform::ui::ComboBox& chromosomes, platform::ui::ComboBox& traits,
                        const CSourceData* data) {
  FillChromosomeList(chromosomes, data);
  FillTraitList(traits, data);
}

void FillTraitList(platform::ui::ComboBox& traits, const CSourceData* data) {
  traits.ResetContent();
  if (data == nullptr) return;
  const int listed = data->TraitsInMemory();
  // With several traits this entry moves trait t to index t + 1; a single trait stays at index 0.
  if (listed > 1) traits.AddString("All Traits");
  for (int t = 0; t < listed; ++t)
    traits.AddString(FormatText("Trait%d -- %s", t + 1, data->m_traits[t].m_name.c_str()));
}
