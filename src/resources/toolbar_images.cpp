// The images of the main window's toolbar buttons, 16 x 15 pixels each, in
// the order of the buttons: New, Open, Import, SData, Save As, Print, DSum,
// IM, CIM, MIM, DrawChr, Graph, DIR, Note, About.

#include "platform/ui/resources.h"
#include "resources/pixel_art.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"

namespace resources {

namespace {

using platform::ui::Rgb;

const std::vector<std::string> kButtonImages[] = {
    // New: a blank page.
    {"................", "...kkkkkkk......", "...kwwwwwkk.....", "...kwwwwwkwk....",
     "...kwwwwwkkkk...", "...kwwwwwwwwk...", "...kwwwwwwwwk...", "...kwwwwwwwwk...",
     "...kwwwwwwwwk...", "...kwwwwwwwwk...", "...kwwwwwwwwk...", "...kwwwwwwwwk...",
     "...kwwwwwwwwk...", "...kkkkkkkkkk...", "................"},
    // Open: an open folder.
    {"................", "................", ".kkkkk..........", "kyyyyyk.........",
     "kyyyyyykkkkkkk..", "kyyyyyyyyyyyyk..", "kyyykkkkkkkkkkkk", "kyykoooooooooook",
     "kykoooooooooook.", "kykoooooooooook.", "kkoooooooooook..", "kkoooooooooook..",
     "kkkkkkkkkkkkk...", "................", "................"},
    // Import: an arrow into a page.
    {"................", ".......kkkkkkk..", ".......kwwwwwkk.", ".......kwwwwwwk.",
     "...G...kwwwwwwk.", "...GG..kwwwwwwk.", "GGGGGG.kwwwwwwk.", "GGGGGGGkwwwwwwk.",
     "GGGGGG.kwwwwwwk.", "...GG..kwwwwwwk.", "...G...kwwwwwwk.", ".......kwwwwwwk.",
     ".......kkkkkkkk.", "................", "................"},
    // SData: a die, for simulated data.
    {"................", ".kkkkkkkkkkkkk..", ".kwwwwwwwwwwwk..", ".kwrrwwwwwrrwk..",
     ".kwrrwwwwwrrwk..", ".kwwwwwwwwwwwk..", ".kwwwwwrrwwwwk..", ".kwwwwwrrwwwwk..",
     ".kwwwwwwwwwwwk..", ".kwrrwwwwwrrwk..", ".kwrrwwwwwrrwk..", ".kwwwwwwwwwwwk..",
     ".kkkkkkkkkkkkk..", "................", "................"},
    // Save As: a diskette.
    {"................", ".kkkkkkkkkkkkk..", ".kbbkwwwwwkbbk..", ".kbbkwwwwwkbbk..",
     ".kbbkwwwwwkbbk..", ".kbbkkkkkkkbbk..", ".kbbbbbbbbbbbk..", ".kbbbbbbbbbbbk..",
     ".kbbkkkkkkkbbk..", ".kbbkgggggkbbk..", ".kbbkgkkggkbbk..", ".kbbkgkkggkbbk..",
     ".kkkkkkkkkkkkk..", "................", "................"},
    // Print: a printer.
    {"................", "....kkkkkkkk....", "....kwwwwwwk....", "....kwwwwwwk....",
     "..kkkkkkkkkkkk..", ".kggggggggggggk.", ".kggggggggggGgk.", ".kggggggggggggk.",
     ".kkkkkkkkkkkkkk.", ".kgkwwwwwwwwkgk.", "...kwkkkkkwk....", "...kwwwwwwwk....",
     "...kkkkkkkkk....", "................", "................"},
    // DSum: a table, the data summary.
    {"................", ".kkkkkkkkkkkkkk.", ".kbbbbbbbbbbbbk.", ".kkkkkkkkkkkkkk.",
     ".kwwwkwwwwwwwwk.", ".kwwwkwggwggwwk.", ".kkkkkkkkkkkkkk.", ".kwwwkwwwwwwwwk.",
     ".kwwwkwgggwgwwk.", ".kkkkkkkkkkkkkk.", ".kwwwkwwwwwwwwk.", ".kwwwkwggwgggwk.",
     ".kkkkkkkkkkkkkk.", "................", "................"},
    // IM: a profile with one peak.
    {"................", "................", "......r.........", ".....r.r........",
     ".....r.r........", "....r...r.......", "....r...r.......", "...r.....r......",
     "...r.....r......", "..r.......r.....", ".r.........rr...", "r............rrr",
     "kkkkkkkkkkkkkkkk", ".k...k...k...k..", "................"},
    // CIM: a profile over its control markers.
    {"................", "................", ".......r........", "......r.r.......",
     "......r.r.......", ".....r...r......", ".....r...r......", "....r.....r.....",
     "...r.......r....", "..r.........r...", "rr...........rrr", "................",
     "kkkkkkkkkkkkkkkk", ".b...k...b...k..", ".b.......b......"},
    // MIM: a profile with several peaks.
    {"................", "................", "...r............", "..r.r.......r...",
     "..r.r......r.r..", "..r.r......r.r..", ".r...r.....r.r..", ".r...r....r...r.",
     ".r...r....r...r.", "r.....r..r.....r", "r......rr......r", "................",
     "kkkkkkkkkkkkkkkk", ".k...k...k...k..", "................"},
    // DrawChr: a chromosome with its bands.
    {"................", ".....kkkkkk.....", "....kllllllk....", "....kbbbbbbk....",
     "....kllllllk....", "....kllllllk....", ".....kbbbbk.....", "......kkkk......",
     ".....kllllk.....", "....kbbbbbbk....", "....kllllllk....", "....kbbbbbbk....",
     "....kllllllk....", ".....kkkkkk.....", "................"},
    // Graph: a result graph with its axes.
    {"................", ".k..............", ".k...........r..", ".k..........r...",
     ".k...rr....r....", ".k..r..r..r.....", ".k.r....rr......", ".kr.............",
     ".k..............", ".k..g...g...g...", ".k..g...g...g...", ".k..g...g...g...",
     ".kkkkkkkkkkkkkkk", "................", "................"},
    // DIR: a folder marked as the working one.
    {"................", "................", ".kkkkk..........", "kyyyyyk.........",
     "kyyyyyykkkkkkk..", "kyyyyyyyyyyyyk..", "kyyyyyyyyyyyyk..", "kyyyyyyGyyyyyk..",
     "kyyyyyyGGyyyyk..", "kyyGGGGGGGyyyk..", "kyyyyyyGGyyyyk..", "kyyyyyyGyyyyyk..",
     "kkkkkkkkkkkkkk..", "................", "................"},
    // Note: a notepad.
    {"................", "..kkkkkkkkkkk...", "..kyyyyyyyyyk...", "..kkkkkkkkkkk...",
     "..kwwwwwwwwwk...", "..kwgggggggwk...", "..kwwwwwwwwwk...", "..kwgggggggwk...",
     "..kwwwwwwwwwk...", "..kwgggggwwwk...", "..kwwwwwwwwwk...", "..kwggggwwwwk...",
     "..kkkkkkkkkkk...", "................", "................"},
    // About: information.
    {"................", ".....bbbbbb.....", "...bbbbbbbbbb...", "..bbbbbwwbbbbb..",
     "..bbbbbwwbbbbb..", ".bbbbbbbbbbbbbb.", ".bbbbbwwwbbbbbb.", ".bbbbbbwwbbbbbb.",
     ".bbbbbbwwbbbbbb.", ".bbbbbbwwbbbbbb.", "..bbbbbwwbbbbb..", "..bbbbwwwwbbbb..",
     "...bbbbbbbbbb...", ".....bbbbbb.....", "................"},
};

constexpr platform::ui::Colour kTransparent = Rgb(255, 0, 255);

}  // namespace

void RegisterToolbarImages() {
  const Palette palette = {{'.', kTransparent},          {'k', Rgb(40, 40, 40)},
                           {'w', Rgb(255, 255, 255)},    {'y', Rgb(245, 200, 60)},
                           {'o', Rgb(200, 140, 40)},     {'b', Rgb(40, 90, 200)},
                           {'l', Rgb(140, 180, 240)},    {'r', Rgb(200, 40, 40)},
                           {'G', Rgb(40, 150, 60)},      {'g', Rgb(160, 160, 160)}};
  std::vector<platform::ui::BitmapResource> images;
  for (const auto& image : kButtonImages) images.push_back(PixelArt(image, palette));
  platform::ui::AppResources().Add(SideBySide(kMainFrame, images, kTransparent));
}

}  // namespace resources
