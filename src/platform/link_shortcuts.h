#pragma once
// Shortcuts to an address kept where the desktop shows them: a link entry
// on the user's desktop, and a bookmark among the desktop's favourite places
// (the sidebar of the file manager and the file dialogs).

#include <string>

namespace platform {

// Writes "<desktop folder>/<name>.desktop"; false when the desktop folder
// does not exist or the file cannot be written.
bool AddDesktopShortcut(const std::string& name, const std::string& address);

// Adds the address with its name to the bookmarks file of the desktop
// ($XDG_CONFIG_HOME/gtk-3.0/bookmarks); false when it cannot be written.
bool AddFavoriteShortcut(const std::string& name, const std::string& address);

}  // namespace platform
