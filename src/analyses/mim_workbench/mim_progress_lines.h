#pragma once
// How the MIM window reshapes the status line of the progress page
// "MMFDEMO" for its progress label.

#include <string>

// The line with a line break three characters after its first "-" (the
// line as it is when it has no "-" or ends before that place).
std::string BreakAfterDash(const std::string& line);

// The forward search's line split at its first ":": the text before the
// character in front of the colon, "\r\n " and the text from the second
// character behind it (the line as it is without a colon).
std::string SplitAtColon(const std::string& line);
