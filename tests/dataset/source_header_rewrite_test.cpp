#include "dataset/source_header_rewrite.h"

#include <gtest/gtest.h>

#include <string>

#include "mcd_test_support.h"

namespace {

// The basic information shows the map function the reader converts with:
// "1" is Haldane and "2" Kosambi, and a value that is no whole number
// neither ("1.5" and "1x" showed Haldane, which the reader does not take
// them for).
TEST(SourceHeaderRewrite, TheMapFunctionChoiceIsAWholeNumber) {
  const struct {
    const char* function;
    int choice;
  } cases[] = {{"1", 0}, {"2", 1}, {"1.5", -1}, {"1x", -1}, {"Kosambi", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    const std::string text = Replaced(McdFixture("backcross.mcd"), "-function 1",
                                      std::string("-function ") + c.function);
    const LoadedMcd loaded = LoadMcdText(text);
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_EQ(ReadBasicInfo(*loaded.data, text).map_function, c.choice);
  }
}

}  // namespace
