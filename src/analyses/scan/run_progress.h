#pragma once
// The pieces of the working windows' progress display, which their timers
// show once a second while a run works: the elapsed time in a blinking
// frame, the trait line, and the last line of a module's progress file.

#include <cstdint>
#include <string>

// " (%d : %d' %d\") " with the hours, minutes and seconds of the seconds.
std::string FormatElapsedTime(std::int64_t seconds);

// The elapsed time framed by " _**_" and "*__*" while the window's blink
// sign is negative, by " *__*" and "_**_" otherwise (the window negates the
// sign on every tick).
std::string BlinkingElapsedTime(std::int64_t seconds, int sign);

// The trait line for the 1-based current trait of a run over the 0-based
// traits first to last: "\r\n\r\n          Traits --> %d " when last - first
// is less than 2, else "\r\n\r\n          Traits --> %d / %d" with the
// number of traits.
std::string TraitProgressLine(int current, int first, int last);

// The last line of the text that holds anything but blanks and line breaks,
// without its trailing blanks and line breaks; empty when there is none.
std::string LastNonEmptyLine(const std::string& text);

// "\r\n\r\n   Now Intscan (%d) is running ..." with the length of Intscan's
// progress text.
std::string IntscanProgressLine(const std::string& intscan_progress);

// The progress of a permutation test under its heading: the Intscan line,
// the trait line, "   Replication: %d / %d" with the replicates in
// Intscan's maxima file and the number asked for, then the last line of
// Intscan's progress.
std::string PermutationProgress(const char* heading, int current, int first, int last,
                                int permutations, const std::string& intscan_progress,
                                const std::string& maxima_text);
