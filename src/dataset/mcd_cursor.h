#pragma once
// Reads a pre-processed ".mcd" text (or another text of lines and tokens)
// line by line, and token by token within and across lines.

#include <string>

class McdCursor {
 public:
  explicit McdCursor(const std::string& text, int position = 0)
      : m_text(text), m_next(position) {}

  // The next line is read from this position on.
  void Seek(int position);

  // Makes the next non-blank line current; false at the end of the text.
  bool NextLine();

  // The current line (trimmed), the position it was read from, and the
  // position behind it.
  const std::string& Line() const { return m_line; }
  int LineBegin() const { return m_lineBegin; }
  int Position() const { return m_next; }

  // The next token of the current line; empty at the line's end.
  std::string NextLineToken();
  // Passes over the rest of the current line, a comment that the analyses
  // never read: a control character in it is noted, the length of its
  // words is not.
  void SkipComment();

  // The next token, taking the following lines when the current one is used
  // up; empty at the end of the text. CrossedLine() tells whether it had to
  // take a new line.
  std::string NextToken();
  bool CrossedLine() const { return m_crossedLine; }

  // A token handed out that a data set cannot hold, and the line it stood
  // on.
  struct NotedToken {
    bool seen = false;
    std::string token;
    std::string line;
  };
  // The first token that holds a control character (IsMcdControl of
  // mcd_tokens.h), and the first one longer than the analyses read as one
  // word (kLongestEngineWord of text_scan.h).
  const NotedToken& ControlToken() const { return m_control; }
  const NotedToken& LongToken() const { return m_long; }

 private:
  void Note(NotedToken& noted, const std::string& token);
  // The next token of the current line, its control characters noted.
  std::string NextWord();

  const std::string& m_text;
  int m_next = 0;
  int m_lineBegin = 0;
  std::string m_line;
  int m_tokenPosition = -1;
  bool m_crossedLine = false;
  NotedToken m_control;
  NotedToken m_long;
};
