// The option tables of the module types.

#include "engine/core/cross_type.h"
#include "engine/core/engine_state.h"
#include "engine/core/module_type.h"
#include "engine/core/option_table.h"
#include "engine/core/params.h"
#include "engine/core/permutation_limit.h"
#include "foundation/format_text.h"

namespace engine {
namespace {

// An OptionField holds three member pointers, for a string, an int and a double. Each of these
// helpers sets one and leaves the others null, so the pointer that is set also tells the type of
// the option.
constexpr OptionField text(std::string params::*field) { return {field, nullptr, nullptr}; }
constexpr OptionField integer(int params::*field) { return {nullptr, field, nullptr}; }
constexpr OptionField real(double params::*field) { return {nullptr, nullptr, field}; }

// Rows that several tables share.
constexpr OptionRow kErrorFile{"-e", "Error File", text(&params::error)};
// Shared by every table but Figprep's.
constexpr OptionRow kSeed{"-s", "Random Number Seed", integer(&params::seed)};
// Left out where "-m" has another meaning (the marker count in Linkgen, the input map in Orderer)
// and in Multifit, which has no map option.
constexpr OptionRow kMapFile{"-m", "Genetic Linkage Map File", text(&params::map)};

// Store rules.
void set_global_map_function(params& P, std::string&) { engine_state().map_function = P.mapfunc; }
// Like most of the rules here, it reads the field and not the text, so the option's value must
// already be stored in P when the rule runs.
void set_global_map_parameter(params& P, std::string&) {
  engine_state().map_parameter = P.mapparam;
}
// The text stays in Thecross and the parsed code goes to P.cross. The parser gets a copy, so the
// caller's value keeps what was entered.
void parse_cross_name(params& P, std::string& value) {
  std::string name = value;
  P.cross = parse_cross_type(&P, name);
}
// Zero is kept as a valid number of background parameters; -1 becomes 5.
void default_negative_background(params& P, std::string&) {
  if (P.nbp < 0) P.nbp = 5;
}
// Written as a negated comparison so that NaN, which fails every comparison, is replaced along
// with negative widths. A window of 0 is kept.
void default_bad_window(params& P, std::string&) {
  if (!(P.window >= 0)) P.window = 10.0;
}
// Caps from above only. Of the "-r" rows, Intscan's is the one that uses this rule.
void bound_permutations(params& P, std::string&) {
  if (P.permutations > kMostPermutations) P.permutations = kMostPermutations;
}
// A value above 2 falls back to 1 and is not cut to 2, so 3 becomes 1; lower values pass
// unchanged.
void bound_bootstrap(params& P, std::string&) {
  if (P.bootstrap > 2) P.bootstrap = 1;
}
// A proportion outside 0 to 1, or NaN, turns epistasis off and is not moved to the nearest bound:
// 1.2 becomes 0.0.
void default_bad_epistasis(params& P, std::string&) {
  if (!(P.epiprop >= 0) || P.epiprop > 1) P.epiprop = 0.0;
}
// The negated test catches NaN as well as negative thresholds.
void default_bad_threshold(params& P, std::string&) {
  if (!(P.siglevel >= 0)) P.siglevel = 3.84;
}
// Keeps at most the first 8 characters; a shorter code is stored whole, and value itself is not
// cut.
void limit_workcode(params& P, std::string& value) { P.workcode = value.substr(0, 8); }
// Rewrites the text together with the field so that the two agree; the other rules that correct a
// number leave the text as it was.
void default_bad_criterion(params& P, std::string& value) {
  if (P.ic > 6 || P.ic < 1) {
    P.ic = 1;
    value = "1";
  }
}

// With a phase p > 0 the multiple-interval file names follow the phase.
std::string phase_result_name(const params& P) {
  return FormatText("%sPhase%d.mim", P.stem.c_str(), P.phasemim);
}
// The phase is an argument, not read from P, because a phase needs two model names: its own and
// that of the phase before.
std::string phase_model_name(const params& P, int phase) {
  return FormatText("%sPhase%d.mqt", P.stem.c_str(), phase);
}
// Chains the phases: each reads the model that the one before it wrote. With stem "run" and phase
// 2, the results go to runPhase2.mim, the input model is runPhase1.mqt and the output model
// runPhase2.mqt. Names already stored in these three fields are replaced, and the stem must be set
// beforehand.
void apply_phase(params& P, std::string&) {
  if (P.phasemim <= 0) return;
  P.mimfile = phase_result_name(P);
  P.mqtfile = phase_model_name(P, P.phasemim - 1);
  P.mqtout = phase_model_name(P, P.phasemim);
}
// The indices are row numbers of kMulscanOptions counted from 1: 2 is "-o", 5 is "-E" and 6 is
// "-O". Moving those rows means changing the numbers here. The test on n guards the highest index
// used.
void show_phase_names(OptionTable& table, const params& P) {
  if (P.phasemim <= 0 || table.n < 6) return;
  table.values[2] = phase_result_name(P);
  table.values[5] = phase_model_name(P, P.phasemim - 1);
  table.values[6] = phase_model_name(P, P.phasemim);
}

// The output goes to params::map, the field that kMapFile fills in other tables, so a later module
// finds the new map under the same name. The "-f" and "-p" rules also copy their values to the
// engine state.
constexpr OptionRow kLinkgenOptions[] = {
    {"-i", "Input File", text(&params::mapin)},
    {"-o", "Output File", text(&params::map)},
    kErrorFile,
    kSeed,
    {"-f", "Map Function [1,8], 1 => Haldane", integer(&params::mapfunc), set_global_map_function},
    {"-p", "Map Function Parameter", real(&params::mapparam), set_global_map_parameter},
    {"-g", "Ouput (1,2,3) => Text, Graphics, Both", integer(&params::gout)},
    {"-c", "Chromosomes", integer(&params::chrom)},
    {"-m", "Markers per Chromosome", integer(&params::mark)},
    {"-vm", "Standard Deviation of Markers per Chromosome", real(&params::vmark)},
    {"-d", "Intermarker Distance (cM)", real(&params::dist)},
    {"-vd", "Standard Deviation of Intermarker Distance (cM)", real(&params::vdist)},
    {"-t", "Tails (Flanking DNA, in cM)", real(&params::tail)},
    {"-M", "Simulation Mode (0,1)", integer(&params::Rmode)},
};

// The output name is params::qtl, which Popugen and Figprep take as input under "-q".
constexpr OptionRow kLocigenOptions[] = {
    {"-i", "Input File", text(&params::qtlin)},
    {"-o", "Output File", text(&params::qtl)},
    kErrorFile,
    kMapFile,
    kSeed,
    {"-t", "Number of Traits", integer(&params::traits)},
    {"-q", "Number of QTL per Trait", integer(&params::qnum)},
    {"-b", "Additive effect parameter beta", real(&params::beta)},
    {"-1", "Dominance effect parameter beta1", real(&params::beta1)},
    {"-2", "Dominance effect parameter beta2", real(&params::beta2)},
    {"-d", "Dominance (1,2,3,4) => None,A,a,Random", integer(&params::dom)},
    {"-E", "Proportion of non-zero epistatic terms", real(&params::epiprop), default_bad_epistasis},
    {"-M", "Simulation Mode (0,1)", integer(&params::Rmode)},
};

// The output name is params::ifile, the data file of the analysis modules. The "-g" value shares
// gout with Linkgen, where the numbers mean something else; here 6 makes write_mapmaker_raw write
// its PLABQTL variant.
constexpr OptionRow kPopugenOptions[] = {
    {"-i", "Input File", text(&params::iinfile)},
    {"-o", "Output File", text(&params::ifile)},
    kErrorFile,
    kMapFile,
    {"-q", "QTL Data File", text(&params::qtl)},
    kSeed,
    {"-g", "Output format [0,1,2,...,7]", integer(&params::gout)},
    {"-c", "Cross (1,2,3) => (B1,B2,F2)", text(&params::Thecross), parse_cross_name},
    {"-H", "Heritability", real(&params::Herit)},
    {"-r", "Replications (Not yet active)", integer(&params::reps)},
    {"-I", "Interactive Crosses? (0,1) => (no,yes)", integer(&params::interactive)},
    {"-E", "Environmental Variance (used if > 0)", real(&params::Environ)},
    {"-n", "Sample Size", integer(&params::nn)},
};

// "-M" stores its percentage in swqF, the field that Stepscan's "-F" uses for a test size, so a
// value set for one module is also seen by the other.
constexpr OptionRow kPruneOptions[] = {
    {"-o", "Output Filename Stem", text(&params::stem)},
    kErrorFile,
    kMapFile,
    {"-i", "Data File", text(&params::ifile)},
    kSeed,
    {"-I", "Interactive mode (0,1)=>(no,yes)", integer(&params::interactive)},
    {"-b", "B (1), P (2), M (3) or D (4)", integer(&params::prunemode)},
    {"-M", "Percent missing data to simulate", real(&params::swqF)},
    {"-t", "Trait to process", integer(&params::whichtrait)},
};

constexpr OptionRow kTallyerOptions[] = {
    {"-i", "Data Input File", text(&params::ifile)},
    {"-o", "Output File", text(&params::tally)},
    kErrorFile,
    kMapFile,
    kSeed,
};

// The results name, lrfile, is shared with Binscan's output and is read by Intscan and Figprep
// under "-l".
constexpr OptionRow kSlopescanOptions[] = {
    {"-i", "Data Input File", text(&params::ifile)},
    {"-o", "Output File", text(&params::lrfile)},
    kErrorFile,
    kMapFile,
    kSeed,
    {"-r", "Number of Permutations", integer(&params::permutations)},
    {"-t", "Trait to Analyze", integer(&params::whichtrait)},
};

// Besides the data and the map, this module can take the results of two others, through lrfile and
// swqfile. Its own output, zfile, is what Estsum and Figprep read under "-z".
constexpr OptionRow kIntscanOptions[] = {
    {"-i", "Input File", text(&params::ifile)},
    {"-o", "Output File", text(&params::zfile)},
    kErrorFile,
    kMapFile,
    {"-l", "Slopescan Results file (Models 4&5)", text(&params::lrfile)},
    {"-S", "Stepscan Results file (Model 6)", text(&params::swqfile)},
    kSeed,
    {"-M", "Model [1-6], 3=>IM", integer(&params::Model)},
    {"-t", "Trait to analyze", integer(&params::whichtrait)},
    {"-c", "Chromosome to analyze (0=>all)", integer(&params::wchrom)},
    {"-d", "Walking speed in cM", real(&params::walk)},
    {"-n", "Number of Background Parameters (Model 6)", integer(&params::nbp),
     default_negative_background},
    {"-w", "Window Size in cM (Models 5&6)", real(&params::window), default_bad_window},
    {"-r", "Number of Permutations", integer(&params::permutations), bound_permutations},
    {"-b", "Number of Bootstraps", integer(&params::bootstrap), bound_bootstrap},
};

// The summary name, estsumfile, is read by Figprep and Jointscan under "-E".
constexpr OptionRow kEstsumOptions[] = {
    {"-z", "(Composite) Interval Mapping Results", text(&params::zfile)},
    kErrorFile,
    {"-o", "Output File", text(&params::estsumfile)},
    kMapFile,
    kSeed,
    {"-M", "Model from Intscan/Jointscan", integer(&params::Model)},
    {"-H", "Hypothesis Test (10,14,30,31,32,34)", integer(&params::Hypothesis)},
    {"-a", "Significance level (alpha)", real(&params::size)},
    {"-S", "Significance Threshold", real(&params::siglevel), default_bad_threshold},
    {"-L", "Output LOD scores? (0=no,1=yes)", integer(&params::lodflag)},
    {"-I", "Work code ", text(&params::workcode), limit_workcode},
};

// Apart from "-o", the file rows name what other modules write. "-S" sets the same field as in
// Estsum, but without the rule that replaces a bad threshold.
constexpr OptionRow kFigprepOptions[] = {
    {"-o", "Gnuplot Control File Name", text(&params::stem)},
    kErrorFile,
    kMapFile,
    {"-q", "Locigen.out  file", text(&params::qtl)},
    {"-E", "Estsum.out  file", text(&params::estsumfile)},
    {"-M", "Mulscan.mqt file", text(&params::mimfile)},
    {"-l", "Slopescan Output File", text(&params::lrfile)},
    {"-z", "Intscan Output File", text(&params::zfile)},
    {"-S", "Significance Threshold", real(&params::siglevel)},
    {"-T", "Terminal", text(&params::terminal)},
    {"-H", "Hypothesis (30,31,32) for Fx design", integer(&params::Hypothesis)},
    {"-L", "Output LOD scores? (0=no,1=yes)", integer(&params::lodflag)},
};

// The order of the first six rows matters, because show_phase_names fills in values by row number.
// No row sets the stem that "-p" builds its file names from.
constexpr OptionRow kMulscanOptions[] = {
    {"-i", "Data File", text(&params::ifile)},
    {"-o", "Output Analysis File", text(&params::mimfile)},
    kErrorFile,
    kMapFile,
    {"-E", "Input model file ", text(&params::mqtfile)},
    {"-O", "Output model file ", text(&params::mqtout)},
    kSeed,
    {"-t", "Trait to analyze", integer(&params::whichtrait)},
    {"-q", "Maximum number of QTL to fit", integer(&params::maxqtl)},
    {"-k", "Maximum number of epistatic interactions", integer(&params::maxepis)},
    {"-d", "Walking speed in cM", real(&params::walk)},
    {"-S", "Information criterion [1-6]", integer(&params::ic), default_bad_criterion},
    {"-L", "IC threshold for adding/dropping parameters", real(&params::lodmim)},
    {"-I", "Work code ", text(&params::workcode), limit_workcode},
    {"-p", "Phase of analysis ", integer(&params::phasemim), apply_phase},
};

// Some options here are prefixes of others, such as "-p1" of "-p1s", so an option has to be
// matched as a whole word.
constexpr OptionRow kBinscanOptions[] = {
    {"-i", "Data Input File", text(&params::ifile)},
    {"-o", "Output File", text(&params::lrfile)},
    kErrorFile,
    kMapFile,
    kSeed,
    {"-r", "Number of Permutations", integer(&params::permutations)},
    {"-t", "Trait to Analyze", integer(&params::whichtrait)},
    {"-p1", "input probability value of trait for parent 1 ", real(&params::p1)},
    {"-p2", "input probability value of trait for parent 2 ", real(&params::p2)},
    {"-p1s", "start trait prob value for parent 1 ", real(&params::p1s)},
    {"-p1e", "end trait prob value for parent 1 ", real(&params::p1e)},
    {"-p1t", "step size for parent 1 trait prob. ", real(&params::p1t)},
    {"-p2s", "start trait prob value for parent 2 ", real(&params::p2s)},
    {"-p2e", "end trait prob value for parent 2 ", real(&params::p2e)},
    {"-p2t", "step size for parent 2 trait prob", real(&params::p2t)},
    {"-pmode", "mode 0: input p1,p2, mode 1: range test", integer(&params::pmode)},
};

// Input and output have separate fields for both data and map. The outputs, ifile and map, are the
// fields that the analysis modules read.
constexpr OptionRow kOrdererOptions[] = {
    {"-i", "Data Input File", text(&params::iinfile)},
    {"-o", "Data Output File", text(&params::ifile)},
    kErrorFile,
    {"-m", "Map Input File", text(&params::mapin)},
    {"-l", "Map Output File", text(&params::map)},
    kSeed,
    {"-M", "Linkage Map method", integer(&params::orderermeth)},
    {"-S", "Segregation test size", real(&params::ordererseg)},
    {"-L", "Linkage test size", real(&params::ordererlink)},
    {"-r", "Permutations: not active", integer(&params::reps)},
    {"-f", "Map Function [1,8], 1 => Haldane", integer(&params::mapfunc), set_global_map_function},
    {"-p", "Map Function Parameter", real(&params::mapparam), set_global_map_parameter},
    {"-O", "Objective Functions (0=>SAL, 1=>SAR)", integer(&params::ordererobj)},
};

// Intscan and Jointscan read swqfile under "-S". The bound swqupper is shared with Multifit's
// "-u".
constexpr OptionRow kStepscanOptions[] = {
    {"-i", "Input File", text(&params::ifile)},
    {"-o", "Output File", text(&params::swqfile)},
    kErrorFile,
    kMapFile,
    kSeed,
    {"-M", "FS, BS or FB (0,1,2)?", integer(&params::swqM)},
    {"-t", "Trait to analyze", integer(&params::whichtrait)},
    {"-F", "Size: p(Fin) = ", real(&params::swqF)},
    {"-B", "Size: p(Fout) = ", real(&params::swqB)},
    {"-u", "Hard bound on number of forward steps ", integer(&params::swqupper)},
};

// Writes to zfile as Intscan does, so Estsum reads either module's results. "-I" is the hypothesis
// number here, while in Estsum and Mulscan it is the work code.
constexpr OptionRow kJointscanOptions[] = {
    {"-i", "Input File", text(&params::ifile)},
    {"-o", "Output File", text(&params::zfile)},
    kErrorFile,
    kMapFile,
    {"-S", "Stepscan results (Model 6)", text(&params::swqfile)},
    {"-E", "Estsum results (Model 7)", text(&params::estsumfile)},
    kSeed,
    {"-M", "Model [3,6,7], 3=>IM", integer(&params::Model)},
    {"-t", "Trait to analyze", integer(&params::whichtrait)},
    {"-c", "Chromosome to analyze (0=>all)", integer(&params::wchrom)},
    {"-d", "Walking speed in cM", real(&params::walk)},
    {"-n", "Number of Background Parameters (Model 6)", integer(&params::nbp),
     default_negative_background},
    {"-w", "Window Size in cM (Model 6)", real(&params::window), default_bad_window},
    {"-I", "Hypothesis test", integer(&params::Hypothesis)},
};

// "-c" is kept in bootstrap, the field of Intscan's "-b", but without the rule that bounds it
// there.
constexpr OptionRow kMultifitOptions[] = {
    {"-i", "Input File", text(&params::mrinput)},
    {"-o", "Output File", text(&params::mroutput)},
    kErrorFile,
    kSeed,
    {"-t", "Trait to analyze", integer(&params::whichtrait)},
    {"-c", "Use Categorical Traits [1/0]", integer(&params::bootstrap)},
    {"-S", "Size of the test (alpha)", real(&params::size)},
    {"-u", "Hard bound on number of parameters", integer(&params::swqupper)},
    {"-w", "Window Size in cM ", real(&params::window)},
    {"-I", "Hypothesis test [10/30]", integer(&params::Hypothesis)},
};

// N is deduced from the array, so the row count follows the table when rows are added or removed.
template <std::size_t N>
constexpr OptionTableSpec spec(int module_type, const OptionRow (&rows)[N],
                               void (*fill_rule)(OptionTable&, const params&) = nullptr) {
  return {module_type, rows, static_cast<int>(N), fill_rule};
}

// A new module type needs an entry here, or option_table_spec finds no table for it. The order
// does not matter, as the search compares types.
constexpr OptionTableSpec kTables[] = {
    spec(kLinkgen, kLinkgenOptions),        spec(kLocigen, kLocigenOptions),
    spec(kPopugen, kPopugenOptions),        spec(kPrune, kPruneOptions),
    spec(kTallyer, kTallyerOptions),        spec(kSlopescan, kSlopescanOptions),
    spec(kIntscan, kIntscanOptions),        spec(kEstsum, kEstsumOptions),
    spec(kFigprep, kFigprepOptions),        spec(kMulscan, kMulscanOptions, show_phase_names),
    spec(kBinscan, kBinscanOptions),        spec(kOrderer, kOrdererOptions),
    spec(kStepscan, kStepscanOptions),      spec(kJointscan, kJointscanOptions),
    spec(kMultifit, kMultifitOptions),
};

}  // namespace

// The result points into the constant table: it stays valid for the whole run and must not be
// released. A type without a table gives nullptr, which the caller has to test for.
const OptionTableSpec* option_table_spec(int module_type) {
  for (const OptionTableSpec& table : kTables) {
    if (table.module_type == module_type) return &table;
  }
  return nullptr;
}

}  // namespace engine
