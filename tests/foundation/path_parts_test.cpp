/*
 * Checks the splitting of a path by mode and the title made from a path and an analysis number.
 * Each table row lists the results for modes 0 to 4: folder, file name, name without extension,
 * extension, and path without extension.
 */
#include "foundation/path_parts.h"

#include <gtest/gtest.h>

namespace {

TEST(GetPathPartTest, SplitsOnEitherSeparator) {
  struct Case {
    const char* path;
    const char* parts[5];
  };
  const Case cases[] = {
      {"C:\\d.1\\f.a.mcd", {"C:\\d.1", "f.a.mcd", "f.a", "mcd", "C:\\d.1\\f.a"}},
      {"/home/u/d.1/f.a.mcd", {"/home/u/d.1", "f.a.mcd", "f.a", "mcd", "/home/u/d.1/f.a"}},
      {"/w\\x/y.qrt", {"/w\\x", "y.qrt", "y", "qrt", "/w\\x/y"}},
      {"f", {"", "f", "", "", ""}},
      {"/d.x/f", {"/d.x", "f", "", "", "/d"}},
      {"/d/", {"/d", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    for (int mode = 0; mode < 5; ++mode) {
      EXPECT_EQ(GetPathPart(c.path, mode), c.parts[mode]) << c.path << " mode " << mode;
    }
    // Mode 7 selects none of the parts and returns the path unchanged.
    EXPECT_EQ(GetPathPart(c.path, 7), c.path);
  }
}

TEST(MakeDataTitleTest, NamesTheAnalysis) {
  // Folder and file name are joined again with a forward slash.
  EXPECT_EQ(MakeDataTitle("/w/x.mcd", 3), "/w/x.mcd ---------- Composite Interval Mapping");
  EXPECT_EQ(MakeDataTitle("C:\\w\\x.y.mcd", 0), "C:\\w/x.y.mcd ---------- Source Data");
  EXPECT_EQ(MakeDataTitle("/w/fake.f2.mcd", 0), "/w/fake.f2.mcd ---------- Source Data");
  EXPECT_EQ(MakeDataTitle("/w/x.mcd", 41), "/w/x.mcd ---------- Multiple Interval Mapping (DIII)");
  EXPECT_EQ(MakeDataTitle("/w/x.mcd", 82), "/w/x.mcd ---------- Category Trait IM");
  EXPECT_EQ(MakeDataTitle("/w/x.mcd", 10), "/w/x.mcd ---------- ");
}

}  // namespace
