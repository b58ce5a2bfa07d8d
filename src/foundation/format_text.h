#pragma once
// printf-style formatting into a std::string, always in the "C" locale, so a
// number is written with a "." whatever locale the program runs under.

#include <cstdarg>
#include <string>

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatTextV(const char* format, std::va_list arguments);

// A number in fixed-point notation ("%*.*f"), as the data files write their
// values. A value so large that this text would be longer than the words the
// engine reads (255 characters; from about 1e248 on) is written in the exact
// exponent form "%.17g" instead, so that it stays one word that reads back as
// the same number.
std::string FormatFixedNumber(double value, int width = 0, int precision = 6);
