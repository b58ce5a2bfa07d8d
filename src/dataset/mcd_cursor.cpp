/*
 * Walks a text line by line and hands out each line's tokens. NextLineToken and SkipComment both
 * draw on NextWord, which notes the first control character; only NextLineToken also notes an
 * overlong word. Seek moves the position but keeps both notes.
 */
#include "dataset/mcd_cursor.h"

#include <algorithm>

#include "dataset/mcd_tokens.h"
#include "foundation/text_scan.h"

void McdCursor::Seek(int position) {
  m_next = position;
  // With the line empty, a NextToken right after Seek takes the line at the new position, so
  // CrossedLine() is then true.
  m_line.clear();
  m_tokenPosition = -1;
}

bool McdCursor::NextLine() {
  m_lineBegin = m_next;
  m_line = GetNextLine(m_next, m_text);
  m_tokenPosition = -1;
  return !m_line.empty();
}

std::string McdCursor::NextLineToken() {
  std::string token = NextWord();
  if (!m_long.seen && token.size() > kLongestEngineWord) Note(m_long, token);
  return token;
}

void McdCursor::SkipComment() {
  while (!NextWord().empty()) {
  }
}

std::string McdCursor::NextWord() {
  std::string token = GetNextToken(m_tokenPosition, m_line);
  // A line ending in whitespace other than blanks yields that character as a
  // last "token"; it is no token here.
  if (!token.empty() && IsTokenWhitespace(token[0])) return {};
  if (!m_control.seen && std::any_of(token.begin(), token.end(), IsMcdControl))
    Note(m_control, token);
  return token;
}

void McdCursor::Note(NotedToken& noted, const std::string& token) {
  noted.seen = true;
  noted.token = token;
  noted.line = m_line;
}

std::string McdCursor::NextToken() {
  m_crossedLine = false;
  std::string token = NextLineToken();
  while (token.empty()) {
    if (!NextLine()) return {};
    m_crossedLine = true;
    token = NextLineToken();
  }
  return token;
}
