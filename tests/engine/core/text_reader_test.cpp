/*
 * Feeds short texts to the engine's readers and console functions and compares both the returned
 * code and the text they store. Reader tests go through a file in the test's directory, console
 * tests through the engine's replaced standard input and captured output. Successive calls in a
 * test continue from the same stream position, so their order matters.
 */
#include "engine/core/text_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/console.h"
#include "engine/core/offset_vector.h"
#include "engine_test_support.h"

namespace engine {
namespace {

class TextReaderTest : public testing::EngineTest {
 protected:
  // Closes the stream of the previous call, so a loop may call it again, but a pointer from an
  // earlier call is then no longer valid.
  FILE* stream_with(const std::string& text) {
    if (stream_ != nullptr) std::fclose(stream_);
    write_file("text.txt", text);
    stream_ = std::fopen("text.txt", "r");
    return stream_;
  }
  void TearDown() override {
    // Closed before the base TearDown removes the directory that holds the file.
    if (stream_ != nullptr) std::fclose(stream_);
    EngineTest::TearDown();
  }
  FILE* stream_ = nullptr;
};

TEST_F(TextReaderTest, TokenReaderCutsLongWordsAndLosesTheCharacterAfterTheCut) {
  FILE* stream = stream_with("abc def");
  std::string word;
  EXPECT_EQ(read_token(word, 2, stream), 'c');
  EXPECT_EQ(word, "ab");
  // The first call stored "ab" and used up the c, so this one skips the blank, stores "de" and
  // uses up the f.
  EXPECT_EQ(read_token(word, 2, stream), 'f');
  EXPECT_EQ(word, "de");
  EXPECT_EQ(read_token(word, 2, stream), -1);
  EXPECT_EQ(word, "");
}

// A carriage return before a newline stays one; one alone (older Mac text)
// reads as a newline.
TEST_F(TextReaderTest, TokenReaderReturnsTheWhiteSpaceThatEndedTheWord) {
  FILE* stream = stream_with(" \t-c 4\r\nabc\rx");
  std::string word;
  EXPECT_EQ(read_token(word, 255, stream), ' ');
  EXPECT_EQ(word, "-c");
  EXPECT_EQ(read_token(word, 255, stream), '\r');
  EXPECT_EQ(word, "4");
  // The carriage return ended the word "4", and its newline is still waiting in the stream.
  EXPECT_EQ(read_char(stream), '\n');
  EXPECT_EQ(read_token(word, 255, stream), '\n');
  EXPECT_EQ(word, "abc");
  EXPECT_EQ(read_token(word, 255, stream), -1);
  EXPECT_EQ(word, "x");
}

// Lines end with a newline, or with a carriage return alone (older Mac
// text).
TEST_F(TextReaderTest, LineReaderReportsFirstCharacterEmptyLinesAndEndOfFile) {
  for (const std::string end : {"\n", "\r"}) {
    SCOPED_TRACE(end == "\n" ? "LF" : "CR");
    FILE* stream = stream_with("-map x" + end + end + "abcdef" + end + "xyz");
    std::string line;
    EXPECT_EQ(read_text_line(line, 511, stream), '-');
    EXPECT_EQ(line, "-map x");
    // An empty line gives 0, which keeps it apart from the -1 at the end of the file.
    EXPECT_EQ(read_text_line(line, 511, stream), 0);
    EXPECT_EQ(line, "");
    EXPECT_EQ(read_text_line(line, 4, stream), 'a');  // the rest stays for the next call
    EXPECT_EQ(line, "abcd");
    EXPECT_EQ(read_text_line(line, 4, stream), 'e');
    EXPECT_EQ(line, "ef");
    // The text is stored although the result is -1, so a caller that stops on -1 without looking
    // at the line loses it.
    EXPECT_EQ(read_text_line(line, 511, stream), -1);  // a last line without a newline
    EXPECT_EQ(line, "xyz");
  }
}

TEST_F(TextReaderTest, FindTokenIgnoresCaseWhenNotExactAndLowerCasesTheWord) {
  FILE* stream = stream_with("one Two abc\nfour");
  std::string word = "ABC";
  EXPECT_EQ(find_token(stream, word, 0), 0);
  EXPECT_EQ(word, "abc");
  std::string missing = "Four";
  // With 1 the case counts: "Four" does not match the remaining "four", and the search runs to the
  // end of the file.
  EXPECT_EQ(find_token(stream, missing, 1), -1);
}

TEST_F(TextReaderTest, NthWordCountsBlankSeparatedWords) {
  EXPECT_EQ(nth_word(2, "-seed 1234"), "1234");
  EXPECT_EQ(nth_word(2, "-stem\tx y"), "y");  // only blanks separate words when counting
  EXPECT_EQ(nth_word(2, "-map   run1.map   # comment"), "run1.map");
  EXPECT_EQ(nth_word(2, "-rwd"), "");
  EXPECT_EQ(nth_word(2, "-stem run1\r"), "run1");
}

TEST_F(TextReaderTest, DigitsToInt) {
  EXPECT_EQ(digits_to_int("12a"), -1);
  EXPECT_EQ(digits_to_int("007"), 7);
  // An empty text gives 0, so a result of 0 does not show that there were digits.
  EXPECT_EQ(digits_to_int(""), 0);
  EXPECT_EQ(digits_to_int("-3"), -1);
  // Too large for an int, so refused like a text with other characters.
  EXPECT_EQ(digits_to_int("99999999999"), -1);
}

TEST_F(TextReaderTest, FindStringInListComparesTheFirstLenCharacters) {
  char** list = cmatrix(1, 3, 0, 255);
  std::snprintf(list[1], 256, "marker1");
  std::snprintf(list[2], 256, "marker22");
  std::snprintf(list[3], 256, "marker2");
  // The first seven characters of both "marker22" and "marker2" match, so the earlier entry, 2,
  // wins. With 255 characters compared, only the equal name at 3 matches.
  EXPECT_EQ(find_string_in_list(3, 7, "marker2x", list), 2);
  EXPECT_EQ(find_string_in_list(3, 255, "marker2", list), 3);
  EXPECT_EQ(find_string_in_list(3, 255, "m", list), -1);
  free_cmatrix(list, 1, 3, 0, 255);
}

using ConsoleTest = testing::EngineTest;

TEST_F(ConsoleTest, TypedLinesAreCutAtTheirNewline) {
  set_input("5\n");
  std::string line;
  EXPECT_EQ(read_input_line(line, 256, engine_stdin()), 1);
  EXPECT_EQ(line, "5");
  EXPECT_EQ(read_input_line(line, 256, engine_stdin()), 255);
  EXPECT_EQ(line, "");
}

TEST_F(ConsoleTest, MenuChoiceSkipsWhiteSpaceAndRefusesLongAnswers) {
  set_input("  \n 12\n12345678901234567890\n");
  EXPECT_EQ(read_menu_choice(), 12);
  // The twenty-digit answer is refused as a whole and not cut to a shorter number.
  EXPECT_EQ(read_menu_choice(), -1);
  set_input("");
  EXPECT_EQ(read_menu_choice(), -1);
  set_input("3");
  // A digit at the very end of the input, with no newline after it, is refused too.
  EXPECT_EQ(read_menu_choice(), -1);
}

TEST_F(ConsoleTest, SpinnerCyclesThroughEightFrames) {
  int state = 0;
  // Nine calls print a blank and then eight frames, each of these led by a backspace that puts it
  // over the one before.
  for (int i = 0; i < 9; ++i) state = spin_progress(state);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(output(), " \b|\b/\b-\b\\\b|\b/\b-\b\\");
}

TEST_F(ConsoleTest, PauseEndsAtTheEndOfTheInput) {
  set_input("");
  pause_for_return();
  set_input("go on\nnext");
  pause_for_return();
  EXPECT_EQ(output(), "\nType a <CR> to go on...\n\nType a <CR> to go on...\n");
  std::string rest;
  read_input_line(rest, 256, engine_stdin());
  // The pause takes the rest of its own line and leaves the next one unread.
  EXPECT_EQ(rest, "next");
}

TEST_F(ConsoleTest, NoticeIsFramedByRules) {
  print_notice("\n Hello");
  const std::string rule = "\n" + std::string(70, '=');
  EXPECT_EQ(output(), rule + "\n Hello" +
                          "\n  You may need to click on the upper right X to close this screen" +
                          rule + "\n");
}

}  // namespace
}  // namespace engine
