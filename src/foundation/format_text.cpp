#include "foundation/format_text.h"

#include <locale.h>

#include <cstdio>
#include <vector>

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

std::string FormatFixedNumber(double value, int width, int precision) {
  constexpr std::size_t kLongestEngineWord = 255;
  std::string text = FormatText("%*.*f", width, precision, value);
  if (text.size() > kLongestEngineWord) text = FormatText("%.17g", value);
  return text;
}
