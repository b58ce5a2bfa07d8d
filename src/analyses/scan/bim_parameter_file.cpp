/*
 * Builds the text of the library's parameter file from the dialog's edit texts and writes it to
 * disk. The first line goes through a table that turns a spin position into the value to write,
 * while the other texts are copied as typed, without a check of their numbers. Building and
 * writing are separate steps, so a fixed default text can be written the same way.
 */
#include "analyses/scan/bim_parameter_file.h"

#include <array>
#include <cstdlib>
#include <fstream>

#include "foundation/format_text.h"
#include "foundation/whole_file.h"

namespace {

// The index in this table is the spin position itself, so an entry that is moved or inserted
// changes what the later positions write. Position 8, for example, writes "0x100" and position 22
// writes "0x300000".
constexpr std::array<RevjumpChoice, 34> kRevjumpChoices = {{
    {"0 - fixed number of QTL", nullptr},
    {"1 - Poisson", nullptr},
    {"2 - geometric", nullptr},
    {"3 - uniform", nullptr},
    {"4 - fast Poisson decay (Fisch)", nullptr},
    {"0x00 - method in RJ-MCMC of proposing effect using decomposition", "0x00"},
    {"0x10 - method in RJ-MCMC of proposing effect do not use decomposition", "0x10"},
    {"0x000 - genetic architecture of QTL (get appropriate model)", "0x000"},
    {"0x100 - genetic architecture of QTL (additive)", "0x100"},
    {"0x200 - genetic architecture of QTL (dominance only)", "0x200"},
    {"0x300 - genetic architecture of QTL (bothe additive and dominance)", "0x300"},
    {"0x0000 - type of variance on prior for effects (Gaffney)", "0x0000"},
    {"0x1000 - type of variance on prior for effects (Fisch)", "0x1000"},
    {"0x00000 - proposal from birth death is drawn from distribution (prior)", "0x00000"},
    {"0x10000 - proposal from birth death is drawn from distribution (Poisson)", "0x10000"},
    {"0x20000 - proposal from birth death is drawn from distribution (geonetric)", "0x20000"},
    {"0x30000 - proposal from birth death is drawn from distribution (uniform)", "0x30000"},
    {"0x40000 - proposal from birth death is drawn from distribution (Fisch)", "0x40000"},
    {"0x100000 - always update parameters", "0x100000"},
    {"0x200000 - allow bp+bp<=0.9", "0x200000"},
    {"0x400000 - single parameter Gibbs updates for effects", "0x400000"},
    {"0x800000 - no long-range update", "0x800000"},
    {"0x300000 - 0x100000 + 0x200000", "0x300000"},
    {"0x500000 - 0x100000 + 0x400000", "0x500000"},
    {"0x600000 - 0x200000 + 0x400000", "0x600000"},
    {"0x700000 - 0x100000 + 0x200000 + 0x400000", "0x700000"},
    {"0x900000 - 0x100000 + 0x800000", "0x900000"},
    // The combinations with 0x800000 write the sums of their bits (each
    // text leads with the value written).
    {"0xa00000 - 0x200000 + 0x800000", "0xa00000"},
    {"0xb00000 - 0x100000 + 0x200000 + 0x800000", "0xb00000"},
    {"0xc00000 - 0x400000 + 0x800000", "0xc00000"},
    {"0xd00000 - 0x100000 + 0x400000 + 0x800000", "0xd00000"},
    {"0xe00000 - 0x200000 + 0x400000 + 0x800000", "0xe00000"},
    {"0xf00000 - 0x100000 + 0x200000 + 0x400000 + 0x800000", "0xf00000"},
    {"0x3000000 - change mix from 90-10 birth/death to update,3rd bit also used as a flag",
     "0x3000000"},
}};

// The entries up to this position have a null written value, so it must move along with them:
// building a string from a null pointer is undefined.
constexpr int kLastTypedChoice = 4;

std::string Pair(const std::string& first, const std::string& second) {
  return first + "  " + second + "\n";
}

}  // namespace

std::span<const RevjumpChoice> RevjumpChoices() { return kRevjumpChoices; }

// Traced: "3" stays "3", "8" becomes "0x100", "33" becomes "0x3000000" and "34" becomes "1".
// Negative numbers and texts without a leading number also count as at most 4 and pass through
// unchanged, so an empty edit gives an empty line.
std::string RevjumpLine(const std::string& edit_text) {
  const int value = std::atoi(edit_text.c_str());
  if (value <= kLastTypedChoice) return edit_text + "\n";
  // The bound comes from the table's size, so the lookup stays inside it; the branch above has
  // already taken the values that would be negative indexes.
  if (value < static_cast<int>(kRevjumpChoices.size()))
    return std::string(kRevjumpChoices[static_cast<std::size_t>(value)].written) + "\n";
  return "1\n";
}

std::string BimParameterFileText(const BimParameterTexts& texts) {
  return RevjumpLine(texts.revjump) + Pair(texts.burnin, texts.preburn) +
         Pair(texts.niter, texts.nby) + texts.nqtl + "\n" + texts.chromosomes + "\n" +
         texts.loci + "\n" + Pair(texts.mu, texts.sigmasq) +
         Pair(texts.mu_prior_mn, texts.mu_prior_sd) +
         Pair(texts.sigsq_prior_a, texts.sigsq_prior_b) +
         Pair(texts.add_prior_mn, texts.add_prior_sd) +
         Pair(texts.dom_prior_mn, texts.dom_prior_sd) + texts.qtl_prior_mn + "\n";
}

void WriteBimParameterFile(const std::string& text) {
  // Binary mode keeps each line break a single "\n" on Windows too.
  std::ofstream file(kBimParameterFile, std::ios::binary | std::ios::trunc);
  if (file) file << text;
  // The stream is closed before it is tested, so text that fails only when the buffer is flushed
  // is reported as well. A file that could not be opened ends in the same error.
  if (file.close(); !file)
    throw FileError(kBimParameterFile, CannotCreateFileMessage(kBimParameterFile));
}
