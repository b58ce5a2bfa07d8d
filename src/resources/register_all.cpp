#include "resources/register_all.h"

namespace resources {

void RegisterAll() {
  RegisterToolbarImages();
  RegisterMainFrame();
  RegisterFileTree();
  RegisterSmallDialogs();
  RegisterAboutBox();
  RegisterCimWindows();
  RegisterSplash();
  RegisterResultGraph();
}

}  // namespace resources
