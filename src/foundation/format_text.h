#pragma once
// printf-style formatting into a std::string, always in the "C" locale, so a
// number is written with a "." whatever locale the program runs under.

#include <cstdarg>
#include <string>

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatTextV(const char* format, std::va_list arguments);
