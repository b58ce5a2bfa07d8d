#include "foundation/format_text.h"

#include <locale.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/text_scan.h"

namespace {

// Switches the calling thread to the "C" locale for as long as it lives.
class CLocaleScope {
 public:
  CLocaleScope() : previous_(c_locale_ != nullptr ? uselocale(c_locale_) : nullptr) {}
  ~CLocaleScope() {
    if (previous_ != nullptr) uselocale(previous_);
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  static inline const locale_t c_locale_ = newlocale(LC_ALL_MASK, "C", nullptr);
  locale_t previous_;
};

}  // namespace

std::string FormatTextV(const char* format, std::va_list arguments) {
  CLocaleScope c_locale;
  std::va_list measure;
  va_copy(measure, arguments);
  char small[256];
  int length = std::vsnprintf(small, sizeof small, format, measure);
  va_end(measure);
  if (length < 0) return {};
  if (static_cast<std::size_t>(length) < sizeof small) return std::string(small, length);
  std::vector<char> large(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(large.data(), large.size(), format, arguments);
  return std::string(large.data(), length);
}

std::string FormatText(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::string text = FormatTextV(format, arguments);
  va_end(arguments);
  return text;
}

namespace {

// The number of significant digits a printf number text shows: its digits
// from the first one that is not 0 on (none for "0.000", "inf" or "nan").
int SignificantDigits(const std::string& text) {
  int digits = 0;
  for (const char c : text) {
    if (c == 'e' || c == 'E') break;
    const bool significant = (c >= '1' && c <= '9') || (c == '0' && digits > 0);
    if (significant) ++digits;
  }
  return digits;
}

// The value rounded to `digits` significant digits, as text.
void RoundedText(double value, int digits, char (&text)[64]) {
  std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
}

// Whether the printf text of the value holds its first `digits` significant
// digits: it shows that many, or (with fewer) reads back as a number whose
// first `digits` are the value's.
bool HoldsDigits(const std::string& text, double value, int digits) {
  if (SignificantDigits(text) >= digits) return true;
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  double read = 0.0;
  const auto [end, error] = std::from_chars(text.data() + first, text.data() + text.size(), read);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  char written[64];
  char held[64];
  RoundedText(value, digits, written);
  RoundedText(read, digits, held);
  return std::strcmp(written, held) == 0;
}

std::string KeptNumberText(std::string text, double value, int width, KeptDigits kept) {
  if (text.size() > kLongestEngineWord) return FormatText("%.17g", value);
  const bool all = kept == KeptDigits::kAll;
  if (HoldsDigits(text, value, all ? 10 : 6)) return text;
  const std::string held = all ? ShortestText(value) : FormatText("%.6g", value);
  return FormatText("%*s", width, held.c_str());
}

}  // namespace

std::string ShortestText(double value) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end);
}

std::string FormatFixedNumber(double value, int width, int precision, KeptDigits kept) {
  return KeptNumberText(FormatText("%*.*f", width, precision, value), value, width, kept);
}

std::string FormatGeneralNumber(double value, int width, int precision, KeptDigits kept) {
  return KeptNumberText(FormatText("%*.*g", width, precision, value), value, width, kept);
}
