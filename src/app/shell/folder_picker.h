#pragma once
// Lets the user pick a folder of the file system in the desktop's folder
// browser, optionally limited to the folders under a root.

#include <string>

class CFolderPicker {
 public:
  virtual ~CFolderPicker() = default;

  // 1 when a folder of the file system was chosen (then in m_path), else 0.
  int Browse();

  std::string m_path;    // the chosen folder
  std::string m_root;    // the folder the browser starts from; empty: anywhere
  std::string m_prompt;  // the browser's title; empty: "Open"
};
