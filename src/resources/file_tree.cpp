// The file tree's popup menu, which the tree edits before it shows it, and
// its images: for each group a normal and a selected image, 16 pixels square,
// black letting the tree's background show.

#include "platform/ui/resources.h"
#include "resources/pixel_art.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"

namespace resources {

namespace {

using platform::ui::Rgb;

// The messages, a source data table, a result profile and a text.
const std::vector<std::string> kGroupImages[] = {
    {"................", ".....bbbbbb.....", "...bbbbbbbbbb...", "..bbbbbwwbbbbb..",
     "..bbbbbwwbbbbb..", ".bbbbbbbbbbbbbb.", ".bbbbbwwwbbbbbb.", ".bbbbbbwwbbbbbb.",
     ".bbbbbbwwbbbbbb.", ".bbbbbbwwbbbbbb.", "..bbbbbwwbbbbb..", "..bbbbwwwwbbbb..",
     "...bbbbbbbbbb...", ".....bbbbbb.....", "................", "................"},
    {"................", ".ddddddddddd....", ".dwwwwwwwwwdd...", ".dwwwwwwwwwdwd..",
     ".dwwwwwwwwwdddd.", ".dwttttttttttwd.", ".dwtwwtwwtwwtwd.", ".dwttttttttttwd.",
     ".dwtwwtwwtwwtwd.", ".dwttttttttttwd.", ".dwtwwtwwtwwtwd.", ".dwttttttttttwd.",
     ".dwwwwwwwwwwwwd.", ".dwwwwwwwwwwwwd.", ".dddddddddddddd.", "................"},
    {"................", ".ddddddddddd....", ".dwwwwwwwwwdd...", ".dwwwwwwwwwdwd..",
     ".dwwwwwwwwwdddd.", ".dwwwwwwwrwwwwd.", ".dwwwwwwrwrwwwd.", ".dwwrwwwrwrwwwd.",
     ".dwrwrwrwwwrwwd.", ".dwrwwrwwwwwrwd.", ".drwwwwwwwwwwrd.", ".dwwwwwwwwwwwwd.",
     ".dgggggggggggwd.", ".dwwwwwwwwwwwwd.", ".dddddddddddddd.", "................"},
    {"................", ".ddddddddddd....", ".dwwwwwwwwwdd...", ".dwwwwwwwwwdwd..",
     ".dwwwwwwwwwdddd.", ".dwggggggggggwd.", ".dwwwwwwwwwwwwd.", ".dwggggggggwwwd.",
     ".dwwwwwwwwwwwwd.", ".dwgggggggggwwd.", ".dwwwwwwwwwwwwd.", ".dwggggggwwwwwd.",
     ".dwwwwwwwwwwwwd.", ".dwwwwwwwwwwwwd.", ".dddddddddddddd.", "................"},
};

// A selected file's page is pale yellow, the selected messages' bubble paler.
Palette GroupPalette(bool selected) {
  return {{'.', Rgb(0, 0, 0)},
          {'d', Rgb(60, 60, 90)},
          {'w', selected ? Rgb(255, 244, 170) : Rgb(255, 255, 255)},
          {'b', selected ? Rgb(90, 140, 240) : Rgb(40, 90, 200)},
          {'t', Rgb(40, 90, 200)},
          {'r', Rgb(200, 30, 30)},
          {'g', Rgb(150, 150, 150)}};
}

platform::ui::BitmapResource GroupImages() {
  std::vector<platform::ui::BitmapResource> images;
  for (const auto& image : kGroupImages) {
    images.push_back(PixelArt(image, GroupPalette(false)));
    images.push_back(PixelArt(image, GroupPalette(true)));
  }
  return SideBySide(kFileTreeImages, images, Rgb(0, 0, 0));
}

}  // namespace

void RegisterFileTree() {
  using namespace cmd;
  platform::ui::Resources& resources = platform::ui::AppResources();
  resources.Add(platform::ui::MenuTemplate{
      kFileTreePopup,
      {{"File",
        0,
        {{"Open with Notepad", kTreeOpenWithNotepad},
         {"Open a File..", kTreeOpenFile},
         {"Close the File", kTreeCloseFile},
         {"Refresh View", kTreeRefreshView}}}}});
  resources.Add(GroupImages());
}

}  // namespace resources
