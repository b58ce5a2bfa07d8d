#pragma once
// Commands (menu entries, toolbar buttons, accelerators, posted command ids)
// and their update-UI state. A command target answers commands from a table
// of handlers filled in its constructor, or by overriding OnCommand.
//
// Routing (see Window::CommandChain): a frame's commands go to the active
// view, then its document, then the frame, then the application; a dialog's
// own menu and toolbar go to the dialog, then the application; a popup
// menu's commands start at its owner. The first target with a handler takes
// the command. The same chain answers update-UI queries: the first target
// with an update handler sets the state; a target with only a command handler
// leaves it enabled; a command nobody handles is disabled.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/ui/link.h"

namespace platform::ui {

// The state of one command, as update handlers set it.
class CommandState {
 public:
  explicit CommandState(int id) : id_(id) {}
  int Id() const { return id_; }
  void Enable(bool on = true) { enabled_ = on; }
  void SetCheck(int check = 1) { checked_ = check; }  // 0 off, 1 on
  void SetText(std::string text) { text_ = std::move(text); }
  bool IsEnabled() const { return enabled_; }
  int Checked() const { return checked_; }
  const std::optional<std::string>& Text() const { return text_; }

 private:
  int id_;
  bool enabled_ = true;
  int checked_ = 0;
  std::optional<std::string> text_;
};

class CommandTarget : public Linkable {
 public:

  // Runs the command; false when this target has no handler for it.
  virtual bool OnCommand(int id);
  // Fills the state; false when this target neither handles nor updates it.
  virtual bool OnUpdateCommandUI(CommandState& state);

 protected:
  // Handler tables, filled by derived classes (usually in the constructor).
  void OnCommandId(int id, std::function<void()> handler);
  void OnCommandRange(int first, int last, std::function<void(int id)> handler);
  void OnUpdateCommand(int id, std::function<void(CommandState&)> handler);

 private:
  std::map<int, std::function<void()>> commands_;
  std::map<int, std::pair<int, std::function<void(int)>>> ranges_;  // first -> (last, handler)
  std::map<int, std::function<void(CommandState&)>> updates_;

  const std::function<void(int)>* FindRange(int id) const;
};

}  // namespace platform::ui
