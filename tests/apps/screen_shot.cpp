// screen_shot PNG: saves the whole screen of the display as a PNG file (the
// on-screen tests look at the workbench from outside with it).

#include <cstdio>
#include <exception>

#include "platform/wx/gui_session.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screen_shot PNG\n");
    return 2;
  }
  try {
    platform::wx::GuiSession session(argc, argv);
    return platform::wx::SaveScreenshot(argv[1]).saved ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "screen_shot: %s\n", error.what());
    return 1;
  }
}
