#pragma once
// The cross of a data set's X chromosome. The word behind the number on the
// "-xchrom" line names the cross that the X chromosome segregates as, and
// interval and composite interval mapping scan the X chromosome with it (the
// engine's cross data of the X chromosome, "tmp.0xc"). A word that is no
// cross name of the data set's cross-type parser, or that the engine reads
// as no cross ("XY", which it would take for B1, or a half-sib name), or no
// word at all, names no cross: the scans leave the X chromosome out. A score
// of an X marker in a class that the X chromosome's cross cannot produce
// ("aa" where it is a backcross to the first parent) would make every fit of
// the X chromosome fail: the scans take such a score as missing there. The
// reader names both in its warnings and the runs say what they do.

#include <string>

#include "foundation/cross_type.h"

class CSourceData;

// Why the data set's X chromosome has no cross to be scanned with: its word
// on the "-xchrom" line, which names none; empty when it names one or the
// data set has no X chromosome.
std::string XChromosomeCrossProblem(const CSourceData& data);
// The same of the word itself (as a result file's "-xchrom" line keeps it).
std::string XCrossWordProblem(const std::string& word);

// The genotype classes (AA, Aa, aa) that the X chromosome's cross produces,
// as the cross-type parser reads its word.
GenotypeClasses XChromosomeClasses(const CSourceData& data);

// The scores of the X chromosome's markers (the data set's symbols of AA,
// Aa and aa) that its cross cannot produce: how many, and the classes they
// lie in ("aa"; "AA and aa"). None where the X chromosome's word names no
// cross.
struct ScoresOutsideXCross {
  int count = 0;
  std::string classes;
};
ScoresOutsideXCross XScoresOutsideItsCross(const CSourceData& data);

// "chromosome 4 (c4)": the X chromosome as the messages name it.
std::string XChromosomeName(const CSourceData& data);

// The reader's warnings (one line each, without the line it read) and what
// the scans say at their start: an X chromosome left out for its word, or
// the scores taken as missing on it; empty when there is nothing to say.
std::string XChromosomeCrossWarning(const CSourceData& data);
std::string XScoresOutsideItsCrossWarning(const CSourceData& data);
std::string XChromosomeScanNote(const CSourceData& data);
