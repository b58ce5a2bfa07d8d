#include "resources/register_all.h"

namespace resources {

void RegisterAll() {
  RegisterMainFrame();
  RegisterFileTree();
  RegisterSmallDialogs();
  RegisterAboutBox();
  RegisterCimWindows();
}

}  // namespace resources
