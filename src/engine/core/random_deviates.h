#pragma once
// Normal and Poisson random deviates of the engine's simulations, drawn from
// the engine's uniform generator (uniform_generator.h).
//
// Each takes a pointer to the caller's seed variable and passes its value to
// uniform_deviate at the first draw of the call, so a negative seed reseeds
// the uniform generator there; the later draws of the call only continue the
// sequence. The caller's variable is not changed.

#include <cstdint>

namespace engine {

// A standard normal deviate (polar method). The deviates come in pairs: the
// second of a pair is kept in the process-wide cache (EngineState) and
// returned by the next call, whoever makes it, without drawing.
double gauss_deviate(std::int32_t* seed);

// A Poisson deviate of the mean, as a whole number in a double: by counting
// products of uniform deviates below 12, by rejection from a Lorentzian
// above. Its constants are held in single precision.
double poisson_deviate(double mean, std::int32_t* seed);

}  // namespace engine
