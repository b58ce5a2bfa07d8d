// The chromosome graph window (dialog and menu) and its dialogs: the
// chromosome selection and the QTL positions.

#include "platform/message_box.h"
#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/result_graph_ids.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

using platform::IDCANCEL;
using platform::IDOK;
using platform::ui::DialogTemplate;
using platform::ui::MenuItemTemplate;
using platform::ui::MenuTemplate;
namespace style = platform::ui::style;
namespace flag = platform::ui::menu_flag;
constexpr int kAutoExtent = TemplateLayout::kAuto;
constexpr std::uint32_t kTabbed = style::kTabStop;

// Top entries with command 0 only open their submenu. Copy_Graphic is different: it sits on the
// bar itself and carries kCopy, the same command as File > Copy to Clipboard, so one handler
// serves both. Show Chromosome Name starts checked, so the graph must start with names shown for
// the mark to be true.
MenuTemplate ChromGraphMenu() {
  using namespace chrom_cmd;
  // One template copied into each place that needs a dividing line; its flag, not its empty text
  // or command 0, makes it a separator.
  const MenuItemTemplate separator{"", 0, {}, flag::kSeparator};
  return {kChromGraphMenu,
          {{"&File",
            0,
            {{"&Copy to Clipboard", kCopy}, {"&Print Graph...", kPrint}, separator, {"E&xit", kExit}}},
           {"&View",
            0,
            {{"Proportion on Chromosome Len", kProportional},
             separator,
             {"&Next Page>>", kNextPage},
             {"&First Page", kFirstPage},
             separator,
             {"Add QTL Positions...", kAddQtl}}},
           {"&Setting",
            0,
            {{"Select Chromosomes...", kSelectChroms},
             {"Show Chromosome Name", kNumberLabels, {}, flag::kChecked},
             separator,
             {"Font Size >>", kFontLarger},
             {"Font Size <<", kFontSmaller},
             {"Space Between >>", kSpaceMore},
             {"Space Between<<", kSpaceLess},
             {"Chromosome Name >>", kNameLarger},
             {"Chromosome Name <<", kNameSmaller},
             {"Column Number >>", kColumnsMore},
             {"Column Number <<", kColumnsFewer}}},
           {"Copy_Graphic", kCopy}}};
}

// Box 1183 takes numbers and ranges whose order matters: 3,1,5-8 asks for chromosomes 3, 1, 5, 6,
// 7 and 8 in that sequence. The template only collects the text and does not check it.
DialogTemplate SelectChromDialog() {
  TemplateLayout dialog(kSelectChromDialog, "Select Chromosome");
  dialog.Static(1082, "", 200);
  dialog.Row().Label("Chromosomes to draw, in order (e.g. 3,1,5-8):");
  dialog.Row().Edit(1183, 200, kTabbed);
  dialog.Row()
      .Button(1117, "Chromosome List...", kAutoExtent, kTabbed)
      .RightAligned()
      .Button(IDOK, "OK", kAutoExtent, style::kDefault | kTabbed)
      .Button(IDCANCEL, "Cancel", kAutoExtent, kTabbed);
  return dialog.Build();
}

// The three whole-number boxes each have a spin control with the next id, as 1282 with 1283. The
// position boxes have none and are wider, 50 units instead of 30. One label width for the rows
// puts the boxes in a line.
DialogTemplate AddQtlPosDialog() {
  constexpr int kLabel = 100;
  TemplateLayout dialog(kAddQtlPosDialog, "Add QTL Positions");
  dialog.Label("Total QTL number: ", kLabel).Edit(1282, 30, kTabbed).Spin(1283);
  dialog.Row().Label("The current QTL number: ", kLabel).Edit(1284, 30, kTabbed).Spin(1285);
  dialog.Row().Label("In which chromosome: ", kLabel).Edit(1016, 30, kTabbed).Spin(1017);
  dialog.Row().Label("QTL position (cM):", kLabel).Edit(1121, 50, kTabbed);
  dialog.Row().Label("Interval left position:", kLabel).Edit(1122, 50, kTabbed);
  dialog.Row().Label("Interval right position:", kLabel).Edit(1123, 50, kTabbed);
  dialog.Row().Check(1188, "Show QTL position labels", kTabbed);
  // Update has its own id so that the values of one QTL can be applied while the dialog stays open
  // for the next.
  dialog.Row()
      .Button(1264, "Update", kAutoExtent, kTabbed)
      .RightAligned()
      .Button(IDOK, "OK", kAutoExtent, style::kDefault | kTabbed)
      .Button(IDCANCEL, "Cancel", kAutoExtent, kTabbed);
  return dialog.Build();
}

}  // namespace

void RegisterChromosomeGraph() {
  platform::ui::Resources& resources = platform::ui::AppResources();
  // The frame of an ordinary window, with a border to resize it and minimize and maximize boxes,
  // because the graph is a window to work in and not a fixed dialog.
  const std::uint32_t window = style::kPopup | style::kCaption | style::kSysMenu |
                               style::kSizingBorder | style::kMinimizeBox | style::kMaximizeBox;
  // Written out directly, without TemplateLayout, since there are no controls to place: the list
  // after the style is empty and the size is fixed at 480 by 330. The last field names the menu by
  // id only, so the menu has to be registered as well, as the next statement does.
  resources.Add(DialogTemplate{kChromGraphDialog,
                               "Chromosome Graph Display",
                               {0, 0, 480, 330},
                               window,
                               {},
                               kChromGraphMenu});
  resources.Add(ChromGraphMenu());
  resources.Add(SelectChromDialog());
  resources.Add(AddQtlPosDialog());
}

}  // namespace resources
