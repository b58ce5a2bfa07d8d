#include "analyses/scan/engine_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

Arguments Split(const std::string& command,
                CommandSplitting splitting = CommandSplitting::kOutputPath) {
  const EngineCommandSplit split = SplitEngineCommand(command, splitting);
  EXPECT_EQ(split.error, "") << command;
  return split.arguments;
}

TEST(EngineCommand, CompositeIntervalMappingCommandWithABlankInTheResultFolder) {
  const Arguments arguments = Split(
      "Intscan -V -A -i tmp.00c -o /home/ann/QTL runs/F2data-C.qrt -m tmp.00m  -S tmp.00r -M 6 "
      "-t 3 -c 0 -d 1.0 -n 5 -w 10.0 > NULL");
  ASSERT_EQ(arguments.size(), 25u);
  EXPECT_EQ(arguments[0], "Intscan");
  EXPECT_EQ(arguments[6], "/home/ann/QTL runs/F2data-C.qrt");
  EXPECT_EQ(arguments[7], "-m");
  EXPECT_EQ(arguments[9], "-S");  // the double blank makes no empty argument
  EXPECT_EQ(arguments[11], "-M");
  EXPECT_EQ(arguments[12], "6");
  EXPECT_EQ(arguments[23], ">");
  EXPECT_EQ(arguments[24], "NULL");
}

TEST(EngineCommand, OutputPathRule) {
  struct Case {
    const char* command;
    Arguments expected;
  };
  const Case cases[] = {
      // A ".txt" in the path before the ".qrt" that ends it.
      {"Intscan -o /d/notes.txt dir/r.qrt -m tmp.00m",
       {"Intscan", "-o", "/d/notes.txt dir/r.qrt", "-m", "tmp.00m"}},
      // ".txt" results (permutation files, the Bayesian output).
      {"Intscan -o /d/my run-t1-pm.txt -m tmp.00m -r 10 ",
       {"Intscan", "-o", "/d/my run-t1-pm.txt", "-m", "tmp.00m", "-r", "10"}},
      {"Bayscan -V -A -i tmp.00c -o tmpr-4.txt  -e tmplog.txt -m tmp.00m  -s 1058995109 -t 4 -c 2 "
       "> NULL",
       {"Bayscan", "-V", "-A", "-i", "tmp.00c", "-o", "tmpr-4.txt", "-e", "tmplog.txt", "-m",
        "tmp.00m", "-s", "1058995109", "-t", "4", "-c", "2", ">", "NULL"}},
      // An extension inside a folder name does not end the path.
      {"Intscan -o /d/a.qrt.old/r.qrt -m tmp.00m",
       {"Intscan", "-o", "/d/a.qrt.old/r.qrt", "-m", "tmp.00m"}},
      // Blanks inside the path are kept as they stand.
      {"Jointscan -o /d/two  blanks/r.qrt -M 3",
       {"Jointscan", "-o", "/d/two  blanks/r.qrt", "-M", "3"}},
      // No extension: the path runs up to the next option word ...
      {"Intscan -o /d/my results/run -m tmp.00m -M 3 > NULL",
       {"Intscan", "-o", "/d/my results/run", "-m", "tmp.00m", "-M", "3", ">", "NULL"}},
      {"Intscan -o /d/my results/run.dat > NULL",
       {"Intscan", "-o", "/d/my results/run.dat", ">", "NULL"}},
      // ... or to the end of the command.
      {"Intscan -M 3 -o /d/my results/run", {"Intscan", "-M", "3", "-o", "/d/my results/run"}},
      // More blanks or a tab behind "-o" are skipped; "-o" at the end stays alone.
      {"Intscan -o \t /d/r.qrt -m x", {"Intscan", "-o", "/d/r.qrt", "-m", "x"}},
      {"Intscan -V -o", {"Intscan", "-V", "-o"}},
      // Words are separated by any white space.
      {"Stepscan\t-V\r\n-A  -t 2\n", {"Stepscan", "-V", "-A", "-t", "2"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.command), c.expected) << c.command;
}

TEST(EngineCommand, PlainSplittingTakesEveryWord) {
  EXPECT_EQ(Split("Stepscan -o /d/my dir/r.qrt -t 1", CommandSplitting::kPlain),
            (Arguments{"Stepscan", "-o", "/d/my", "dir/r.qrt", "-t", "1"}));
}

TEST(EngineCommand, LimitsOfTheArgumentSlots) {
  std::string command = "Intscan";
  for (int i = 1; i < kMaxEngineArguments; ++i) command += " w";
  EXPECT_EQ(Split(command).size(), 49u);
  EXPECT_NE(SplitEngineCommand(command + " w", CommandSplitting::kPlain).error, "");

  const std::string folder = "/d/a folder/";
  const std::string longest = folder + std::string(511 - folder.size() - 4, 'x') + ".qrt";
  EXPECT_EQ(Split("Intscan -o " + longest + " -m tmp.00m")[2], longest);
  const EngineCommandSplit too_long = SplitEngineCommand(
      "Intscan -o " + longest + "x.qrt -m tmp.00m", CommandSplitting::kOutputPath);
  EXPECT_NE(too_long.error, "");
  EXPECT_TRUE(too_long.arguments.empty());
  EXPECT_NE(
      SplitEngineCommand("Stepscan -t " + std::string(512, '1'), CommandSplitting::kPlain).error,
      "");
  EXPECT_NE(SplitEngineCommand(" \t\n", CommandSplitting::kPlain).error, "");
}

}  // namespace
