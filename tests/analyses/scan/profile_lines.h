#pragma once
// The profile lines of a one-QTL scan's result text, as the category kernel
// and the half-sib scan write them ("c m position LR 0 0 effect 0 ... 0",
// the map position in Morgans), and the highest of them.

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

struct ProfileLine {
  int chromosome = 0;
  double position = 0.0;  // cM
  double lr = 0.0;
};

inline std::vector<ProfileLine> ProfileLines(const std::string& text) {
  std::vector<ProfileLine> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    int c = 0, m = 0;
    double position = 0, lr = 0;
    if (std::sscanf(line.c_str(), "%d %d %lf %lf 0 0", &c, &m, &position, &lr) == 4 &&
        line.find(" 0 0 0 0 0 0 0 0 0 0 0 0 0 0") != std::string::npos) {
      lines.push_back({c, position * 100.0, lr});
    }
  }
  return lines;
}

inline ProfileLine Peak(const std::vector<ProfileLine>& lines) {
  ProfileLine peak;
  for (const ProfileLine& line : lines)
    if (line.lr > peak.lr) peak = line;
  return peak;
}
