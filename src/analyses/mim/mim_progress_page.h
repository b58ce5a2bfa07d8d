#pragma once
// The MIM side of the shared progress page "MMFDEMO": long MIM runs (the
// in-process searches, refinements and the score-test study) put one short
// status line on it, the MIM windows read it on their timers, and the MIM
// window writes the cancel text that asks a library run to end. A new line
// replaces the old one; the page is never cleared, so a reader shows the
// last line written, also one left from an earlier run.
//
// The in-process searches do not read the cancel text (a later status line
// simply replaces it); they stop on the cancel flag their caller passes.

#include <string>

namespace platform {
class SharedPage;
}

class MimProgressPage {
 public:
  // Opens the page (the first opening in the process creates it).
  MimProgressPage();

  // Replaces the page's line by `line` (cut to the page).
  void Write(const std::string& line);
  // The line on the page.
  std::string Read() const;
  // Writes the cancel text "* Cancel... *".
  void RequestCancel();

 private:
  platform::SharedPage* page_;
};
