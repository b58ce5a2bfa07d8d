#include "platform/wx/gui_session.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>
#include <stdexcept>

#include <cairo.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/timer.h>

#include "platform/ui/backend.h"
#include "platform/ui/application.h"
#include "platform/ui/message_loop.h"
#include "platform/wx/mirror.h"
#include "platform/wx/wx_backend.h"

namespace platform::wx {

namespace {

// The toolkit's application object: exceptions thrown by the model's
// handlers inside toolkit callbacks are kept and rethrown when the event
// loop that ran them returns, up to GuiSession::Run.
class ToolkitApp : public wxApp {
 public:
  bool OnInit() override { return true; }
  bool OnExceptionInMainLoop() override { throw; }
  bool StoreCurrentException() override {
    if (!pending_) pending_ = std::current_exception();
    return true;
  }
  void RethrowStoredException() override {
    if (pending_) std::rethrow_exception(std::exchange(pending_, nullptr));
  }

 private:
  std::exception_ptr pending_;
};

// What a session holds while it lives (one per process).
struct Session {
  WxBackend backend;
  wxFrame* graveyard = nullptr;
  std::unique_ptr<wxTimer> timer;
  bool running = false;
};

Session* session = nullptr;

// Runs the model's posted items, due timers and idle processing, then arms
// the timer for the next due one.
void Pump() {
  Mirror::Get().BuryDead();
  ui::Loop().PumpUntilIdle();
  Mirror::Get().ShowNewTopLevels();
  if (session == nullptr) return;
  std::optional<std::int64_t> due = ui::Loop().NextTimerDue();
  if (due) {
    std::int64_t wait = std::max<std::int64_t>(*due - session->backend.NowMs(), 1);
    session->timer->StartOnce(static_cast<int>(std::min<std::int64_t>(wait, 1 << 30)));
  } else {
    session->timer->Stop();
  }
}

void QuitWhenDone() {
  if (session == nullptr || !session->running) return;
  ui::Application* app = ui::Application::Instance();
  if ((app != nullptr && app->QuitRequested()) || ui::TopLevelWindows().empty())
    wxTheApp->ExitMainLoop();
}

}  // namespace

GuiSession::GuiSession(int argc, char** argv) {
  if (session != nullptr) throw std::logic_error("a second GUI session");
  // A failed toolkit check is reported, not asked about in a dialog.
  wxSetAssertHandler([](const wxString& file, int line, const wxString& function,
                        const wxString& condition, const wxString& message) {
    std::fprintf(stderr, "toolkit check failed: %s (%s) in %s at %s:%d\n",
                 condition.utf8_str().data(), message.utf8_str().data(),
                 function.utf8_str().data(), file.utf8_str().data(), line);
  });
  // Scroll bars always shown: a pane smaller than its contents must show
  // that it scrolls (the toolkit's default hides them until the pointer
  // comes near), unless the user chose otherwise.
  setenv("GTK_OVERLAY_SCROLLING", "0", 0);
  wxApp::SetInstance(new ToolkitApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    wxEntryCleanup();
    throw std::runtime_error("cannot start the window system (is a display available?)");
  }
  wxTheApp->SetExitOnFrameDelete(false);
  wxImage::AddHandler(new wxPNGHandler);
  session = new Session;
  session->graveyard = new wxFrame(nullptr, wxID_ANY, "");
  Mirror::Get().SetGraveyard(session->graveyard);
  wxSize units = session->graveyard->ConvertDialogToPixels(wxSize(4, 8));
  session->backend.SetDialogBaseUnits({units.x, units.y});
  session->timer = std::make_unique<wxTimer>();
  session->timer->Bind(wxEVT_TIMER, [](wxTimerEvent&) { Pump(); });
  wxTheApp->Bind(wxEVT_IDLE, [](wxIdleEvent& event) {
    event.Skip();
    Pump();
    QuitWhenDone();
  });
  ui::Loop().BindToCurrentThread();
  InstallBackend(&session->backend);
}

GuiSession::~GuiSession() {
  InstallBackend(nullptr);
  for (wxWindow* widget : Mirror::Get().TopLevelWidgets()) widget->Destroy();
  Mirror::Get().Reset();
  session->timer.reset();
  session->graveyard->Destroy();
  delete session;
  session = nullptr;
  wxTheApp->OnExit();
  wxEntryCleanup();
}

int GuiSession::Run() {
  session->running = true;
  struct Stop {
    ~Stop() { session->running = false; }
  } stop;
  Pump();
  QuitWhenDone();
  wxTheApp->MainLoop();
  ui::Application* app = ui::Application::Instance();
  return app != nullptr ? app->ExitCode() : 0;
}

void GuiSession::ProcessPendingEvents() {
  for (int round = 0; round < 5; ++round) {
    wxTheApp->Yield(true);
    Pump();
  }
}

ui::Size DisplayWorkArea() {
  wxRect area = wxGetClientDisplayRect();
  return {area.width, area.height};
}

ScreenshotInfo SaveScreenshot(const std::string& png_path) {
  ScreenshotInfo info;
  wxScreenDC screen;
  // The drawing library keeps a snapshot of the screen once it has been
  // read: it is told that the screen changed, or every later screenshot
  // would repeat the first.
  if (auto* context = static_cast<cairo_t*>(screen.GetHandle()))
    cairo_surface_mark_dirty(cairo_get_target(context));
  wxSize size = screen.GetSize();
  if (size.x <= 0 || size.y <= 0) return info;
  wxBitmap bitmap(size.x, size.y, 24);
  {
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
  }
  wxImage image = bitmap.ConvertToImage();
  info.width = image.GetWidth();
  info.height = image.GetHeight();
  std::set<unsigned> colours;
  const unsigned char* rgb = image.GetData();
  for (long i = 0, n = static_cast<long>(info.width) * info.height; i < n && colours.size() < 256;
       ++i)
    colours.insert(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]);
  info.distinct_colours = static_cast<int>(colours.size());
  info.saved = image.SaveFile(png_path, wxBITMAP_TYPE_PNG);
  return info;
}

}  // namespace platform::wx
