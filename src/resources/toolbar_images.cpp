// The images of the toolbar buttons, 16 x 15 pixels each, in the order of
// the buttons. The main window: New, Open, Import, SData, Save As, Print,
// DSum, IM, CIM, MIM, DrawChr, Graph, DIR, Note, About. The result graph:
// Open, Excel, Copy, Print, < Chr, Chr >, All Chr, Chroms, < Trait, Trait >,
// All Tr, Traits, a, d, H-Grid, V-Grid, Trace, Page, QTL, Set.

#include "platform/ui/resources.h"
#include "resources/pixel_art.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"
#include "resources/result_graph_ids.h"

namespace resources {

namespace {

using platform::ui::Rgb;

// An open folder (Open).
const std::vector<std::string> kOpenFolder = {
    "................", "................", ".kkkkk..........", "kyyyyyk.........",
    "kyyyyyykkkkkkk..", "kyyyyyyyyyyyyk..", "kyyykkkkkkkkkkkk", "kyykoooooooooook",
    "kykoooooooooook.", "kykoooooooooook.", "kkoooooooooook..", "kkoooooooooook..",
    "kkkkkkkkkkkkk...", "................", "................"};

// A printer (Print).
const std::vector<std::string> kPrinter = {
    "................", "....kkkkkkkk....", "....kwwwwwwk....", "....kwwwwwwk....",
    "..kkkkkkkkkkkk..", ".kggggggggggggk.", ".kggggggggggGgk.", ".kggggggggggggk.",
    ".kkkkkkkkkkkkkk.", ".kgkwwwwwwwwkgk.", "...kwkkkkkwk....", "...kwwwwwwwk....",
    "...kkkkkkkkk....", "................", "................"};

// The main window's toolbar.
const std::vector<std::string> kMainButtons[] = {
    // New: a blank page.
    {"................", "...kkkkkkk......", "...kwwwwwkk.....", "...kwwwwwkwk....",
     "...kwwwwwkkkk...", "...kwwwwwwwwk...", "...kwwwwwwwwk...", "...kwwwwwwwwk...",
     "...kwwwwwwwwk...", "...kwwwwwwwwk...", "...kwwwwwwwwk...", "...kwwwwwwwwk...",
     "...kwwwwwwwwk...", "...kkkkkkkkkk...", "................"},
    kOpenFolder,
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
    kPrinter,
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

// The result graph's toolbar.
const std::vector<std::string> kGraphButtons[] = {
    kOpenFolder,
    // Excel: a sheet with a spreadsheet's mark.
    {"................", "....kkkkgkkgkkk.", "....kwwwgwwgwwk.", "GGGGGGGGGwwgwwk.",
     "GGGGGGGGGgggggg.", "GGwGGGwGGwwgwwk.", "GGGwGwGGGwwgwwk.", "GGGGwGGGGgggggg.",
     "GGGwGwGGGwwgwwk.", "GGwGGGwGGwwgwwk.", "GGGGGGGGGgggggg.", "GGGGGGGGGwwgwwk.",
     "....kwwwgwwgwwk.", "....kkkkgkkgkkk.", "................"},
    // Copy: two pages.
    {"................", ".kkkkkkkkk......", ".kwwwwwwwk......", ".kwgggggwk......",
     ".kwwwwkkkkkkkkk.", ".kwgggkwwwwwwwk.", ".kwwwwkwbbbbbwk.", ".kwgggkwwwwwwwk.",
     ".kwwwwkwbbbbbwk.", ".kwwwwkwwwwwwwk.", ".kkkkkkwbbbbbwk.", "......kwwwwwwwk.",
     "......kwwwwwwwk.", "......kkkkkkkkk.", "................"},
    kPrinter,
    // < Chr: back to the previous chromosome.
    {"................", "...........kkk..", "...........kbk..", "...........klk..",
     "....G......klk..", "...GG......kbk..", "..GGG......klk..", ".GGGGGGGG...k...",
     "..GGG......kbk..", "...GG......klk..", "....G......klk..", "...........kbk..",
     "...........klk..", "...........kkk..", "................"},
    // Chr >: on to the next chromosome.
    {"................", "..kkk...........", "..kbk...........", "..klk...........",
     "..klk......G....", "..kbk......GG...", "..klk......GGG..", "...k...GGGGGGGG.",
     "..kbk......GGG..", "..klk......GG...", "..klk......G....", "..kbk...........",
     "..klk...........", "..kkk...........", "................"},
    // All Chr: every chromosome.
    {"................", ".kkk............", ".kbk............", ".klk..kkk.......",
     ".klk..kbk.......", ".kbk..klk..kkk..", ".klk..klk..kbk..", "..k...kbk..klk..",
     ".kbk...k...klk..", ".klk..klk...k...", ".klk..kbk..klk..", ".kbk..klk..klk..",
     ".klk..klk..kbk..", ".kkk..kkk..kkk..", "................"},
    // Chroms: chosen chromosomes.
    {"................", "..kkk...........", "..kbk...........", "..klk...........",
     "..klk...........", "..kbk...........", "..klk.........G.", "...k.........GG.",
     "..kbk...G...GG..", "..klk...GG.GG...", "..klk....GGG....", "..kbk.....G.....",
     "..klk...........", "..kkk...........", "................"},
    // < Trait: back to the previous trait.
    {"................", "....G...........", "...GG...........", "..GGG...........",
     ".GGGGGG.........", "..GGG......r....", "...GG.....r.r...", "....G.....r.r...",
     "..........r.r...", ".........r...r..", ".........r...r..", ".........r...r..",
     ".......rr.....rr", "kkkkkkkkkkkkkkkk", "................"},
    // Trait >: on to the next trait.
    {"................", "...........G....", "...........GG...", "...........GGG..",
     ".........GGGGGG.", "....r......GGG..", "...r.r.....GG...", "...r.r.....G....",
     "...r.r..........", "..r...r.........", "..r...r.........", "..r...r.........",
     "rr.....rr.......", "kkkkkkkkkkkkkkkk", "................"},
    // All Tr: every trait's profile.
    {"................", "................", "............G...", "...........G.G..",
     "....r......G.G..", "...r.r.....G.G..", "...r.r.....G.G..", "...r.r..b.G...G.",
     "..r...rb.bG...G.", "..r...rb.bG...G.", "..r...b...G...G.", "..r...b...G...G.",
     "rr..bb.rGG.bb..G", "kkkkkkkkkkkkkkkk", "................"},
    // Traits: chosen traits.
    {"................", "................", "................", "..............G.",
     "....r........GG.", "...r.r..G...GG..", "...r.r..GG.GG...", "...r.r...GGG....",
     "..r...r...G.....", "..r...r.........", "..r...r.........", "..r...r.........",
     "rr.....rr.......", "kkkkkkkkkkkkkkkk", "................"},
    // a: the additive effect.
    {"................", "................", "................", "....bbbbbb......",
     "...bb....bb.....", "..........bb....", "......bbbbbb....", "....bb....bb....",
     "...bb.....bb....", "...bb....bbb....", "....bbbbb.bbb...", "................",
     "................", "................", "................"},
    // d: the dominance effect.
    {"..........bb....", "..........bb....", "..........bb....", "....bbbbb.bb....",
     "...bb...bbbb....", "..bb.....bbb....", "..bb......bb....", "..bb......bb....",
     "..bb......bb....", "...bb....bbb....", "....bbbbb.bb....", "................",
     "................", "................", "................"},
    // H-Grid: horizontal grid lines.
    {"................", ".kkkkkkkkkkkkkk.", ".kwwwwwwwwwwwwk.", ".kwwwwwwwwwwwwk.",
     ".kbbbbbbbbbbbbk.", ".kwwwwwwwwwwwwk.", ".kwwwwwwwwwwwwk.", ".kbbbbbbbbbbbbk.",
     ".kwwwwwwwwwwwwk.", ".kwwwwwwwwwwwwk.", ".kbbbbbbbbbbbbk.", ".kwwwwwwwwwwwwk.",
     ".kwwwwwwwwwwwwk.", ".kkkkkkkkkkkkkk.", "................"},
    // V-Grid: vertical grid lines.
    {"................", ".kkkkkkkkkkkkkk.", ".kwwbwwbwwbwwwk.", ".kwwbwwbwwbwwwk.",
     ".kwwbwwbwwbwwwk.", ".kwwbwwbwwbwwwk.", ".kwwbwwbwwbwwwk.", ".kwwbwwbwwbwwwk.",
     ".kwwbwwbwwbwwwk.", ".kwwbwwbwwbwwwk.", ".kwwbwwbwwbwwwk.", ".kwwbwwbwwbwwwk.",
     ".kwwbwwbwwbwwwk.", ".kkkkkkkkkkkkkk.", "................"},
    // Trace: cross hairs on a profile.
    {".........r......", ".........r......", ".........r......", ".........r......",
     ".....g...r......", "....rrrrrkrrrrr.", "....g.g..r......", "....g.g..r......",
     "....g.g..r......", "...g...g.r......", "...g...g.r......", "...g...g.r......",
     ".gg.....gr......", "kkkkkkkkkkkkkkkk", "................"},
    // Page: a page of small graphs.
    {"..kkkkkkkkkkkk..", "..kwwwwwwwwwwk..", "..kwwwrwwwwwwk..", "..kwwwwrwrwwwk..",
     "..kwwrwwwwrwwk..", "..kwrwwwrwwrwk..", "..kwkkkkkkkkwk..", "..kwwwwwwwwwwk..",
     "..kwwwrwwwwwwk..", "..kwwwwrwrwwwk..", "..kwwrwwwwrwwk..", "..kwrwwwrwwrwk..",
     "..kwkkkkkkkkwk..", "..kwwwwwwwwwwk..", "..kkkkkkkkkkkk.."},
    // QTL: a profile with its QTL marked.
    {"................", "....bbbbbbb.....", ".....bbbbb......", "......bbb.......",
     "................", ".......r........", "......r.r.......", "......r.r.......",
     "......r.r.......", ".....r...r......", ".....r...r......", ".....r...r......",
     "...rr.....rr....", "kkkkkkkkkkkkkkkk", "................"},
    // Set: the display's settings.
    {"................", "...kkk..........", "...kbk..........", ".ggkbkggggggggg.",
     "...kbk..........", "...kkk...kkk....", ".........kbk....", ".ggggggggkbkggg.",
     ".........kbk....", ".....kkk.kkk....", ".....kbk........", ".ggggkbkggggggg.",
     ".....kbk........", ".....kkk........", "................"},
};

// Pure magenta, used as a key colour and not as one to be seen. It has two uses that must agree:
// the palette paints '.' pixels with it, and SideBySide receives it as the colour of the joined
// strip. No other palette entry has this value, and a new one must not, or its pixels could not be
// told from the background.
constexpr platform::ui::Colour kTransparent = Rgb(255, 0, 255);

}  // namespace

// Makes one strip for each toolbar: every text picture becomes a bitmap, the bitmaps are joined in
// table order, and the result is added to the application's resources under one id. Pictures carry
// no id or name of their own, so their place in the table is what ties them to a button; inserting
// or removing one moves all that follow. The tables are filled by this file's static
// initialisation, so this must not be called from another file's static initialiser, which might
// run first.
void RegisterToolbarImages() {
  // Gives each letter of the pictures its colour. Case matters: 'G' is green and 'g' is grey, as
  // in the printer's row ".kggggggggggGgk.", where the pixel in column 12, counted from 0, is a
  // green spot on a grey body. White 'w' is a painted colour, unlike '.', so a page stays white
  // whatever lies behind it. A picture that needs a new letter needs an entry here. Changing an
  // entry recolours both toolbars, since they share this palette.
  const Palette palette = {{'.', kTransparent},          {'k', Rgb(40, 40, 40)},
                           {'w', Rgb(255, 255, 255)},    {'y', Rgb(245, 200, 60)},
                           {'o', Rgb(200, 140, 40)},     {'b', Rgb(40, 90, 200)},
                           {'l', Rgb(140, 180, 240)},    {'r', Rgb(200, 40, 40)},
                           {'G', Rgb(40, 150, 60)},      {'g', Rgb(160, 160, 160)}};
  // The buttons come in as a reference to the whole array, which keeps its length in the type.
  // That lets one lambda loop over both tables, the main window's 15 pictures and the result
  // graph's 20, without a separate count. Passed by value, the array would decay to a pointer and
  // the loop would not compile. The palette is captured by reference, which is enough because the
  // lambda is only called inside this function.
  auto strip = [&palette](int id, const auto& buttons) {
    // Starts empty on each call, so no picture of the first toolbar gets into the second one's
    // strip.
    std::vector<platform::ui::BitmapResource> images;
    // Appends in table order, which must match the order of the buttons. The open folder and the
    // printer are in both tables as copies made at start-up, so they are converted once for each
    // toolbar. Editing either shared picture changes both toolbars, and both must stay defined
    // above the tables that copy them.
    for (const auto& image : buttons) images.push_back(PixelArt(image, palette));
    // The id belongs to the joined strip. The separate bitmaps are not registered; they last only
    // until the lambda returns.
    platform::ui::AppResources().Add(SideBySide(id, images, kTransparent));
  };
  // Each table must go with its own id. The two differ in length and order, so swapping them would
  // put wrong pictures on the buttons of both windows.
  strip(kMainFrame, kMainButtons);
  // The second strip starts again at its own first picture, so the same open folder is number 0 in
  // both, while the printer is number 5 in the main strip and number 3 here, counted from 0.
  strip(kResultGraphToolbar, kGraphButtons);
}

}  // namespace resources
