#pragma once
// The X chromosome that interval and composite interval mapping left out
// of their scans, as their result holds it: the result's X chromosome (its
// "-xchrom" line) whose word names no cross that the analyses read, with no
// point of any trait. The graphs leave its panel empty and say why in it.

#include "platform/ui/drawing.h"

class CMappingResult;

namespace platform::ui {
class Canvas;
}

// Whether chromosome k (from 0) of the result is such an X chromosome.
bool LeftOutXChromosome(const CMappingResult& result, int chromosome);

// Writes the note of the left-out X chromosome (from 0) centred in the box
// (device units) with the canvas's font, its words broken into lines as
// wide as the box: "The X chromosome, chromosome 2 (X), is left out: it has
// no cross to be scanned with.", or, where a word of that is wider than the
// box or its lines are taller, "X left out"; nothing where that does not
// fit either.
void DrawLeftOutXChromosomeNote(platform::ui::Canvas& canvas, const CMappingResult& result,
                                int chromosome, platform::ui::Rect box);
