/*
 * Checks how the text of an nval.dat parameter file turns into a BimParameters and what the reader
 * reports along the way. The tests hand strings straight to ReadBimParameters, which returns the
 * parameters and puts its complaints in the notes vector; only the last one goes through
 * LoadBimParameters and a path. A default-constructed BimParameters is the reference for the
 * defaults. Notes are compared as whole strings, so a reworded message or a shifted line number
 * fails here.
 */
#include "analyses/bayesian/bim_parameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bayesian {
namespace {

// The window's default file and the dialog's file with its defaults.
constexpr const char* kDefaultFile =
    "1\n0.1  0.1\n100000  100\n0\n0.5  -1\n1  -1\n3  -1\n0  0\n0  0\n3\n";
constexpr const char* kDialogFile =
    "1\n0.1  0.1\n100000  100\n0\n\n\n0.5  -1\n1  -1\n3  -1\n0  0\n0  0\n3\n";

// Compares field by field and exactly, doubles included. A field added to BimParameters has to be
// added here too, or a difference in it goes unnoticed.
bool SameParameters(const BimParameters& a, const BimParameters& b) {
  return a.count_prior == b.count_prior && a.architecture == b.architecture &&
         a.long_range_moves == b.long_range_moves && a.burnin == b.burnin &&
         a.preburn == b.preburn && a.niter == b.niter && a.nby == b.nby && a.nqtl == b.nqtl &&
         a.start_chromosomes == b.start_chromosomes && a.start_positions == b.start_positions &&
         a.start_mu == b.start_mu && a.start_sigmasq == b.start_sigmasq &&
         a.mu_prior_mn == b.mu_prior_mn && a.mu_prior_sd == b.mu_prior_sd &&
         a.sigsq_prior_a == b.sigsq_prior_a && a.sigsq_prior_b == b.sigsq_prior_b &&
         a.add_prior_mn == b.add_prior_mn && a.add_prior_sd == b.add_prior_sd &&
         a.dom_prior_mn == b.dom_prior_mn && a.dom_prior_sd == b.dom_prior_sd &&
         a.qtl_prior_mean == b.qtl_prior_mean;
}

TEST(BimParametersTest, BothLayoutsOfTheDefaultsReadAsTheDefaults) {
  std::string crlf;  // as written on Windows
  // Each "\n" becomes "\r\n", so the two empty lines now hold a lone "\r" and the last word of a
  // line is followed by one; neither may change a value or cause a note.
  for (const char* c = kDialogFile; *c != '\0'; ++c)
    crlf += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
  for (const std::string& text : {std::string(kDefaultFile), std::string(kDialogFile), crlf}) {
    std::vector<std::string> notes;
    EXPECT_TRUE(SameParameters(ReadBimParameters(text, &notes), BimParameters{})) << text;
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty vector.
    EXPECT_TRUE(notes.empty()) << notes.front();
  }
}

// The numbers differ from those in kDefaultFile, and the two on a line differ from each other, so
// a skipped line or a swapped pair shows up in the expectations below.
TEST(BimParametersTest, EveryLineOfTheLongLayoutHasItsPlace) {
  const std::string text =
      "2\n0.2  0.5\n5000  10\n2\n1  3\n12.5  40\n9  2\n4  0.5\n2  1.5\n0.1  2\n-0.1  3\n4\n";
  std::vector<std::string> notes;
  const BimParameters p = ReadBimParameters(text, &notes);
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(p.count_prior, CountPrior::kGeometric);
  EXPECT_EQ(p.burnin, 0.2);
  EXPECT_EQ(p.preburn, 0.5);
  EXPECT_EQ(p.niter, 5000);
  EXPECT_EQ(p.nby, 10);
  EXPECT_EQ(p.nqtl, 2);
  EXPECT_EQ(p.start_chromosomes, (std::vector<int>{1, 3}));
  EXPECT_EQ(p.start_positions, (std::vector<double>{12.5, 40}));
  EXPECT_EQ(p.start_mu, 9);
  EXPECT_EQ(p.start_sigmasq, 2);
  EXPECT_EQ(p.mu_prior_mn, 4);
  EXPECT_EQ(p.mu_prior_sd, 0.5);
  EXPECT_EQ(p.sigsq_prior_a, 2);
  EXPECT_EQ(p.sigsq_prior_b, 1.5);
  EXPECT_EQ(p.add_prior_mn, 0.1);
  EXPECT_EQ(p.add_prior_sd, 2);
  EXPECT_EQ(p.dom_prior_mn, -0.1);
  EXPECT_EQ(p.dom_prior_sd, 3);
  EXPECT_EQ(p.qtl_prior_mean, 4);
}

// The first line as the dialog writes it: the edit's text for 0 to 4 (or
// whatever was typed), a hexadecimal entry of its table otherwise.
TEST(BimParametersTest, RevjumpChoosesThePriorTheEffectsAndTheMoves) {
  struct Case {
    const char* text;
    CountPrior prior;
    Architecture architecture;
    bool long_range;
  };
  // The text counts, not just its value: "0" is the fixed prior but "0x00" is Poisson. 258 is
  // 0x102, so digit 2 gives the geometric prior and 0x100 the additive effects. 0x900000 is
  // 0x800000 + 0x100000, and only the first of these turns the long-range moves off.
  const Case cases[] = {
      {"0", CountPrior::kFixed, Architecture::kCrossDefault, true},
      {"2", CountPrior::kGeometric, Architecture::kCrossDefault, true},
      {"4", CountPrior::kFastPoisson, Architecture::kCrossDefault, true},
      // The dialog's option entries carry no prior digit: Poisson.
      {"0x00", CountPrior::kPoisson, Architecture::kCrossDefault, true},
      {"0x100", CountPrior::kPoisson, Architecture::kAdditive, true},
      {"0x200", CountPrior::kPoisson, Architecture::kDominance, true},
      {"0x300", CountPrior::kPoisson, Architecture::kBoth, true},
      {"0x100000", CountPrior::kPoisson, Architecture::kCrossDefault, true},
      {"0x800000", CountPrior::kPoisson, Architecture::kCrossDefault, false},
      {"0x900000", CountPrior::kPoisson, Architecture::kCrossDefault, false},
      // Typed values: a prior digit with option bits, a decimal set of bits.
      {"0x103", CountPrior::kUniform, Architecture::kAdditive, true},
      {"258", CountPrior::kGeometric, Architecture::kAdditive, true},
  };
  for (const Case& c : cases) {
    std::string text = kDefaultFile;
    // The default file begins with a one-character revjump, so replacing that character keeps the
    // newline and the lines after it.
    text.replace(0, 1, c.text);
    std::vector<std::string> notes;
    const BimParameters p = ReadBimParameters(text, &notes);
    EXPECT_EQ(p.count_prior, c.prior) << c.text;
    EXPECT_EQ(p.architecture, c.architecture) << c.text;
    EXPECT_EQ(p.long_range_moves, c.long_range) << c.text;
    EXPECT_TRUE(notes.empty()) << c.text;
  }
}

TEST(BimParametersTest, ValuesThatDoNotFitTakeTheirDefaultWithANote) {
  struct Case {
    const char* text;
    const char* note;
  };
  const Case cases[] = {
      {"abc\n", "nval.dat line 1: revjump \"abc\" is not valid; 1 (Poisson) is used"},
      {"0x7\n", "nval.dat line 1: revjump \"0x7\" names no prior; Poisson is used"},
      {"1\n0.1  2\n", "nval.dat line 2: preburn \"2\" is not valid; 0.1 is used"},
      // The burn-in is a proportion of niter: 1e300 would run forever.
      {"1\n1e300  0.1\n", "nval.dat line 2: burnin \"1e300\" is not valid; 0.1 is used"},
      {"1\n1000  0.1\n", "nval.dat line 2: burnin \"1000\" is not valid; 0.1 is used"},
      {"1\n0.1  0.1\n100  500\n", "nval.dat line 3: nby 500 is above niter; 100 is used"},
      {"1\n0.1  0.1\n0  100\n", "nval.dat line 3: niter \"0\" is not valid; 100000 is used"},
      {"1\n0.1  0.1\n1e3  100\n", "nval.dat line 3: niter \"1e3\" is not valid; 100000 is used"},
      {"1\n0.1  0.1\n100000  100\n21\n", "nval.dat line 4: nqtl \"21\" is not valid; 0 is used"},
      {"1\n0.1  0.1\n100000  100\n0\n0.5  -1\n1  -1\n0  -1\n",
       "nval.dat line 7: sigsq.prior.a \"0\" is not valid; 3 is used"},
      {"2\n0.1  0.1\n100000  100\n0\n0.5  -1\n1  -1\n3  -1\n0  0\n0  0\n1\n",
       "nval.dat line 10: qtl.prior.mn \"1\" is not valid; 3 is used"},
      // Read whole: "4294967297" was chromosome 1 and "0x10" the mean 16.
      {"0\n0.1  0.1\n100000  100\n1\n4294967297\n40\n0.5  -1\n1  -1\n3  -1\n0  0\n0  0\n3\n",
       "nval.dat line 5: chromosome \"4294967297\" is not valid"},
      {"1\n0.1  0.1\n100000  100\n0\n0x10  -1\n",
       "nval.dat line 5: mu \"0x10\" is not valid; 0.5 is used"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> notes;
    ReadBimParameters(c.text, &notes);
    // Comparing the whole vector demands exactly one note, so a follow-up complaint about a later
    // line fails as well.
    EXPECT_EQ(notes, std::vector<std::string>{c.note}) << c.text;
  }
  // Values left empty (the dialog's empty edits) take their defaults quietly.
  std::vector<std::string> notes;
  const BimParameters p = ReadBimParameters("1\n  \n100000  \n", &notes);
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(p.burnin, 0.1);
  EXPECT_EQ(p.nby, 100);
}

TEST(BimParametersTest, StartingQtlStopAtNqtlAndAtTheFirstWordThatDoesNotRead) {
  std::vector<std::string> notes;
  const BimParameters p = ReadBimParameters(
      "0\n0.1  0.1\n100000  100\n2\n1  2  3\n40  x\n0.5  -1\n1  -1\n3  -1\n0  0\n0  0\n3\n",
      &notes);
  // nqtl is 2, so the third chromosome is dropped, and the single note expected below shows that
  // this happens silently.
  EXPECT_EQ(p.start_chromosomes, (std::vector<int>{1, 2}));
  // Reading stops at "x" without filling in a value, so there may be fewer positions than
  // chromosomes.
  EXPECT_EQ(p.start_positions, (std::vector<double>{40}));
  EXPECT_EQ(notes, std::vector<std::string>{"nval.dat line 6: position \"x\" is not valid"});
}

TEST(BimParametersTest, AMissingFileGivesTheDefaults) {
  std::vector<std::string> notes;
  EXPECT_TRUE(
      SameParameters(LoadBimParameters("no-such-folder/nval.dat", &notes), BimParameters{}));
  // This note names the path as it was passed, whereas notes about a line begin with plain
  // nval.dat.
  EXPECT_EQ(notes, std::vector<std::string>{
                       "no-such-folder/nval.dat cannot be read; the default parameters are used"});
}

}  // namespace
}  // namespace bayesian
