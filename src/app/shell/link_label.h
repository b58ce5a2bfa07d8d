#pragma once
// A hyperlink label: a static text drawn underlined in the colour of its
// state (blue unvisited, purple visited, red while the pointer is over it),
// with a hand cursor. A click opens its address; its context menu opens it,
// copies it, adds it to the desktop's favourites or to the desktop, and
// shows its properties.

#include "platform/ui/controls.h"

class CLinkLabel : public platform::ui::LinkLabel {
 public:
  enum State { kUnvisited = 0, kVisited = 1, kHover = 2 };

  explicit CLinkLabel(int id = 0);

  State GetState() const { return state_; }
  // Opens the address; the link is visited when it opened.
  bool Navigate();

  void OnCreate() override;
  void OnClicked() override;
  void OnInput(const platform::ui::InputEvent& event) override;

 private:
  void SetState(State state);
  void LeaveHover();
  void ShowContextMenu(platform::ui::Point at);
  void ShowProperties();

  State state_ = kUnvisited;
  State saved_state_ = kUnvisited;
};
