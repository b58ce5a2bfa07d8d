#pragma once
// The engine's text readers: lines, words, word search, and the small string
// functions of its file readers.
//
// White space is blank, tab, newline, vertical tab, form feed and carriage
// return. End of file reads as -1. A carriage return that no newline follows
// (the line end of older Mac files) reads as a newline.

#include <cstdio>
#include <string>

namespace engine {

// True for the engine's white-space characters.
inline bool is_white_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The next character of the stream, or EOF; a carriage return that no
// newline follows comes as '\n'.
int read_char(FILE* stream);

// One line of at most len characters (the newline is consumed, not stored; the
// rest of a longer line stays in the stream). Returns the first character of
// the line as a signed character (0 for an empty line), or -1 at end of file
// (the characters read before it are in `line`).
int read_text_line(std::string& line, int len, FILE* stream);

// One word of at most len characters after skipping white space. Returns the
// character that ended the word (consumed), -1 at end of file, or, for a word
// longer than len, its (len + 1)-th character, which is consumed and lost.
int read_token(std::string& word, int len, FILE* stream);

// Reads words until one equals `word` (0) or the file ends (-1). With exact 0
// the comparison ignores case and `word` is lower-cased in place.
int find_token(FILE* stream, std::string& word, int exact);

// The n-th word of the line, counting words separated by blanks only and
// copying up to the next white space; empty when the line holds fewer words.
std::string nth_word(int n, const std::string& line);

// The value of a text of decimal digits (0 for the empty text); -1 when any
// character is not a digit or the value does not fit an int.
int digits_to_int(const std::string& text);

// The first index i in 1..n whose list[i] equals the word over the first len
// characters, or -1.
int find_string_in_list(int n, int len, const char* word, char** list);

}  // namespace engine
