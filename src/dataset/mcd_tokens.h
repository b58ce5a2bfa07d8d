#pragma once
// The symbols and names a source-data (".mcd") file can hold. The reader
// takes them as tokens of a text from which comments, backquotes and commas
// have been taken out, so a symbol reads back as written only when it is one
// such token: not empty, without white space or control characters, without
// a comma (read as a point) or a backquote (dropped), and without "//" or
// "/*" (which begin comments). The file has no way to quote a token, so no
// route can carry a name or symbol that is not one whole. A name must
// besides not begin with '-': names begin lines, and the reader takes a line
// that begins with '-' for a keyword ("-stop", "-population", ...). Every
// route that writes a symbol or a name into a new file checks it here first.

#include <array>
#include <optional>
#include <span>
#include <string>

// True for a control character (bytes 0 to 31 and 127): the file cannot hold
// one inside a token (a NUL byte would end the text of a saved file). The
// white space that separates tokens (blank, tab, line breaks) is never in a
// token.
bool IsMcdControl(char c);

// The text with each control character shown as "\x" and its two hex digits,
// so that a message can show where one stands.
std::string ShownWithControls(const std::string& text);

// The genotype classes of a translation table, in its order.
inline constexpr std::array<const char*, 6> kGenotypeClasses = {"AA", "Aa", "aa", "A-", "a-", "--"};

// Why the symbol cannot stand in a source-data file ("it is empty", "it
// holds a blank", ...), or the empty text when it can.
std::string McdSymbolProblem(const std::string& symbol);

// Why the name (of a chromosome, marker, individual, trait or other trait)
// cannot stand in a source-data file: a symbol's problems, or "it begins with
// '-' ..."; the empty text when it can.
std::string McdNameProblem(const std::string& name);

// "The genotype symbol '<symbol>' <place> cannot be written to a source data
// file: <problem>. ", or the empty text when the symbol can be; the place
// says where the symbol came from ("of Aa (line 10 of <x.csv>)").
std::string GenotypeSymbolMessage(const std::string& symbol, const std::string& place);

// The same for the symbol of a missing trait value ("The missing-trait
// symbol ...").
std::string MissingSymbolMessage(const std::string& symbol, const std::string& place);

// The same for a value written as it is (an other-trait value, a trait value
// that is not read as a number first): "The value '<value>' <place> ...".
std::string ValueTokenMessage(const std::string& value, const std::string& place);

// "The <kind> name '<name>' <place> cannot be written to a source data file:
// <problem>. " (McdNameProblem), or the empty text when the name can be;
// kind is "chromosome", "marker", "individual", "trait" or "other-trait".
std::string NameTokenMessage(const char* kind, const std::string& name, const std::string& place);

// Why the six genotype symbols of a translation table (in the order of
// kGenotypeClasses) cannot make one, or the empty text: the message of the
// first symbol that the file cannot hold (GenotypeSymbolMessage), or, when a
// class has the symbol of an earlier one, its SharedSymbolProblem and ". ".
// places[g] says where symbol g came from, with its class: "of Aa (line 10
// of the CSV file)".
std::string TranslationSymbolsMessage(const std::array<std::string, 6>& symbols,
                                      const std::array<std::string, 6>& places);

// When the last of the symbols (of the classes of kGenotypeClasses, in its
// order, up to that class) is the symbol of an earlier class: "The genotype
// symbol '2' <place> is the symbol of AA too: a source data file would read
// every Aa as AA. Give each class a symbol of its own"; else the empty text.
std::string SharedSymbolProblem(std::span<const std::string> symbols, const std::string& place);

// The farthest a marker may stand from 0 on its chromosome, in cM. The
// longest genetic maps measure some thousands of cM, so a position beyond
// this bound is a damaged value, not a map.
inline constexpr double kMaxMarkerPosition = 100000.0;

// Why a marker's position (in cM) cannot stand on a genetic map: "is not a
// finite number" or "lies more than 100000 cM from 0, farther than any
// genetic map reaches"; the empty text when it can. The source-data reader
// and every import check positions with it, each naming the marker and
// where its position stands.
std::string MarkerPositionProblem(double position);

// A marker's position as a refusal shows it: `written`, the token that gives
// it (empty when no one token does, as for a sum of intervals), when that
// token reads as the position, else the position with 15 significant
// digits. "%g" showed 100000.00001 as "100000", which the refusal of a
// position beyond 100000 cM contradicts.
std::string MarkerPositionShown(const std::string& written, double position);

// " (line '<line>')", the line cut after 60 characters, for messages that
// name where a bad value stands; nothing for an empty line (no line is
// current once a text has ended).
std::string McdLineShown(const std::string& line);

// A count or number written as a keyword's value ("-traits 2", "-xchrom 1
// X"): the whole token as a whole number (WholeNumber of input_numbers.h),
// 0 for a line without a value, and a whole number beyond the range of int
// ("99999999999") as the nearest end of that range, which lies outside
// every count's range; nothing for a token that is no whole number ("1.9",
// "10x", "abc").
std::optional<int> KeywordWholeNumber(const std::string& token);

// "<what> '<token>' is not a whole number": the refusal of a keyword's value
// that KeywordWholeNumber does not read ("Trait number", "1.9"), to which the
// caller adds where it stands.
std::string NotWholeNumberMessage(const char* what, const std::string& token);
