#pragma once
// The MIM library commands of the MIM window's one-population jobs.

#include <string>

// The work codes (the library's -I).
inline constexpr char kMimEstimateCode[] = "sMPrtseC";
inline constexpr char kMimEffectTestCode[] = "sMpTtsec";
inline constexpr char kMimForwardSearchCode[] = "smprtSeC";
inline constexpr char kMimOptimizeCode[] = "sMpAtseC";
inline constexpr char kMimTestQtlCode[] = "sMprTseC";
inline constexpr char kMimTestEpistasisCode[] = "sMprEseC";
inline constexpr char kMimGraphCode[] = "sMpGtsec";

// The command of a job for trait record `traitIndex`: "Mulscan -i tmp.00c
// -o mimrlt.txt -e veltrix.log -m tmp.00m -E mimrlt.eqt -O veltrix.mqt
// -s 4366417612 -t T " followed, for jobs 1 and 2, by " -q 18 -k 36 -d 1.00
// -S 1 -L 0.0 -I CODE -p 0", for jobs 3 and 41 to 62 by " -q 18 -k 36
// -d W -S C -L 0.0 -I CODE -p 0" (W "%.1f"); criterion 6 (BIC-X) also
// carries its X as "-X X" behind "-S 6". Other jobs have no command (the
// empty text).
std::string BuildMimCommandLine(const std::string& workCode, int jobCode, int criterion,
                                double walkSpeed, int traitIndex, double criterionX = 10.0);

// The summary's estimate command, which writes "mimrltM.txt".
std::string BuildSummaryEstimateCommand(int traitIndex);

// The work code of refine job 51 ("sMprtSeC" on F2-type crosses, else
// "sMprtAeC") and of job 52: "sMprtsEC" when 2q(q - 1) > trunc(2 sqrt(n)) -
// q - e, else "sMprtsBC" (q QTL, e set pair-effect flags, n individuals).
std::string AddQtlWorkCode(bool f2Type);
std::string AddEpistasisWorkCode(int qtlCount, int setPairFlags, int individuals);

// The work code of refine job 41 to 62 (jobs 52's by AddEpistasisWorkCode);
// empty for any other job.
std::string RefineWorkCode(int jobCode, bool f2Type, int qtlCount, int setPairFlags,
                           int individuals);

// The significance level of the score criteria: 0.05, 0.10 and 0.20 for
// codes 7, 8 and 9, else `x` (the level the user typed).
double ScoreSignificance(int criterion, double x);
