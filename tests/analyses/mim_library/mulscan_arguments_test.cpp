/*
 * Checks how a Mulscan command is read. A command string is cut into words, the words go to
 * ParseMulscanArguments, and a test looks at the filled arguments or at the returned text. An
 * empty text means that the command was read; any other text is the reason for the refusal.
 */
#include "analyses/mim_library/mulscan_arguments.h"

#include <gtest/gtest.h>

#include "foundation/text_scan.h"

namespace {

using mim_library::MulscanArguments;
using mim_library::ParseMulscanArguments;

// GetNextToken moves the position on from its start at -1, and an empty word ends the list. Runs
// of blanks, as behind "-t 3", therefore add no word.
std::vector<std::string> Words(const std::string& command) {
  std::vector<std::string> words;
  int position = -1;
  for (std::string word = GetNextToken(position, command); !word.empty();
       word = GetNextToken(position, command)) {
    words.push_back(word);
  }
  return words;
}

TEST(MulscanArgumentsTest, TheWindowsCommandsRead) {
  MulscanArguments arguments;
  ASSERT_EQ(ParseMulscanArguments(
                Words("Mulscan -i tmp.00c -o mimrlt.txt -e veltrix.log -m tmp.00m -E mimrlt.eqt "
                      "-O veltrix.mqt -s 4366417612 -t 3  -q 18 -k 36 -d 2.0 -S 6 -X 15 -L 0.5 "
                      "-I sMpAtseC -p 0"),
                &arguments),
            "");
  // A seed cut to 32 bits would read as 4366417612 - 4294967296 = 71450316.
  EXPECT_EQ(arguments.seed, 4366417612u);  // beyond 32 bits
  // A single number is a range of one trait, so -t 3 sets both ends to 3.
  EXPECT_EQ(arguments.first_trait, 3);
  EXPECT_EQ(arguments.last_trait, 3);
  EXPECT_EQ(arguments.max_qtl, 18);
  EXPECT_EQ(arguments.max_epistasis, 36);
  EXPECT_EQ(arguments.walk, 2.0);
  EXPECT_EQ(arguments.criterion, 6);
  EXPECT_EQ(arguments.criterion_x, 15.0);
  EXPECT_EQ(arguments.margin, 0.5);
  EXPECT_EQ(arguments.work_code, "sMpAtseC");
  EXPECT_EQ(arguments.output_model_file, "veltrix.mqt");

  // The eQTL dialog's: a trait range, a QTL limit beyond the models'.
  MulscanArguments eqtl;
  ASSERT_EQ(ParseMulscanArguments(Words("Mulscan -i /d/a.cro -m /d/a.map -t 5-9 -q  40 -k 0"), &eqtl),
            "");
  EXPECT_EQ(eqtl.first_trait, 5);
  EXPECT_EQ(eqtl.last_trait, 9);
  // The 40 is lowered to 20 and the command still reads; too high a limit is no reason to refuse
  // it.
  EXPECT_EQ(eqtl.max_qtl, 20);
  EXPECT_EQ(eqtl.max_epistasis, 0);
}

TEST(MulscanArgumentsTest, ACommandThatCannotBeReadIsRefusedWithItsReason) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Mulscan -i my cross.cro -t 1", "The path \"my cross.cro\" of -i contains a blank"},
      {"Mulscan -t 1 2", "The option -t has more than one value: \"1 2\""},
      {"Mulscan -Z 1", "The word \"-Z\" of the command is not an option of Mulscan."},
      {"Mulscan -t", "The option -t has no value."},
      {"Mulscan -d -I sMPrtseC", "The option -d has no value."},
      {"Mulscan -t 4-2", "The value \"4-2\" of -t is not valid."},
      {"Mulscan -d 0", "The value \"0\" of -d is not valid."},
      {"Mulscan -s -5", "The value \"-5\" of -s is not valid."},
      {"Mulscan -S x", "The value \"x\" of -S is not valid."},
  };
  for (const auto& [command, message] : cases) {
    MulscanArguments arguments;
    // rfind with start 0 can match only at the front, so the message must begin the returned text,
    // which may go on behind it.
    EXPECT_EQ(ParseMulscanArguments(Words(command), &arguments).rfind(message, 0), 0u)
        << command << ": " << ParseMulscanArguments(Words(command), &arguments);
  }
}

}  // namespace
