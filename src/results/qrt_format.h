#pragma once
// The mapping-result file (".qrt"): title lines, the information block with
// its keys, the data blocks of profile points and the optional MIM part.
// CMappingResult ("results/mapping_result.h") reads and writes whole files;
// this header holds what the format itself fixes: the title, the result-type
// codes, the token layout of a point line, and the two text routines that
// find the information block and its keys.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kQrtTitleLine1 = "#=# Graphic Format of Mapping Result #=#";
inline constexpr const char* kQrtTitleLine2 = "#=# Used by Davozar AVI Veltrixian V2.5 #=#";
// What the first line of every result file begins with.
inline constexpr std::string_view kQrtTitlePrefix = "#=# Graphic ";

// The threshold of a trait whose file gives none, LR units.
inline constexpr double kDefaultThreshold = 11.5;

// Where the positions of a file's point lines count from, as the key
// "-origin" of the information block says: "map" (each point at its map
// position, as the "-cnum" lines place the markers) or "first-marker" (cM
// from the chromosome's first marker, as the engine's scans write them). A
// file without the key leaves the reader to tell the origin from the
// points.
enum class QrtOrigin { kMap, kFirstMarker };
inline constexpr const char* kQrtOriginKey = "-origin";
// The key's word for the origin.
const char* QrtOriginWord(QrtOrigin origin);
// The origin a word names; nothing for any other word.
std::optional<QrtOrigin> ParseQrtOrigin(std::string_view word);

// A trait's standard deviation as a result's "-tnum" line gives it: -1.0,
// which the reader takes as none, in place of one that is not finite (of
// values so large that their variance is infinite), which no reader takes.
double QrtStdDev(double sd);
// That value as the line writes it: "%f", or with its first six significant
// digits where six decimals do not hold them (the deviation of a trait in
// small units).
std::string QrtStdDevText(double sd);

// True for the result-type codes of multi-trait results: those beginning with
// "4" ("410" to "460"; the legacy codes "1", "14", "30" ... are not).
bool IsMultiTraitCode(const std::string& code);

// How the tokens of a point line fill a profile point. Token 1 is the
// chromosome, token 2 the marker number (slot 1); then, with a marker label,
// one ignored token; then the position in Morgans (slot 0, times 100); then
// one token for each slot of `slots`, in order.
struct QrtPointLayout {
  std::span<const int> slots;
  bool marker_label = false;
  // Slot 11 takes the value of slot 10 and slot 13 that of slot 12.
  bool copy_h3_effects = false;
  // Values of slots 2 to 4 and 10 to 13 beyond the limit (in magnitude) are
  // stored as 0; the limit of slot 10 is slot10_limit.
  bool limit_values = false;
  double slot10_limit = 665.0;
};

inline constexpr double kQrtValueLimit = 665.0;

// The layout of a point line, chosen by the cross code (2 two-genotype, any
// other value F2-type), the result-type code, whether the file has an X
// chromosome ("-xchrom"; then only the legacy codes select special layouts,
// and nothing is copied or limited) and whether the point lies on the X
// chromosome (which reads with the two-genotype layouts).
QrtPointLayout SelectPointLayout(int cross_code, const std::string& code, bool x_file,
                                 bool on_x_chromosome);

// The slots that a point line of a multi-trait result's joint test holds:
// the layout's slots up to its last likelihood ratio (slot 2, 3, 4, 7, 8 or
// 9), as the joint test has no effects of its own.
std::span<const int> JointTestSlots(const QrtPointLayout& layout);

// True for a line that opens a data block: the key "-s" at the line's
// start as a whole word, the end of the line or white space behind it.
// "-startme", which opens the MIM part, opens none.
bool OpensQrtDataBlock(std::string_view line);

// The information block of the lines: the first line whose first five
// characters are "-tnum" and every line after it up to, not including, the
// first that begins with the end token (or the end), each followed by CR LF.
// Just CR LF when no line begins with "-tnum".
std::string ExtractQrtInfoBlock(std::span<const std::string_view> lines,
                                std::string_view end_token);

// The same from the file at the path; just CR LF also when the file cannot
// be read.
std::string ReadQrtInfoBlock(const std::string& path, const std::string& end_token);

// The position just before the first occurrence of the token, at or after
// the start (below 0 counts as 0), that begins a line: only blanks and tabs,
// fewer than 100, stand between it and the line feed before it. -1 when there
// is none; a token at the very beginning of the text is never found. With a
// non-zero flag the token's second character matches in either case and the
// result is the position of the token's first character.
int FindTokenAtLineStart(const std::string& text, const std::string& token, int start, int flag);

// A trait name as one token of the files that list trait names: white space
// inside it becomes "_" and an empty name "Trait-%d" (trait counted from
// 0), so that every later token reads back in place.
std::string TraitNameToken(const std::string& name, int trait);
