#pragma once
// printf-style formatting into a std::string, always in the "C" locale, so a
// number is written with a "." whatever locale the program runs under.

#include <cstdarg>
#include <string>

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatTextV(const char* format, std::va_list arguments);

// The shortest text that reads back as the same double ("0.5", "1e-300").
std::string ShortestText(double value);

// How much of a data value (a trait value, a marker position) a written text
// keeps for the program that reads it back.
enum class KeptDigits {
  // A file the user keeps: the printf text when it holds the value's first
  // six significant digits, so that files of ordinary data look as they
  // always have; any other value as "%.6g" ("1.096e-09", "0.0001096").
  kFirstSix,
  // A file the program reads back itself (the engine's files): the printf
  // text when it reads back to ten significant digits; any other value as
  // the shortest text that reads back as the same double.
  kAll,
};

// A data value in fixed-point notation ("%*.*f"), or in the form `kept`
// asks for when that text does not keep enough of it (right-aligned in the
// width). A value so large that the fixed-point text would be longer than
// the words the engine reads (255 characters; from about 1e248 on) is
// written in the exact exponent form "%.17g" instead, so that it stays one
// word that reads back as the same number.
std::string FormatFixedNumber(double value, int width, int precision, KeptDigits kept);
// The same for the printf form "%*.*g".
std::string FormatGeneralNumber(double value, int width, int precision, KeptDigits kept);
