#pragma once
// The lexical layer of the ".mcd" source-data format: the header check that
// runs on the raw text before a data set is made, and the pre-pass that
// removes comments, skipped regions and backquotes before reading.

#include <cstddef>
#include <string>

// Texts longer than this take the in-place pre-pass.
inline constexpr size_t kLargeMcdText = 300000;

// The largest sample size a source-data file may hold.
inline constexpr int kMaxSampleSize = 3000;

// The most traits a source-data file may hold.
inline constexpr int kMaxTraitCount = 100000;

// The most chromosomes, markers of one chromosome ("-maximum") and other
// traits a source-data file may hold.
inline constexpr int kMaxChromosomeCount = 500;
inline constexpr int kMaxMarkersPerChromosome = 1000;
inline constexpr int kMaxOtherTraitCount = 1000;

// Checks the text as the reader reads it (McdTextAsRead: without comments,
// skipped regions and backquotes) for "-maximum", "-chromosomes" and
// "-SampleSize" (or "-Samplesize", the later of the two) as plain substrings
// and reads the token after each as a whole number (KeywordWholeNumber of
// mcd_tokens.h; one that is none is refused, naming its line). Returns the
// message of the first failing check, or the empty text when the header is
// valid. The counts are stored as they are read; a maximum below 30 is
// raised to 30.
std::string CheckSourceHeader(const std::string& rawText, int& sampleSize, int& chromosomes,
                              int& maxMarkers);

// The text that the reader reads: the raw text after the pre-pass of its
// length (StripMcdComments, or StripMcdCommentsLarge above kLargeMcdText
// characters).
std::string McdTextAsRead(std::string text);

// Pre-pass for texts of at most kLargeMcdText characters: the text is
// rebuilt line by line ("-quit" ends it, "-skip" ... "-unskip" regions are
// dropped, each line becomes its tokens each followed by a blank, then a
// blank and a line feed), then tabs become blanks, commas points, and block
// comments, line comments and backquotes are removed.
std::string StripMcdComments(const std::string& text);

// Pre-pass for longer texts, without rebuilding lines: line comments, tabs
// and commas, complete block comments, "-skip" ... "-unskip" stretches and
// backquotes. There is no "-quit". The text given is worked on where it
// lies and returned.
std::string StripMcdCommentsLarge(std::string text);
