/*
 * Runs the whole print job in one call: the chosen page size gives the drawing area, and
 * print_page draws between StartPage and EndPage.
 */
#include "app/graphs/print_one_page.h"

#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/printing.h"

namespace ui = platform::ui;

void PrintOnePage(const std::function<void(ui::Canvas&, ui::Rect)>& print_page) {
  std::optional<ui::PrintSetup> setup = ui::ChoosePrinter(ui::PrintDialogRequest{});
  if (!setup) return;
  ui::PrintJob job(*setup, "Veltrixpad");
  print_page(job.StartPage(), {0, 0, setup->page_size.cx, setup->page_size.cy});
  job.EndPage();
  if (!job.EndDocument()) platform::MessageBox(job.Failure());
}
