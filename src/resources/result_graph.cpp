// The result-graph window (dialog, menu, toolbar with its button labels,
// popup menu) and the one-page graph window (dialog, menu).

#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/result_graph_ids.h"

namespace resources {

namespace {

using platform::ui::DialogTemplate;
using platform::ui::MenuItemTemplate;
using platform::ui::MenuTemplate;
namespace style = platform::ui::style;
namespace flag = platform::ui::menu_flag;

// The flag makes the entry a separator; the empty text and command 0 only fill the fields before
// it.
MenuItemTemplate MenuSeparator() { return {"", 0, {}, flag::kSeparator}; }

// An entry is text, command, sub-entries and flags. A heading such as "&File" has command 0 and a
// list, while a leaf has a command and may drop the rest. The using directive stays inside the
// function because graph_cmd and page_cmd both define kCopy and kPrint, which would be ambiguous
// if both were opened for the whole file.
MenuTemplate ResultGraphMenu() {
  using namespace graph_cmd;
  // Only kColourBackground starts with a check mark, and its empty braces are there so that the
  // flag falls in the fourth field. The marks must agree with the settings the window starts with,
  // so a changed default needs a changed flag here.
  return {kResultGraphMenu,
          {{"&File",
            0,
            {{"&Open QTL Result File...", kOpen},
             {"&Add QTL Result Graph...", kAdd},
             MenuSeparator(),
             {"&Copy Graph to Clipboard", kCopy},
             {"Save to New Name...", kSaveNewName},
             {"Save as CSV File...", kSaveCsv},
             {"&Save as Text File...", kSaveText},
             {"&Save as Excel File...", kSaveExcel},
             {"Save as ESTSUM File...", kSaveEstsum},
             MenuSeparator(),
             {"&Print Graph...", kPrint},
             MenuSeparator(),
             {"E&xit", kExit}}},
           {"&Chrom",
            0,
            {{"&Next Chrom >>", kNextChrom},
             {"&Prev Chrom <<", kPrevChrom},
             {"&Select Chroms...", kSelectChroms},
             {"Show &All Chroms", kAllChroms}}},
           {"&Traits",
            0,
            {{"&Next Trait >>", kNextTrait},
             {"&Prev Trait <<", kPrevTrait},
             {"&Select Trait(s)...", kSelectTraits},
             {"Show &All Traits", kAllTraits}}},
           {"&Effects",
            0,
            {{"&Show Additive Effect", kAdditive},
             {"&Show Dominant Effect", kDominance},
             {"Show Values of R2", kR2},
             {"Show Values of TR2", kTR2},
             {"Show Values of S", kS},
             MenuSeparator(),
             {"&One Standard Deviation", kOneSd}}},
           {"Tools",
            0,
            {{"Display One Page Format...", kOnePage}, {"&Show QTL Information...", kQtlInformation}}},
           {"&Setting",
            0,
            {{"Set Display Parameters...", kDisplayParameters},
             {"Set Test H&ypothesis...", kHypothesis},
             MenuSeparator(),
             {"Show Graph in &LR Scale", kLrScale},
             {"&Show Black and White Graph", kBlackWhite},
             {"Show Colorful &Background", kColourBackground, {}, flag::kChecked},
             {"Hide Threshold Lines", kThresholdLines},
             {"Show &Horizontal Grids", kHorizontalGrids},
             {"Show &Vertical Grids", kVerticalGrids},
             {"Show &Trait Names or Legend", kLegend},
             {"Show &Marker Names", kMarkerNames},
             {"Show &Chromosome Names", kChromosomeNames},
             {"T&race Coordinate in Graph", kTrace}}}}};
}

// The entries hang under one top item, "Graph". Commands shared with the main menu keep their ids,
// so one handler can serve both, even where the wording differs: kTrace is "Trace Position - Clear
// Marks" here. kMarksToQtlFile is offered in this menu but not in the main menu or on the toolbar.
MenuTemplate ResultGraphPopup() {
  using namespace graph_cmd;
  return {kResultGraphPopup,
          {{"Graph",
            0,
            {{"Open Graph Result File...", kOpen},
             {"Copy Graph to Clipboard", kCopy},
             MenuSeparator(),
             {"Set Parameters...", kDisplayParameters},
             {"Trace Position - Clear Marks", kTrace},
             MenuSeparator(),
             {"Create qtl File from Marks...", kMarksToQtlFile},
             MenuSeparator(),
             {"&Exit", kExit}}}}};
}

// The toolbar's buttons: the string of each command gives its tooltip and,
// after the line break, its label.
void AddToolbar(platform::ui::Resources& resources) {
  using namespace graph_cmd;
  // A 0 in the list is a gap between button groups, not a command, so it has no string below. The
  // other entries use the main menu's command ids, so a button and its menu entry raise the same
  // command.
  resources.Add(platform::ui::ToolbarTemplate{
      kResultGraphToolbar,
      {16, 15},
      {kOpen, kSaveExcel, kCopy, 0, kPrint, 0, kPrevChrom, kNextChrom, kAllChroms, kSelectChroms,
       0, kPrevTrait, kNextTrait, kAllTraits, kSelectTraits, 0, kAdditive, kDominance, 0,
       kHorizontalGrids, kVerticalGrids, kTrace, 0, kOnePage, kQtlInformation,
       kDisplayParameters}});
  // Every button above has one entry here under the same id. "Next chromosome\nChr >" gives the
  // tooltip "Next chromosome" and the label "Chr >". A button added to the list without an entry
  // here gets no text from this table.
  const std::pair<int, const char*> strings[] = {
      {kOpen, "Open a result file\nOpen"},
      {kSaveExcel, "Save as Excel file\nExcel"},
      {kCopy, "Copy the graph to the clipboard\nCopy"},
      {kPrint, "Print the graph\nPrint"},
      {kPrevChrom, "Previous chromosome\n< Chr"},
      {kNextChrom, "Next chromosome\nChr >"},
      {kAllChroms, "Show all chromosomes or the first\nAll Chr"},
      {kSelectChroms, "Select chromosomes\nChroms"},
      {kPrevTrait, "Previous trait\n< Trait"},
      {kNextTrait, "Next trait\nTrait >"},
      {kAllTraits, "Show all traits or the first\nAll Tr"},
      {kSelectTraits, "Select traits\nTraits"},
      {kAdditive, "Show the additive effect\na"},
      {kDominance, "Show the dominance effect\nd"},
      {kHorizontalGrids, "Horizontal grid lines\nH-Grid"},
      {kVerticalGrids, "Vertical grid lines\nV-Grid"},
      {kTrace, "Trace coordinates in the graph\nTrace"},
      {kOnePage, "Display one page format\nPage"},
      {kQtlInformation, "Show QTL information\nQTL"},
      {kDisplayParameters, "Set display parameters\nSet"},
  };
  for (const auto& [id, text] : strings) resources.AddString(id, text);
}

// These commands come from page_cmd, so kCopy and kPrint here are not the names used by the
// result-graph menu. The entries ending in >> and << are pairs that raise or lower one setting,
// with no value shown in the menu. Show Frame alone starts checked and has to match the window's
// first state. "LR Proportion" sends kSameScale, so search by the constant, not the caption.
MenuTemplate OnePageMenu() {
  using namespace page_cmd;
  return {kOnePageGraphMenu,
          {{"&File",
            0,
            {{"&Copy to Clipboard", kCopy},
             {"&Print Graph...", kPrint},
             MenuSeparator(),
             {"Quit", kQuit}}},
           {"&View",
            0,
            {{"Show Frame", kShowFrame, {}, flag::kChecked},
             {"LR Proportion", kSameScale},
             {"Show Color Graph", kColour},
             {"Show Threshold Line", kThreshold},
             {"Show Marker Number", kMarkerNumber},
             MenuSeparator(),
             {"Row Number >>", kRowsMore},
             {"Row Number <<", kRowsFewer},
             {"Column Number >>", kColumnsMore},
             {"Column Number <<", kColumnsFewer}}},
           {"&Setting",
            0,
            {{"HSpace Between >>", kHSpaceMore},
             {"HSpace Between <<", kHSpaceLess},
             {"VSpace Between >>", kVSpaceMore},
             {"VSpace Between <<", kVSpaceLess},
             MenuSeparator(),
             {"Title Font Size >>", kTitleLarger},
             {"Title Font Size <<", kTitleSmaller},
             {"Font Size >>", kFontLarger},
             {"Font Size <<", kFontSmaller}}}}};
}

}  // namespace

// Each dialog refers to its menu by id, and the menu is added after it, so the dialog and the menu
// function must keep using the same constant. The toolbar is not named in the dialog template; it
// is registered under its own id for the window code to fetch.
void RegisterResultGraph() {
  platform::ui::Resources& resources = platform::ui::AppResources();
  // Both windows share this frame. The sizing border and the minimize and maximize boxes let the
  // user resize them, so the sizes given below are only starting sizes.
  const std::uint32_t window = style::kPopup | style::kCaption | style::kSysMenu |
                               style::kSizingBorder | style::kMinimizeBox | style::kMaximizeBox;
  // kVisible shows this window as soon as it is created. The empty braces are the control list:
  // the template brings no child controls.
  resources.Add(DialogTemplate{kResultGraphDialog,
                               "Graph Display Window for Mapping Result",
                               {0, 0, 520, 360},
                               window | style::kVisible,
                               {},
                               kResultGraphMenu});
  resources.Add(ResultGraphMenu());
  resources.Add(ResultGraphPopup());
  AddToolbar(resources);
  // Without kVisible this window stays hidden after creation, so the code that opens it has to
  // show it, which leaves time to prepare the page first.
  resources.Add(DialogTemplate{kOnePageGraphDialog,
                               "One Page Graph Display",
                               {0, 0, 460, 320},
                               window,
                               {},
                               kOnePageGraphMenu});
  resources.Add(OnePageMenu());
}

}  // namespace resources
