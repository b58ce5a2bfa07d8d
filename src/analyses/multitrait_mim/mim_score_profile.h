#pragma once
// The LR profile of the command Tools > MIM Statistics Score (which the menu
// does not offer): for each trait, a one-QTL multi-trait MIM model of that
// trait alone fitted at every half centiMorgan of every chromosome.

#include <ostream>

class CSourceData;

// Writes per trait "Trait = <t>", a header line and one line per position
// with the position, the LR 2(L - L0) against the model without QTL and the
// first effect estimate; the stream is flushed after each trait. A trait
// that cannot be selected is left out.
void WriteMimScoreProfile(const CSourceData& data, std::ostream& out);
