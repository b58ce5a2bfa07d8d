#pragma once
// Numbers read from text as the engine's C code reads them: atoi/atol/atof
// (leading white space skipped, conversion stops at the first character that
// does not fit, 0 when there is none). Module runs switch their thread to the
// "C" locale (module_run.h), so a decimal point is a point. Numbers are written
// with FormatText ("foundation/format_text.h").

#include <cstdint>
#include <string>

namespace engine {

// atoi/atol of a 32-bit C library: values beyond the 32-bit range are clamped.
std::int32_t to_int32(const char* text);
inline std::int32_t to_int32(const std::string& text) { return to_int32(text.c_str()); }

// atof.
double to_double(const char* text);
inline double to_double(const std::string& text) { return to_double(text.c_str()); }

}  // namespace engine
