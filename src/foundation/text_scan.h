#pragma once
// Position-based scanning of whole-file texts.
//
// Readers hold the whole text in one string and a position into it that they
// pass by reference; each call returns the next token or line and moves the
// position. Callers loop until the empty result.

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

// The longest word that the engine's readers take whole: a longer one they
// cut, and read what follows the cut as further words.
inline constexpr std::size_t kLongestEngineWord = 255;

// Blank, tab, line feed, vertical tab, form feed and carriage return; bytes
// 128 to 255 are never whitespace.
bool IsTokenWhitespace(char c);

// The lines of the text without their line feeds (a carriage return before a
// line feed stays on its line). A text that ends with a line feed has no
// empty line after it.
std::vector<std::string_view> SplitLines(std::string_view text);

// The words of the text, separated by whitespace (IsTokenWhitespace), each
// a view into the text: a reader names the line of a word with
// LineNumberAt(text, word.data() - text.data()).
std::vector<std::string_view> SplitWords(std::string_view text);

// True when the line holds nothing but whitespace (IsTokenWhitespace).
bool IsBlankLine(std::string_view line);

// The text without the whitespace at its beginning and end.
std::string TrimWhitespace(std::string_view text);

// The next whitespace-delimited token behind the token at `position`; empty
// when there is none. Start with position -1: the first call returns the
// first token and sets the position to 0, and every later call skips the
// token at the position and returns the one after it, leaving the position at
// its first character.
//
// A token followed by two or more whitespace characters that run to the end
// of the text is followed by a one-character token holding the text's last
// character: a text ending in "b\r\n" yields "\n" after "b". A single
// trailing whitespace character yields nothing more.
std::string GetNextToken(int& position, const std::string& text);

// The next line holding anything but blanks, carriage returns and line feeds,
// with trailing blanks, carriage returns and line feeds removed (tabs stay).
// The position moves behind the line's line feed. Start with position 0.
std::string GetNextLine(int& position, const std::string& text);

// The first occurrence of `needle` in `text` at or behind `from`, npos when
// there is none: std::string_view::find's result, found with the C library's
// memmem. find stops at every occurrence of the needle's first character,
// and the genotype block that a search for a keyword such as "-SNPflag"
// runs through holds a '-' every few bytes.
std::size_t FindText(std::string_view text, std::string_view needle, std::size_t from = 0);

// True when only blanks and tabs, at most `maxIndent` of them, stand between
// `at` and the line feed before it. A position on the text's first line has
// no line feed before it and never stands at a line start.
bool IsAtLineStart(const std::string& text, std::size_t at, int maxIndent);

// Counts the tokens of every non-blank line of the text (each line scanned
// with GetNextToken from -1) and, when `tokens` is given, replaces its
// content with them in order.
int SplitTokens(const std::string& text, std::vector<std::string>* tokens = nullptr);

// Counts tokens as SplitTokens does after turning every `separator` into a
// blank.
int CountTokens(const std::string& text, char separator);

// Reads whitespace-separated words from the stream until one equals the
// keyword: 1 when found (the stream then stands right behind it), 0 when the
// stream ends first.
int SkipToKeyword(std::istream& stream, const std::string& keyword);
