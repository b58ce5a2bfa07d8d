/*
 * Joins words with commas and a last "and"; no words give "".
 */
#include "foundation/word_list.h"

std::string WordList(std::span<const std::string> words) {
  std::string text;
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (k > 0) text += k + 1 == words.size() ? " and " : ", ";
    text += words[k];
  }
  return text;
}
