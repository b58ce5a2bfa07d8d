/*
 * Turns a text and its file type into a list of formatting steps, without touching any control.
 * Each step holds a start, an end and a format, and later steps are meant to be applied over
 * earlier ones. A source-data text therefore gets its base format first, then comments, section
 * markers and keywords, so a keyword's colour wins where it overlaps a comment. Positions are
 * offsets into the very string passed in.
 */
#include "app/shell/text_formatting.h"

#include "foundation/whole_file.h"

namespace ui = platform::ui;

namespace {

constexpr const char* kSectionMarkers[] = {"#FileID", "#bychromosome", "#bycross"};

// Matching is case-sensitive, hence both "-Units" and "-units". Short words may match inside
// longer ones: in "-start markers" the word "-start" formats 0 to 6 and the full phrase then
// formats 0 to 14.
constexpr const char* kSourceKeywords[] = {
    "-type",
    "-function",
    "-Units",
    "-chromosomes",
    "maximum",
    "-named",
    "-Chromosome",
    "-start",
    "-stop",
    "-end",
    "-SampleSize",
    "-Cross",
    "-traits",
    "-missingtrait",
    "-case",
    "-TranslationTable",
    "-quit",
    "-otraits",
    "-units",
    "-Samplesize",
    "-start markers",
    "-stop markers",
    "-start traits",
    "-stop traits",
    "-start otraits",
    "-stop otraits",
    "-start individuals markers",
    "-stop individuals markers",
    "-start individuals traits",
    "-stop individuals traits",
    "-start individuals otraits",
    "-stop individuals otraits",
    "-population",
};

ui::CharFormat Format(int height_twips, ui::Colour colour, bool bold) {
  ui::CharFormat format;
  format.face = "Courier";
  format.height_twips = height_twips;
  format.colour = colour;
  format.bold = bold;
  return format;
}

// Shared by all source-data formats, so colouring a word never changes its size; 220 twips are 11
// points.
constexpr int kSourceHeight = 220;

// Formats the first occurrence of `piece` in the text, without its last
// `trailing` characters.
void FormatFirstOccurrence(const std::string& text, const std::string& piece, int trailing,
                           const ui::CharFormat& format, std::vector<ui::FormatSpan>& steps) {
  const auto found = text.find(piece);
  if (found == std::string::npos) return;
  const int start = static_cast<int>(found);
  // The end is exclusive: "#FileID" found at 10 gives the range 10 to 17.
  steps.push_back({start, start + static_cast<int>(piece.size()) - trailing, format});
}

// Block comments run from "/*" to the "*" of the next "*/" (or to the end
// of the text); line comments from "//" to the end of their line, the line
// end left out. Each comment's text is coloured where it first occurs.
void FormatComments(const std::string& text, const std::string& opening, const std::string& closing,
                    std::vector<ui::FormatSpan>& steps) {
  const ui::CharFormat comment = Format(kSourceHeight, ui::Rgb(0, 128, 0), false);
  const bool line_comment = closing == "\n";
  std::size_t from = 0;
  while (true) {
    const std::size_t open = text.find(opening, from);
    if (open == std::string::npos) return;
    const std::size_t close = text.find(closing, open);
    const std::size_t end = close == std::string::npos ? text.size() : close;
    // A closed comment includes the first character of its closing mark, hence the + 1; an
    // unclosed one runs to the end of the text.
    const std::size_t length = close == std::string::npos ? end - open : end - open + 1;
    const std::string piece = text.substr(open, length);
    int line_end = 0;
    // Takes the line end off again, counting two characters for "\r\n" and one for "\n". For "//
    // a\r\n" the piece has 6 characters, 2 are dropped, and the range is 0 to 4.
    if (line_comment && close != std::string::npos)
      line_end = piece.size() >= 2 && piece[piece.size() - 2] == '\r' ? 2 : 1;
    FormatFirstOccurrence(text, piece, line_end, comment, steps);
    // The end lies beyond the opening mark, so each round advances; after an unclosed comment the
    // next search starts at the end of the text and stops the loop.
    from = end;
  }
}

}  // namespace

ui::CharFormat GeneralTextFormat() { return Format(235, ui::Rgb(51, 51, 51), false); }

std::vector<ui::FormatSpan> FileTypeFormatting(const std::string& text, int file_type) {
  std::vector<ui::FormatSpan> steps;
  const int length = static_cast<int>(text.size());
  switch (file_type) {
    case 0:
      steps.push_back({0, length, Format(250, ui::kBlack, false)});
      break;
    case kResultFileKind:
      steps.push_back({0, length, Format(210, ui::Rgb(50, 153, 204), true)});
      break;
    case kSourceFileKind: {
      steps.push_back({0, length, Format(kSourceHeight, ui::Rgb(79, 47, 47), false)});
      FormatComments(text, "/*", "*/", steps);
      FormatComments(text, "//", "\n", steps);
      const ui::CharFormat marker = Format(kSourceHeight, ui::Rgb(255, 0, 0), true);
      for (const char* section : kSectionMarkers)
        FormatFirstOccurrence(text, section, 0, marker, steps);
      const ui::CharFormat keyword = Format(kSourceHeight, ui::Rgb(0, 0, 255), true);
      for (const char* word : kSourceKeywords) FormatFirstOccurrence(text, word, 0, keyword, steps);
      break;
    }
    default:
      break;
  }
  return steps;
}
