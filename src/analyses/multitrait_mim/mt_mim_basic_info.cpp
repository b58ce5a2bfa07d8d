/*
 * Collects the selection and the individual counts in one text, writes it to the basic-information
 * file, then has the model dump its section 0. The text has to be written first, because the dump
 * follows it in the file. A failed write skips the dump and returns the message.
 */
#include "analyses/multitrait_mim/mt_mim_basic_info.h"

#include "analyses/mim/mt_mim_data.h"
#include "analyses/multitrait_mim/mt_mim_model.h"
#include "analyses/multitrait_mim/mt_mim_text_file.h"
#include "foundation/format_text.h"

std::string WriteBasicInfo(const MtMimSettings& settings, const CMtMimData& data,
                           const CMtMimModelBase& model) {
  const int populations = settings.popCount;
  std::string text = FormatText("pop_num = %d    ", populations);
  // Indexes are printed as stored, from 0, whereas the control file adds 1.
  for (int p = 0; p < populations; ++p) text += FormatText("%d  ", settings.popIndex[p]);
  text += "\n";
  text += "\ntrait_num (for each population)\n";
  for (int p = 0; p < populations; ++p) {
    const MtMimTraitList& traits = settings.traits[p];
    text += FormatText("%d   ", traits.count);
    for (int t = 0; t < traits.count; ++t) text += FormatText("%d  ", traits.index[t]);
    text += "\n";
  }
  text += "\nindividual_num (for each population)\n";
  for (int p = 0; p < populations; ++p) {
    // A selected population without an entry in the data block is listed with 0 individuals.
    text += FormatText("%d\n", p < static_cast<int>(data.indnum.size()) ? data.indnum[p] : 0);
  }
  text += "\n\n";
  const std::string message = WriteMtMimTextFile(text, kMtMimBasicInfoFileName);
  if (message.empty()) model.DumpToFile(0, 0);
  return message;
}
