#include "dataset/mcd_reader.h"

#include <optional>
#include <utility>

#include "dataset/mcd_text.h"
#include "dataset/mcd_tokens.h"
#include "foundation/format_text.h"
#include "foundation/text_scan.h"

namespace {

// The steps of the reader's progress bar.
constexpr int kProgressRange = 20;

}  // namespace

bool McdReader::Read() {
  const bool read = ReadMapPart() && ReadCrossPart();
  if (read) {
    WarnOfXChromosomeCross();
    WarnOfScoresOutsideTheCross();
  }
  // A token that a data set cannot hold stood among those read before the
  // read ended: it is the first fault.
  const std::string token = TokenProblem();
  if (!token.empty()) return Fail(token);
  return read;
}

std::string McdReader::TokenProblem() const {
  // A data set must not keep a control character (a NUL byte would end a
  // saved file there).
  if (const McdCursor::NotedToken& control = m_cursor.ControlToken(); control.seen) {
    const std::string& token = control.token;
    std::size_t at = 0;
    while (at < token.size() && !IsMcdControl(token[at])) ++at;
    return FormatText(
               "The token '%s' holds a control character (byte 0x%02X), which a source data "
               "file cannot hold",
               ShownWithControls(token).c_str(),
               static_cast<unsigned>(static_cast<unsigned char>(token[at]))) +
           McdLineShown(ShownWithControls(control.line));
  }
  // The analyses would cut a longer word, and read its rest as the next
  // word: a name would fail them, or shift every word behind it.
  if (const McdCursor::NotedToken& word = m_cursor.LongToken(); word.seen) {
    constexpr std::size_t kShown = 20;
    return FormatText(
               "The word '%s...' is %zu characters long: the analyses read words of at most "
               "%zu characters",
               word.token.substr(0, kShown).c_str(), word.token.size(), kLongestEngineWord) +
           McdLineShown(word.line);
  }
  return {};
}

bool McdReader::Fail(std::string message) {
  m_data.m_errorText = std::move(message);
  return false;
}

void McdReader::Warn(std::string warning) {
  m_data.m_lastWarning = std::move(warning);
  m_data.m_warnings += m_data.m_lastWarning;
}

std::string McdReader::InLine() const { return McdLineShown(m_cursor.Line()); }

bool McdReader::ReadWholeValue(const std::string& token, const char* what, int& value) {
  const std::optional<int> number = KeywordWholeNumber(token);
  if (!number) return Fail(NotWholeNumberMessage(what, token) + InLine());
  value = *number;
  return true;
}

int McdReader::Find(const char* keyword, int from) const {
  return CSourceData::FindToken(m_text, keyword, from, 0);
}

std::vector<std::string> McdReader::KeywordLine(int found) {
  m_cursor.Seek(found + 1);
  std::vector<std::string> tokens;
  if (m_cursor.NextLine()) {
    for (std::string token = m_cursor.NextLineToken(); !token.empty();
         token = m_cursor.NextLineToken()) {
      tokens.push_back(std::move(token));
    }
  }
  return tokens;
}

std::string McdReader::KeywordValue(int found) {
  m_cursor.Seek(found + 1);
  if (!m_cursor.NextLine()) return {};
  m_cursor.NextLineToken();  // the keyword
  std::string value = m_cursor.NextLineToken();
  // What follows the value is a comment ("-chromosomes 4 Number of
  // chromosomes"), whatever the length of its words.
  if (!value.empty()) m_cursor.SkipComment();
  return value;
}

McdTextRead McdReader::ReadText(CSourceData& data, std::ostream& traitFile, std::string text,
                                LoadProgress shown, McdReach reach) {
  data.m_generation = 0;
  data.m_xChromosome = -1;
  StatusProgress progress(kProgressRange, shown == LoadProgress::kShown);
  progress.Step();

  const std::string stripped = McdTextAsRead(std::move(text));
  std::string().swap(text);

  data.m_firstTraitInMemory = 0;
  data.m_missingSymbol = std::string(".");  // not = ".": g++ 12 warns falsely (-Wrestrict)
  data.m_errorText.clear();
  data.m_warnings.clear();
  McdReader reader(data, traitFile, stripped, progress, reach);
  const bool read = reader.Read();
  return {read, reader.m_traitsByIndividual, std::move(reader.m_firstRowOfNoMarker)};
}

int CSourceData::ReadMcd(std::ostream& traitFile, std::string text, LoadProgress shown) {
  if (McdReader::ReadText(*this, traitFile, std::move(text), shown, McdReach::kNamedFiles).read) {
    return 1;
  }
  // No half-read data set stays behind for later operations to use or save.
  ResetToEmpty();
  return 0;
}
