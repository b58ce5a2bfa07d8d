// One call of the library as the window makes it: the command, the files it
// writes, the calls that stop the run, the seed, the parameter file's
// choices and the cancel text on the progress page.

#include "analyses/bayesian/bayscan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <limits>
#include <sstream>
#include <utility>

#include "analyses/bayesian/bayscan_arguments.h"
#include "bayesian_test_support.h"
#include "platform/shared_page.h"

namespace bayesian::testing {
namespace {

platform::SharedPage& Page() { return platform::OpenSharedPage(platform::kProgressPageName); }

// A backcross of two chromosomes with a QTL at 45 cM on the first.
ScanCross Backcross(bool intercross = false) {
  return engine::testing::scan::simulate_scan_cross(
      intercross, {EvenChromosome(11, 10.0), EvenChromosome(6, 10.0)}, {{1, 0.45, 1.0, 0.0}}, 120,
      17);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

TEST(BayscanArgumentsTest, TheWindowsCommandAndTheCommandsThatAreRefused) {
  std::vector<std::string> words = {
      "Bayscan", "-V", "-A",         "-i", "tmp.00c", "-o", "tmpr-4.txt", "-e", "tmplog.txt", "-m",
      "tmp.00m", "-s", "1058995109", "-t", "4",       "-c", "2",          ">",  "NULL"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  BayscanArguments arguments;
  EXPECT_EQ(ParseBayscanArguments(static_cast<int>(argv.size()), argv.data(), &arguments), "");
  EXPECT_EQ(arguments.cross_file, "tmp.00c");
  EXPECT_EQ(arguments.map_file, "tmp.00m");
  EXPECT_EQ(arguments.output_file, "tmpr-4.txt");
  EXPECT_EQ(arguments.log_file, "tmplog.txt");
  EXPECT_EQ(arguments.seed, 1058995109u);
  EXPECT_EQ(arguments.trait, 4);
  EXPECT_EQ(arguments.chromosome, 2);
  EXPECT_TRUE(arguments.quiet);

  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"Bayscan", "-t", "1"}, "The command names no output file (-o)."},
      {{"Bayscan", "-o", "a.txt", "-x"},
       "Unknown option -x: the options are -i cross file, -m map file, -o output file, -e log "
       "file, -s seed, -t trait, -c chromosome (0: all), -V, -A."},
      {{"Bayscan", "-o", "a.txt", "-t"}, "The option -t has no value."},
      {{"Bayscan", "-o", "a.txt", "-t", "0"}, "The value 0 of -t is not valid."},
      {{"Bayscan", "-o", "a.txt", "-c", "two"}, "The value two of -c is not valid."},
      {{"Bayscan", "-o", "a.txt", "-s", "-5"}, "The value -5 of -s is not valid."},
  };
  for (auto [command, message] : refused) {
    std::vector<char*> v;
    for (std::string& word : command) v.push_back(word.data());
    BayscanArguments ignored;
    EXPECT_EQ(ParseBayscanArguments(static_cast<int>(v.size()), v.data(), &ignored), message);
  }
}

class BayscanTest : public BayesianTest {};

// A call that cannot map its trait returns 0 (the window stops its run),
// says why on the page, in the log and on the error stream, and leaves no
// output file, not even one of an earlier call.
TEST_F(BayscanTest, CallsThatCannotMapStopTheRunAndSayWhy) {
  WriteInputs(Backcross(), ParameterText(100, 10));
  struct Case {
    std::string command;
    std::string status;
  };
  const Case cases[] = {
      {WindowCommand(7, 0) + " -t 2",
       "Bayscan trait 2: Trait 2 is not in the cross file, which has 1 traits."},
      {WindowCommand(7, 3),
       "Bayscan trait 1: Chromosome 3 is not on the map, which has 2 chromosomes."},
      {WindowCommand(7, 0) + " -m missing.00m",
       "Bayscan trait 1: The map file missing.00m cannot be read."},
      {WindowCommand(7, 0) + " -i missing.00c",
       "Bayscan trait 1: The cross file missing.00c cannot be read."},
  };
  for (const Case& c : cases) {
    write_file("tmpr-1.txt", "an earlier result");
    write_file("tmpr-1.txt.mov", "an earlier chain");
    write_file("tmplog.txt", "");
    clear_output();
    EXPECT_EQ(RunBayscan(c.command), 0) << c.command;
    EXPECT_EQ(Page().ReadText(), c.status);
    EXPECT_EQ(read_file("tmplog.txt"), c.status + "\n");
    EXPECT_NE(errors().find(c.status + "\n"), std::string::npos) << c.command;
    EXPECT_FALSE(std::filesystem::exists("tmpr-1.txt"));
    EXPECT_FALSE(std::filesystem::exists("tmpr-1.txt.mov"));
  }
  ScanCross constant = Backcross();
  constant.trait.assign(constant.trait.size(), 5.0);
  WriteInputs(constant, ParameterText(100, 10));
  EXPECT_EQ(RunBayscan(WindowCommand(7, 0)), 0);
  EXPECT_EQ(Page().ReadText(), "Bayscan trait 1: Trait 1 has the same value everywhere.");
  // An interval of negative length (a map out of order).
  ScanCross backwards = Backcross();
  backwards.chromosomes[0].markers[3] = backwards.chromosomes[0].markers[2] - 0.02;
  WriteInputs(backwards, ParameterText(100, 10));
  EXPECT_EQ(RunBayscan(WindowCommand(7, 0)), 0);
  EXPECT_EQ(Page().ReadText(),
            "Bayscan trait 1: Chromosome 1 of the map file tmp.00m holds the interval behind "
            "marker 3 with a negative length: the grid needs a length of 0 or more for every "
            "interval.");
  EXPECT_EQ(RunBayscan("Bayscan -V -x"), 0);
  EXPECT_EQ(Page().ReadText().rfind("Bayscan: Unknown option -x", 0), 0u);

  // A trait value that is not finite (the cross file's reader refuses the
  // word "inf"), and priors so wide that the chain's values are not
  // numbers: no result.
  ScanCross infinite = Backcross();
  infinite.trait[3] = std::numeric_limits<double>::infinity();
  WriteInputs(infinite, ParameterText(100, 10));
  EXPECT_EQ(RunBayscan(WindowCommand(7, 0)), 0);
  EXPECT_EQ(Page().ReadText(),
            "Bayscan trait 1: The data cannot be read: \ntmp.00c, line 35: the trait value 'inf' of "
            "individual 4, trait 1 is not a number...\n");
  WriteInputs(Backcross(),
              "1\n0.1  0.1\n100  10\n0\n0.5  -1\n1  1e300\n3  -1\n0  1e300\n0  0\n3\n");
  EXPECT_EQ(RunBayscan(WindowCommand(7, 0)), 0);
  EXPECT_EQ(
      Page().ReadText().rfind("Bayscan trait 1: The chain gave values that are not numbers (", 0),
      0u)
      << Page().ReadText();
  EXPECT_FALSE(std::filesystem::exists("tmpr-1.txt"));
  EXPECT_FALSE(std::filesystem::exists("tmpr-1.txt.mov"));
}

// A starting position beyond its chromosome starts the QTL at random, with
// a note in the log.
TEST_F(BayscanTest, AStartingPositionBeyondTheChromosomeStartsAtRandom) {
  for (const char* position : {"2147483647", "1e300"}) {
    WriteInputs(Backcross(), std::string("0\n0  0\n50  1\n1\n1\n") + position +
                                 "\n0.5  -1\n1  -1\n3  -1\n0  0\n0  0\n3\n");
    write_file("tmplog.txt", "");
    ASSERT_EQ(RunBayscan(WindowCommand(5, 1)), 1) << read_file("tmplog.txt");
    EXPECT_NE(read_file("tmplog.txt").find("Starting QTL 1 at "), std::string::npos) << position;
    EXPECT_NE(read_file("tmplog.txt").find("lies beyond chromosome 1"), std::string::npos);
  }
}

// The whole genome: a seed gives the same two files byte for byte, another
// seed another chain. Every state of the chain is one line of the iteration,
// the count, a chromosome and position per QTL, an effect per QTL, the mean
// and the variance.
TEST_F(BayscanTest, ASeedReproducesBothFilesByteForByte) {
  WriteInputs(Backcross(), ParameterText(2000, 20));
  ASSERT_EQ(RunBayscan(WindowCommand(99, 0)), 1) << read_file("tmplog.txt");
  const std::string report = read_file("tmpr-1.txt");
  const std::string chain = read_file("tmpr-1.txt.mov");
  ASSERT_EQ(RunBayscan(WindowCommand(99, 0)), 1);
  EXPECT_EQ(read_file("tmpr-1.txt"), report);
  EXPECT_EQ(read_file("tmpr-1.txt.mov"), chain);
  EXPECT_EQ(Page().ReadText(), "Bayscan trait 1: done");

  const std::vector<std::string> lines = Lines(chain);
  ASSERT_EQ(lines.size(), 101u);
  EXPECT_EQ(lines[0],
            "# iteration QTL, per QTL: chromosome position_cM, per QTL: additive, mean, "
            "residual variance");
  for (std::size_t s = 1; s < lines.size(); ++s) {
    std::istringstream words(lines[s]);
    long iteration = 0;
    int k = 0;
    words >> iteration >> k;
    EXPECT_EQ(iteration, 20 * static_cast<long>(s));
    for (int q = 0; q < k; ++q) {
      int chromosome = 0;
      int position = 0;
      words >> chromosome >> position;
      EXPECT_TRUE((chromosome == 1 && position <= 100) || (chromosome == 2 && position <= 50))
          << lines[s];
    }
    std::vector<double> rest;
    for (double value; words >> value;) rest.push_back(value);
    ASSERT_EQ(rest.size(), static_cast<std::size_t>(k) + 2) << lines[s];
    EXPECT_GT(rest.back(), 0.0);  // the residual variance
  }
  const BayscanOutput output = ReadBayscanOutput(report);
  EXPECT_EQ(output.intensity.size(), 101u + 51u);

  ASSERT_EQ(RunBayscan(WindowCommand(100, 0)), 1);
  EXPECT_NE(read_file("tmpr-1.txt.mov"), chain);
}

// An interval whose fraction does not give back its length keeps it in the
// engine's map: the last three markers of chromosome 2 2500 cM behind the
// others under Haldane's function (a fraction of 0.5), or 350 cM under the
// arctangent form (0.49999, whose distance is 327.09 cM). The grid runs
// over the chromosome's whole length, one point a centimorgan (the map held
// no distance for the first, and the run was refused as having an interval
// of negative length; it cut the second to 327.09 cM).
TEST_F(BayscanTest, AnIntervalWhoseFractionDoesNotGiveItBackIsMappedAtItsLength) {
  for (const auto& [function, moved] : {std::pair{"1", 25.0}, std::pair{"4", 3.5}}) {
    SCOPED_TRACE(function);
    ScanCross cross = Backcross();
    for (std::size_t m = 3; m < 6; ++m) cross.chromosomes[1].markers[m] += moved;
    WriteInputs(cross, ParameterText(100, 10));
    std::string map = read_file("tmp.00m");
    map.replace(map.find("-function 1"), 11, std::string("-function ") + function);
    write_file("tmp.00m", map);
    ASSERT_EQ(RunBayscan(WindowCommand(5, 2)), 1) << read_file("tmplog.txt");
    const BayscanOutput output = ReadBayscanOutput(read_file("tmpr-1.txt"));
    // A point at every whole cM of the chromosome; under the arctangent
    // form the 10 cM intervals have their searched length, up to 0.001 cM
    // shorter, so that the last may fall short of its end.
    const double points = 100.0 * (0.5 + moved) + 1.0;
    ASSERT_NEAR(static_cast<double>(output.intensity.size()), points,
                std::string(function) == "1" ? 0.0 : 1.0);
    for (std::size_t k = 0; k < output.intensity.size(); ++k) {
      EXPECT_EQ(output.intensity[k].chromosome, 2);
      EXPECT_EQ(output.intensity[k].position_cm, static_cast<int>(k));
    }
  }
}

// A fixed number of QTL (revjump 0) keeps the starting model's count: the
// chain starts with one QTL at the position the dialog's lines give and
// never proposes a birth or a death.
TEST_F(BayscanTest, AFixedNumberOfQtlStartsWhereTheFileSays) {
  WriteInputs(Backcross(), "0\n0  0\n300  1\n1\n1\n45\n0.5  -1\n1  -1\n3  -1\n0  0\n0  0\n3\n");
  ASSERT_EQ(RunBayscan(WindowCommand(5, 1)), 1) << read_file("tmplog.txt");
  const std::vector<std::string> chain = Lines(read_file("tmpr-1.txt.mov"));
  ASSERT_EQ(chain.size(), 301u);
  int k = 0;
  int chromosome = 0;
  int position = 0;
  ASSERT_EQ(std::sscanf(chain[1].c_str(), "1 %d %d %d", &k, &chromosome, &position), 3);
  EXPECT_EQ(k, 1);
  EXPECT_LE(std::abs(position - 45), 3);  // at most one local move away
  for (std::size_t s = 1; s < chain.size(); ++s)
    EXPECT_EQ(chain[s].substr(chain[s].find(' '), 3), " 1 ");
  const std::string report = read_file("tmpr-1.txt");
  EXPECT_NE(report.find("  number of QTL      fixed at 1, at most 11\n"), std::string::npos);
  EXPECT_NE(report.find("  birth                           0           0    0.0000\n"),
            std::string::npos);
  EXPECT_EQ(ReadBayscanOutput(report).Mode(), 1);
}

// The effects each QTL carries: the architecture bits of the first line,
// with the F2's dominance where the cross has it and a note where it does
// not.
TEST_F(BayscanTest, TheArchitectureChoosesTheEffects) {
  struct Case {
    bool intercross;
    const char* revjump;
    const char* effects;  // of the chain file's heading
  };
  const Case cases[] = {
      {true, "1", "additive dominance"}, {true, "0x100", "additive"},
      {true, "0x200", "dominance"},      {true, "0x300", "additive dominance"},
      {false, "1", "additive"},          {false, "0x300", "additive"},
  };
  for (const Case& c : cases) {
    std::string parameters = ParameterText(50, 10);
    parameters.replace(0, 1, c.revjump);
    WriteInputs(Backcross(c.intercross), parameters);
    write_file("tmplog.txt", "");
    ASSERT_EQ(RunBayscan(WindowCommand(3, 1)), 1) << read_file("tmplog.txt");
    EXPECT_EQ(Lines(read_file("tmpr-1.txt.mov"))[0],
              std::string("# iteration QTL, per QTL: chromosome position_cM, per QTL: ") +
                  c.effects + ", mean, residual variance")
        << c.revjump;
    const bool noted = read_file("tmplog.txt").find("additive effects only") != std::string::npos;
    EXPECT_EQ(noted, !c.intercross && std::string(c.revjump) == "0x300");
  }
}

// Ends a call that does not stop on its own: the cancel text written until
// it stops.
int Stopped(std::future<int>& call) {
  while (call.wait_for(std::chrono::milliseconds(200)) == std::future_status::timeout)
    Page().WriteText(platform::kProgressPageCancelText);
  return call.get();
}

// The window's faster cancel: the cancel text on the progress page, written
// once, stops the chain at its next look at the page (after every nby
// iterations), also when it came before the chain started; the call returns
// 0 and leaves no output file.
TEST_F(BayscanTest, TheCancelTextOnThePageStopsTheChain) {
  WriteInputs(Backcross(), ParameterText(100000000, 10000, 0.0));
  auto call = std::async(std::launch::async, [] { return RunBayscan(WindowCommand(1, 1)); });
  while (Page().ReadText().find("of 100000000 iterations") == std::string::npos) {
    ASSERT_EQ(call.wait_for(std::chrono::milliseconds(5)), std::future_status::timeout);
  }
  Page().WriteText(platform::kProgressPageCancelText);
  EXPECT_EQ(call.wait_for(std::chrono::seconds(60)), std::future_status::ready)
      << "the chain ran on after the cancel text";
  EXPECT_EQ(Stopped(call), 0);

  // Written while the call reads its data: its status lines keep it.
  Page().WriteText(platform::kProgressPageCancelText);
  call = std::async(std::launch::async, [] { return RunBayscan(WindowCommand(1, 1)); });
  EXPECT_EQ(call.wait_for(std::chrono::seconds(60)), std::future_status::ready)
      << "a status line took the place of the cancel text";
  EXPECT_EQ(Stopped(call), 0);
  EXPECT_EQ(Page().ReadText(), "Bayscan trait 1: cancelled");
  EXPECT_FALSE(std::filesystem::exists("tmpr-1.txt"));
  EXPECT_FALSE(std::filesystem::exists("tmpr-1.txt.mov"));
  EXPECT_NE(read_file("tmplog.txt").find("Bayscan trait 1: cancelled\n"), std::string::npos);
}

}  // namespace
}  // namespace bayesian::testing
