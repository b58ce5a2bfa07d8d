// The common dialogs (file, folder, colour, font, print) and printing: the
// toolkit's own dialogs, and the recorded pages replayed on the printer or
// into the file that its print dialog chose.

#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include "platform/ui/message_loop.h"
#include "platform/wx/conversions.h"
#include "platform/wx/dc_canvas.h"
#include "platform/wx/wx_backend.h"

namespace platform::wx {

namespace {

wxString Wildcard(const std::vector<ui::FileFilter>& filters) {
  wxString wildcard;
  for (const ui::FileFilter& filter : filters) {
    if (!wildcard.empty()) wildcard += "|";
    wildcard += ToWx(filter.description) + "|" + ToWx(filter.patterns);
  }
  return wildcard.empty() ? wxString("All Files (*.*)|*") : wildcard;
}

// The recorded pages, each scaled from the setup's device units onto the
// printer's page.
class PicturePrintout : public wxPrintout {
 public:
  PicturePrintout(const std::string& name, const ui::PrintSetup& setup,
                  const std::vector<ui::Picture>& pages)
      : wxPrintout(ToWx(name)), setup_(setup), pages_(pages) {}

  bool HasPage(int page) override { return page >= 1 && page <= static_cast<int>(pages_.size()); }
  void GetPageInfo(int* min_page, int* max_page, int* from, int* to) override {
    *min_page = *from = 1;
    *max_page = *to = static_cast<int>(pages_.size());
  }
  bool OnPrintPage(int page) override {
    wxDC* dc = GetDC();
    if (dc == nullptr || !HasPage(page)) return false;
    wxSize device = dc->GetSize();
    double sx = static_cast<double>(device.x) / std::max(setup_.page_size.cx, 1);
    double sy = static_cast<double>(device.y) / std::max(setup_.page_size.cy, 1);
    double scale = std::min(sx, sy);
    dc->SetUserScale(scale, scale);
    ReplayPicture(*dc, pages_[page - 1], setup_.dots_per_inch_x, setup_.dots_per_inch_y);
    return true;
  }

 private:
  ui::PrintSetup setup_;
  const std::vector<ui::Picture>& pages_;
};

}  // namespace

std::optional<std::string> WxBackend::ChooseFile(const ui::FileDialogRequest& request) {
  return ui::RunOnUiThread([&]() -> std::optional<std::string> {
    long style = request.save ? wxFD_SAVE : wxFD_OPEN;
    if (request.overwrite_prompt && request.save) style |= wxFD_OVERWRITE_PROMPT;
    wxString title = request.title.empty() ? wxString(request.save ? "Save As" : "Open")
                                           : ToWx(request.title);
    wxFileDialog dialog(ActiveParent(), title, ToWx(request.initial_folder),
                        ToWx(request.initial_name), Wildcard(request.filters), style);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return FromWx(dialog.GetPath());
  });
}

std::optional<std::string> WxBackend::ChooseFolder(const std::string& title,
                                                   const std::string& root) {
  return ui::RunOnUiThread([&]() -> std::optional<std::string> {
    wxDirDialog dialog(ActiveParent(), title.empty() ? wxString("Open") : ToWx(title), ToWx(root),
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return FromWx(dialog.GetPath());
  });
}

std::optional<ui::Colour> WxBackend::ChooseColour(ui::Colour initial) {
  return ui::RunOnUiThread([&]() -> std::optional<ui::Colour> {
    wxColourData data;
    data.SetColour(ToWx(initial));
    wxColourDialog dialog(ActiveParent(), &data);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return FromWx(dialog.GetColourData().GetColour());
  });
}

std::optional<ui::Font> WxBackend::ChooseFont(const ui::Font& initial) {
  return ui::RunOnUiThread([&]() -> std::optional<ui::Font> {
    wxFontData data;
    data.SetInitialFont(ToWxFont(initial));
    wxFontDialog dialog(ActiveParent(), data);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return FromWxFont(dialog.GetFontData().GetChosenFont());
  });
}

// The toolkit's print dialog prints what it was opened for (to a printer,
// or its "Print to File" printer writing the PDF or PostScript file the user
// named): it is shown when the document is printed, with the pages and
// range of the request. Here the pages are only prepared, all of them.
std::optional<ui::PrintSetup> WxBackend::ChoosePrinter(const ui::PrintDialogRequest& request) {
  print_request_ = request;
  ui::PrintSetup setup;
  setup.all_pages = true;
  setup.from_page = request.min_page;
  setup.to_page = request.max_page;
  return setup;
}

std::string WxBackend::PrintDocument(const ui::PrintSetup& setup, const std::string& name,
                                     const std::vector<ui::Picture>& pages) {
  return ui::RunOnUiThread([&]() -> std::string {
    if (pages.empty()) return {};
    wxPrintDialogData data(print_data_);
    data.SetMinPage(1);
    data.SetMaxPage(static_cast<int>(pages.size()));
    data.SetFromPage(1);
    data.SetToPage(static_cast<int>(pages.size()));
    data.EnablePageNumbers(print_request_.allow_page_numbers);
    data.EnableSelection(print_request_.allow_selection);
    wxPrinter printer(&data);
    PicturePrintout printout(name, setup, pages);
    const bool printed = printer.Print(ActiveParent(), &printout, true);
    print_data_ = printer.GetPrintDialogData().GetPrintData();
    if (printed || wxPrinter::GetLastError() == wxPRINTER_CANCELLED) return {};
    return "Veltrixpad cannot print the document: the printer or the file chosen in the print "
           "dialog did not take it. ";
  });
}

}  // namespace platform::wx
