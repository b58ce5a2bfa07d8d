#include "dataset/mcd_cursor.h"

#include <algorithm>

#include "dataset/mcd_tokens.h"
#include "foundation/text_scan.h"

void McdCursor::Seek(int position) {
  m_next = position;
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
  std::string token = GetNextToken(m_tokenPosition, m_line);
  // A line ending in whitespace other than blanks yields that character as a
  // last "token"; it is no token here.
  if (!token.empty() && IsTokenWhitespace(token[0])) return {};
  if (!m_controlSeen && std::any_of(token.begin(), token.end(), IsMcdControl)) {
    m_controlSeen = true;
    m_controlToken = token;
    m_controlLine = m_line;
  }
  return token;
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
