#pragma once
// Small checks and searches on texts: number lists with ranges, substring
// search, number-like texts and genotype symbols.

#include <span>
#include <string>

// Fills flags[0..n-1] (the items 1 to n) from a list such as " 2, 4-6 ,9":
// all flags are cleared, then each comma-separated item sets its number, or
// each number of its range "a-b" (a <= b), that lies in 1 to n. Numbers are
// read as atoi reads them (so "-3" is the range 0 to 3); empty items and
// numbers outside 1 to n are ignored.
void ParseRangeList(const std::string& list, int n, int* flags);

// Finds the first occurrence of the pattern (case-sensitive): 1 with start
// and end (one past the match) set, or -1. While searching, start and end
// hold the position last tried; they are not written when the pattern is
// longer than the text.
int FindSubstring(const std::string& text, const std::string& pattern, int& start, int& end);

// 1 when every character is a decimal digit, "+", "-", ".", "E" or "e" (the
// empty text included), else 0. The order of the characters is not checked.
int IsNumberString(const std::string& text);

// 1 when the symbol equals one of the first 6 entries of the genotype symbol
// table (the first 10 when `half_sib` is non-zero), else 0.
int IsTranslationSymbol(const std::string& symbol, std::span<const std::string> table,
                        int half_sib);
