#pragma once
// While it lives, $PATH is one scratch folder of the test's own (the old
// value comes back afterwards), so that the programs a lookup finds are
// those the test installs there, whatever the machine has.

#include <stdlib.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "scratch_directory.h"

class ProgramsOnPath {
 public:
  ProgramsOnPath() {
    if (const char* path = ::getenv("PATH")) saved_ = path;
    ::setenv("PATH", folder_.File("").c_str(), 1);
  }
  ~ProgramsOnPath() {
    if (saved_) ::setenv("PATH", saved_->c_str(), 1);
    else ::unsetenv("PATH");
  }
  ProgramsOnPath(const ProgramsOnPath&) = delete;
  ProgramsOnPath& operator=(const ProgramsOnPath&) = delete;

  // Puts an executable file of that name into the folder; returns its path.
  std::string Install(const std::string& name) const {
    const std::string path = folder_.Write(name, "#!/bin/sh\n");
    ::chmod(path.c_str(), 0755);
    return path;
  }

 private:
  ScratchDirectory folder_;
  std::optional<std::string> saved_;
};
