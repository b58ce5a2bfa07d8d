#pragma once
// The parameter file "nval.dat" that the Bayesian window writes for the
// Bayesian mapping library before a run (analyses/bayesian/bayscan.h says
// what each value means to it): ten lines of defaults, or the twelve lines
// of the parameter dialog, one or two values a line.
//
// The dialog's first value, "revjump", is chosen on a spin of 34 positions,
// each with a text that explains it: positions 0 to 4 are the prior on the
// number of QTL and are written as typed; positions 5 to 33 stand for bits
// of the library's settings and write their hexadecimal value, the
// combinations (22 to 32) the sum of the bits their texts name.

#include <span>
#include <string>

inline constexpr const char* kBimParameterFile = "nval.dat";

// The file a run uses when the dialog was not confirmed: the dialog's
// defaults without its two lines of starting QTL (chromosomes, positions).
inline constexpr const char* kDefaultBimParameters =
    "1\n0.1  0.1\n100000  100\n0\n0.5  -1\n1  -1\n3  -1\n0  0\n0  0\n3\n";

// One position of the revjump spin: the text that explains it and the value
// the file receives (nullptr: the edit's text, as typed).
struct RevjumpChoice {
  const char* text;
  const char* written;
};
// The 34 positions, 0 to 33.
std::span<const RevjumpChoice> RevjumpChoices();

// The file's first line for the revjump edit's text: with v its integer
// value (as atoi reads it: "0x300" is 0), the text itself when v is at most
// 4, the value of position v up to 33, "1" above; then a line break.
std::string RevjumpLine(const std::string& edit_text);

// The dialog's texts, in the order of the file's lines.
struct BimParameterTexts {
  std::string revjump = "1";
  std::string burnin = "0.1";
  std::string preburn = "0.1";
  std::string niter = "100000";
  std::string nby = "100";
  std::string nqtl = "0";
  std::string chromosomes;  // of the starting QTL, one per QTL
  std::string loci;         // their positions
  std::string mu = "0.5";
  std::string sigmasq = "-1";
  std::string mu_prior_mn = "1";
  std::string mu_prior_sd = "-1";
  std::string sigsq_prior_a = "3";
  std::string sigsq_prior_b = "-1";
  std::string add_prior_mn = "0";
  std::string add_prior_sd = "0";
  std::string dom_prior_mn = "0";
  std::string dom_prior_sd = "0";
  std::string qtl_prior_mn = "3";
};

// The twelve lines of the dialog's file: the revjump line, then each line's
// texts, two of them joined by two blanks ("%s  %s\n"), one alone ("%s\n").
std::string BimParameterFileText(const BimParameterTexts& texts);

// Writes the text to "nval.dat" in the current directory; throws FileError
// ("Veltrixpad cannot create the file <nval.dat>. ") when it cannot be
// written.
void WriteBimParameterFile(const std::string& text);
