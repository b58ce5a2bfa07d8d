// The library's forward search, its criterion's X, its failures and
// cancels, and its eQTL run.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "analyses/mim/mim_progress_page.h"
#include "dataset/source_data.h"
#include "results/qrt_lines.h"
#include "library_fixture.h"

namespace {

class SearchTest : public LibraryTest {
 protected:
  static LibraryCross TwoQtlBackcross() {
    LibraryCross cross;
    cross.individuals = 250;
    cross.chromosomes = 3;
    cross.markers = 11;
    cross.qtl = {{0, 3, 1.0}, {2, 7, -0.9}};
    return cross;
  }

  // Runs the command with the threads of VELTRIX_THREADS set to `threads`.
  static void CallWithThreads(const std::string& command, const char* threads) {
    setenv("VELTRIX_THREADS", threads, 1);
    Call(command);
    unsetenv("VELTRIX_THREADS");
  }
};

// The search runs under BIC-M2 (a penalty of 2 ln n, LOD 2.4 per
// parameter): BIC-M0's ln n lets chance peaks of a 300-cM genome in.
TEST_F(SearchTest, ForwardSearchFindsTwoUnlinkedQtlAndStopsTheSameOnAnyNumberOfThreads) {
  Prepare(TwoQtlBackcross());
  const std::string search = Command("smprtSeC", "-d 2.0 -S 4");
  CallWithThreads(search, "4");
  ASSERT_EQ(Mulvix::LastOutcome().ending, Mulvix::Ending::kDone) << Mulvix::LastOutcome().message;
  const ReadModel model = ReadNewModel();
  ASSERT_EQ(model.qtl.size(), 2u);
  EXPECT_EQ(model.qtl[0].chromosome, 0);
  EXPECT_NEAR(model.qtl[0].position, 30.0, 5.0);
  EXPECT_EQ(model.qtl[1].chromosome, 2);
  EXPECT_NEAR(model.qtl[1].position, 70.0, 5.0);
  const std::string model_text = folder().Read("NewModel.txt");
  const std::string report = folder().Read("mimrlt.txt");

  CallWithThreads(search, "1");
  EXPECT_EQ(folder().Read("NewModel.txt"), model_text);
  EXPECT_EQ(folder().Read("mimrlt.txt"), report);
}

TEST_F(SearchTest, CriterionSixTakesItsXFromTheCommand) {
  Prepare(TwoQtlBackcross());
  WriteModel({Qtl(0, 30.1), Qtl(2, 70.1)}, {});
  Call(Command("sMPrtseC", "-d 2.0 -S 6 -X 20"));
  const ReadModel model = ReadNewModel();
  // BIC = -2 ln L + p ln(n) X / 10 with X = 20 and p = 2 effects.
  EXPECT_NEAR(model.bic, -2.0 * model.loglik + 2 * std::log(250.0) * 2.0, 1e-4);
  Call(Command("sMPrtseC", "-d 2.0 -S 6"));  // X = 10 without -X
  EXPECT_NEAR(ReadNewModel().bic, -2.0 * ReadNewModel().loglik + 2 * std::log(250.0), 1e-4);
}

TEST_F(SearchTest, AFailedJobLeavesNoModelOfAnEarlierJob) {
  Prepare(TwoQtlBackcross());
  std::string many = "-k 21\n";
  for (int q = 0; q < 21; ++q) many += FormatText("-l %d %d 2 0.01 0.05 0.1 0.0\n", q + 1, q % 3 + 1);
  struct FailureCase {
    const char* name;
    std::string command;
    std::string model_text;  // "mimrlt.eqt"; empty: a model of one QTL
    const char* message;     // part of the failure's message
  };
  const std::vector<FailureCase> cases = {
      {"blank in a path", Replaced(Command("sMPrtseC"), "-i tmp.00c", "-i my cross.00c"), "",
       "The path \"my cross.00c\" of -i contains a blank"},
      {"unknown work code", Command("sXprtseC"), "", "The work code sXprtseC is not one"},
      {"missing cross file", Replaced(Command("smprtSeC"), "tmp.00c", "none.00c"), "",
       "The cross file none.00c cannot be read."},
      {"trait not in the data", Replaced(Command("sMPrtseC"), "-t 1 ", "-t 3 "), "",
       "The trait -t 3 is not one of the 2 traits"},
      {"more QTL than the models fit", Command("sMPrtseC"), many + "#\n-end model\n",
       "The model has 21 QTL; the library fits models of at most 20."},
      // The reader's reason is passed on.
      {"a QTL off the map", Command("sMPrtseC"), "-k 1\n-l 1 1 2 0.45 -0.4 0.1 0.0\n-end model\n",
       "The model file cannot be used: mimrlt.eqt, line 2: QTL 1: the position 125.1 cM lies off "
       "chromosome 1"},
      {"QTL lines behind the block", Command("sMPrtseC"),
       "-k 1\n-end model\n-l 1 1 2 0.01 0.05 0.1 0.0\n",
       "The model file cannot be used: mimrlt.eqt, line 2: the model block ends after 0 of its 1 "
       "QTL lines."},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.model_text.empty()) {
      WriteModel({Qtl(0, 30.1)}, {});
    } else {
      folder().Write("mimrlt.eqt", c.model_text);
    }
    folder().Write("NewModel.txt", "an earlier job's model");
    Call(c.command);
    EXPECT_EQ(Mulvix::LastOutcome().ending, Mulvix::Ending::kFailed);
    EXPECT_NE(Mulvix::LastOutcome().message.find(c.message), std::string::npos)
        << Mulvix::LastOutcome().message;
    EXPECT_NE(folder().Read("NewModel.txt"), "an earlier job's model");
  }
}

TEST_F(SearchTest, ACancelEndsTheJobWithTheModelItStartedFrom) {
  Prepare(TwoQtlBackcross());
  MimProgressPage page;
  // A cancel text left on the page by an earlier run does not end this one.
  page.RequestCancel();
  WriteModel({Qtl(0, 30.1)}, {});
  std::array<std::string, 8> words = Call(Command("sMprtAeC"));
  EXPECT_EQ(Mulvix::LastOutcome().ending, Mulvix::Ending::kDone);
  EXPECT_EQ(ReadNewModel().qtl.size(), 2u);

  // A cancel while the scan runs: the window writes the text once the
  // library's status line shows the scan.
  std::thread window([&page] {
    while (page.Read().find("QTL-02 ch") == std::string::npos) std::this_thread::yield();
    page.RequestCancel();
  });
  WriteModel({Qtl(0, 30.1)}, {});
  words = Call(Command("sMprtAeC"));
  window.join();
  EXPECT_EQ(Mulvix::LastOutcome().ending, Mulvix::Ending::kCancelled);
  const ReadModel model = ReadNewModel();
  ASSERT_EQ(model.qtl.size(), 1u);
  EXPECT_NEAR(model.qtl[0].position, 30.1, 1e-6);
  EXPECT_EQ(words[1] + words[2] + words[3], "000");  // no best position
}

// Calls e_Mulscan with the command's words.
void CallEqtl(const std::string& command) {
  std::vector<std::string> words;
  int position = -1;
  for (std::string word = GetNextToken(position, command); !word.empty();
       word = GetNextToken(position, command)) {
    words.push_back(word);
  }
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  Mulvix::e_Mulscan(static_cast<int>(words.size()), argv.data());
}

// The greatest LR on a trait's line of the profile file.
double GreatestLr(const std::string& profiles, int trait) {
  const size_t at = profiles.find(FormatText("\n%d ", trait));
  if (at == std::string::npos) return -1.0;
  LineTokens tokens(std::string_view(profiles).substr(at + 1, profiles.find('\n', at + 1) - at - 1));
  double greatest = 0.0;
  for (int k = 2; k < tokens.Count(); ++k) greatest = std::max(greatest, tokens.Number(k));
  return greatest;
}

TEST_F(SearchTest, TheEqtlRunMapsEveryTraitOfItsRangeAndFailsWhenItsFilesAreNotWritten) {
  Prepare(TwoQtlBackcross());
  const std::string command =
      "Mulscan -i tmp.00c -o mimrlt.txt -e veltrix.log -m tmp.00m -E data -O veltrix.mqt "
      "-s 372829104 -t 1-2 -q  4 -k 0 -d 5.0 -S 5 -L 9.2 -I smprtSeC -p 0";
  CallEqtl(command);
  ASSERT_EQ(Mulvix::LastOutcome().ending, Mulvix::Ending::kDone) << Mulvix::LastOutcome().message;
  const std::string profiles = folder().Read("tmp-LR.txt");
  EXPECT_GT(GreatestLr(profiles, 1), 30.0);
  EXPECT_LT(GreatestLr(profiles, 2), 15.0);
  const std::string tests = folder().Read("tmp-LR-p.txt");
  EXPECT_NE(tests.find("\n1 size 1 1 "), std::string::npos) << tests;
  EXPECT_NE(tests.find("\n1 size 2 3 "), std::string::npos) << tests;
  EXPECT_NE(tests.find("\n2 noise 0 "), std::string::npos) << tests;
  const std::string first_run = profiles + tests;
  CallEqtl(command);  // the same seed, the same files
  EXPECT_EQ(folder().Read("tmp-LR.txt") + folder().Read("tmp-LR-p.txt"), first_run);

  std::filesystem::remove("tmp-LR.txt");
  std::filesystem::create_directory("tmp-LR.txt");  // a folder in the file's place
  folder().Write("tmp-LR.txt/kept", "");
  CallEqtl(command);
  EXPECT_EQ(Mulvix::LastOutcome().ending, Mulvix::Ending::kFailed);
  EXPECT_NE(Mulvix::LastOutcome().message.find("tmp-LR.txt cannot be written"), std::string::npos);
}

}  // namespace
