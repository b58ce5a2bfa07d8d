// The file tree's popup menu; the tree edits it before it shows it.

#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"

namespace resources {

void RegisterFileTree() {
  using namespace cmd;
  platform::ui::AppResources().Add(platform::ui::MenuTemplate{
      kFileTreePopup,
      {{"File",
        0,
        {{"Open with Notepad", kTreeOpenWithNotepad},
         {"Open a File..", kTreeOpenFile},
         {"Close the File", kTreeCloseFile},
         {"Refresh View", kTreeRefreshView}}}}});
}

}  // namespace resources
