/*
 * Recases a by-value copy byte by byte, so the caller's text stays as it was.
 */
#include "foundation/text_case.h"

#include <cctype>

std::string LowerCased(std::string text) {
  // The cast is needed because tolower is undefined for negative values other than EOF.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string UpperCased(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}
