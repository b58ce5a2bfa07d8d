/*
 * Carries the parameter block to and from a text file of settings. Reading hands each line that
 * starts with "-" to a table of keys, whose matching entries store the line's second word through
 * pointers to members. Writing walks two other tables, numbers first and then texts. The tables
 * are independent, so a setting survives a round trip only if it has both a key and a row, and
 * their order matters, since a later line can overwrite what an earlier one set.
 */
#include "engine/core/resource_file.h"

#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/cross_type.h"
#include "engine/core/file_access.h"
#include "engine/core/number_text.h"
#include "engine/core/params.h"
#include "engine/core/run_setup.h"
#include "engine/core/text_reader.h"
#include "engine/core/time_stamp.h"

namespace engine {
namespace {

// What one key does with the value (the second word of its line).
using KeyAction = std::function<void(params&, std::string&)>;

struct Key {
  const char* key;
  KeyAction apply;
};

// Keys that are prefixes of one another form one chain, longer keys first; of
// a chain only the first matching key counts.
using KeyChain = std::vector<Key>;

// The captured member pointer is applied to whatever block the action is given, so the table is
// tied to no params object. No range is tested here; check_params does that for the fields it
// covers.
KeyAction set_int(int params::*field) {
  return [field](params& P, std::string& value) { P.*field = to_int32(value); };
}
KeyAction set_double(double params::*field) {
  return [field](params& P, std::string& value) { P.*field = to_double(value); };
}
KeyAction set_text(std::string params::*field) {
  return [field](params& P, std::string& value) { P.*field = value; };
}
// A written file has "-cross" as a number and, further down, "-Thecross" as a name, so on reading
// it back the name decides whenever Thecross was not empty.
KeyAction set_cross_from_name() {
  return [](params& P, std::string& value) { P.cross = parse_cross_type(&P, value); };
}

// The keys in the order they are tested.
const std::vector<KeyChain>& resource_keys() {
  // Built once, at the first call. "-cross" stands in two chains, so both actions run: the first
  // stores what the name parser returns, then the later one overwrites P.cross with the number
  // read from the same word. A new key that begins with an existing one has to go ahead of it in
  // the same chain; in a chain of its own, "-mapin x" would set both mapin and map.
  static const std::vector<KeyChain> keys = {
      {{"-chrom", set_int(&params::chrom)}},
      {{"-cross", set_cross_from_name()}},
      {{"-wchrom", set_int(&params::wchrom)}},
      {{"-mark", set_int(&params::mark)}},
      {{"-vmark", set_double(&params::vmark)}},
      {{"-dist", set_double(&params::dist)}},
      {{"-vdist", set_double(&params::vdist)}},
      {{"-tail", set_double(&params::tail)}},
      {{"-qnum", set_int(&params::qnum)}},
      {{"-dom", set_int(&params::dom)}},
      {{"-beta1", set_double(&params::beta1)},
       {"-beta2", set_double(&params::beta2)},
       {"-beta", set_double(&params::beta)}},
      {{"-traits", set_int(&params::traits)}},
      {{"-whichtrait", set_int(&params::whichtrait)}},
      {{"-reps", set_int(&params::reps)}},
      {{"-Hypothesis", set_int(&params::Hypothesis)}},
      {{"-Herit", set_double(&params::Herit)}},
      {{"-Environ", set_double(&params::Environ)}},
      {{"-cross", set_int(&params::cross)}},
      {{"-nn", set_int(&params::nn)}},
      {{"-Model", set_int(&params::Model)}},
      {{"-walk", set_double(&params::walk)}},
      {{"-window", set_double(&params::window)}},
      {{"-nbp", set_int(&params::nbp)}},
      {{"-gout", set_int(&params::gout)}},
      {{"-Rmode", set_int(&params::Rmode)}},
      {{"-lodflag", set_int(&params::lodflag)}},
      {{"-swqF", set_double(&params::swqF)}},
      {{"-swqB", set_double(&params::swqB)}},
      {{"-swqM", set_int(&params::swqM)}},
      {{"-swqupper", set_int(&params::swqupper)}},
      {{"-size", set_double(&params::size)}},
      {{"-siglevel", set_double(&params::siglevel)}},
      {{"-LRmax", set_double(&params::LRmax)}},
      {{"-Effectmax", set_double(&params::Effectmax)}},
      {{"-maxqtl", set_int(&params::maxqtl)}},
      {{"-maxepis", set_int(&params::maxepis)}},
      {{"-lodmim", set_double(&params::lodmim)}},
      {{"-ic", set_int(&params::ic)}},
      {{"-seed", set_int(&params::seed)}},
      {{"-Verbosity", set_int(&params::Verbosity)}},
      {{"-rwd", [](params& P, std::string&) { P.rwd = 1; }}},
      {{"-phasemim", set_int(&params::phasemim)}},
      {{"-workdir", set_text(&params::workdir)}},
      {{"-stem", [](params& P, std::string& value) { set_file_stem(value, &P); }}},
      {{"-Thecross", set_cross_from_name()}},
      {{"-error", set_text(&params::error)}},
      {{"-mapfunc", set_int(&params::mapfunc)},
       {"-mapin", set_text(&params::mapin)},
       {"-map", set_text(&params::map)}},
      {{"-qtlin", set_text(&params::qtlin)}, {"-qtl", set_text(&params::qtl)}},
      {{"-ifile", set_text(&params::ifile)}},
      {{"-iinfile", set_text(&params::iinfile)}},
      {{"-lrfile", set_text(&params::lrfile)}},
      {{"-swqfile", set_text(&params::swqfile)}},
      {{"-tally", set_text(&params::tally)}},
      {{"-zfile", set_text(&params::zfile)}},
      {{"-mimfile", set_text(&params::mimfile)}},
      {{"-mqtfile", set_text(&params::mqtfile)}},
      {{"-bayesfile", set_text(&params::bayesfile)}},
      {{"-mrinput", set_text(&params::mrinput)}},
      {{"-mroutput", set_text(&params::mroutput)}},
      {{"-estsumfile", set_text(&params::estsumfile)}},
      {{"-ordererlink", set_double(&params::ordererlink)},
       {"-ordererseg", set_double(&params::ordererseg)},
       {"-orderermeth", set_int(&params::orderermeth)},
       {"-ordererobj", set_int(&params::ordererobj)}},
  };
  return keys;
}

// Case counts, which keeps "-swqfile" apart from "-swqF". Only the length of the key is compared
// and the rest is ignored, so "-dominance 2" would set dom, and "-beta1 2" also matches "-beta".
bool begins_with(const std::string& line, const char* key) {
  return std::strncmp(line.c_str(), key, std::strlen(key)) == 0;
}

// Tries all the chains and does not stop at the first that matches. For "-beta1 0.5" the beta
// chain stores 0.5 in beta1 and ends there, so beta keeps its value. A line with an unknown key
// has no effect and gives no message.
void apply_resource_line(params& P, const std::string& line) {
  std::string value = nth_word(2, line);
  for (const KeyChain& chain : resource_keys()) {
    for (const Key& key : chain) {
      if (begins_with(line, key.key)) {
        key.apply(P, value);
        break;
      }
    }
  }
}

// One numeric line: its format, its field and whether it is written only for
// values above zero.
struct NumberLine {
  const char* format;
  // One of integer and real is null, and write_number_line chooses by testing integer. The
  // conversion in the format has to fit the chosen type, %d or %f, since fprintf reads its
  // argument by it.
  int params::*integer;
  double params::*real;
  bool only_positive;
};

constexpr NumberLine int_line(const char* format, int params::*field, bool only_positive) {
  return {format, field, nullptr, only_positive};
}
constexpr NumberLine double_line(const char* format, double params::*field, bool only_positive) {
  return {format, nullptr, field, only_positive};
}

// With kPositive a value of zero or less leaves no line, and the next reader keeps what the field
// held before: wchrom 0, for example, is not written. With kAlways a zero is written too.
constexpr bool kPositive = true;
constexpr bool kAlways = false;

// The rows are written, and so read back, in this order and before the texts, so phasemim is in
// the block when the "-stem" line makes set_file_stem build names from it. That same line replaces
// chrom if the stem's map file exists and gives a count. Doubles go out with four decimals,
// Effectmax with six, so 0.12346 comes back as 0.1235. The fields seed, Verbosity and rwd have
// keys but no row, so they are not carried over.
const NumberLine kNumberLines[] = {
    int_line("\n-chrom        %8d  # (Number of chromosomes: Linkgen)", &params::chrom, kPositive),
    int_line("\n-wchrom        %8d  # (Chromosome to analyze)", &params::wchrom, kPositive),
    int_line("\n-mark         %8d  # (Average number of markers per chromosome: Linkgen)",
             &params::mark, kPositive),
    double_line("\n-vmark        %8.4f  # (Standard Deviation in the number of "
                "markers/chromosome: Linkgen)",
                &params::vmark, kPositive),
    double_line("\n-dist         %8.4f  # (Average intermarker distance, in cM: Linkgen)",
                &params::dist, kPositive),
    double_line("\n-vdist        %8.4f  # (Standard Deviation of intermarker distance: Linkgen)",
                &params::vdist, kPositive),
    double_line("\n-tail         %8.4f  # (Average amount of telomeric DNA in cM: Linkgen)",
                &params::tail, kPositive),
    int_line("\n-qnum         %8d  # (Average number of QTLs per trait: Locigen)", &params::qnum,
             kPositive),
    int_line("\n-dom          %8d  # (type of dominance: Locigen)", &params::dom, kPositive),
    double_line("\n-beta         %8.4f  # (Value of additive beta: Locigen)", &params::beta,
                kPositive),
    double_line("\n-beta1        %8.4f  # (Value of dominance beta1: Locigen)", &params::beta1,
                kPositive),
    double_line("\n-beta2        %8.4f  # (Value of dominance beta2: Locigen)", &params::beta2,
                kPositive),
    int_line("\n-traits       %8d  # (Number of quantitative traits: Locigen)", &params::traits,
             kPositive),
    int_line("\n-whichtrait   %8d  # (The trait to be analyzed: Intscan)", &params::whichtrait,
             kPositive),
    int_line("\n-reps         %8d  # (Number of replications in simulation: Popugen)",
             &params::reps, kPositive),
    double_line("\n-Herit        %8.4f  # (Heritability: Popugen)", &params::Herit, kPositive),
    double_line("\n-Environ      %8.4f  # (Environmental Variance: Popugen)", &params::Environ,
                kPositive),
    int_line("\n-cross        %8d  # (Type of cross: Popugen)", &params::cross, kPositive),
    int_line("\n-nn           %8d  # (Sample size: Popugen)", &params::nn, kPositive),
    int_line("\n-Model        %8d  # (Model for analysis: Intscan)", &params::Model, kPositive),
    double_line("\n-walk         %8.4f  # (Walking speed along chromosomes, in cM: Intscan)",
                &params::walk, kPositive),
    double_line("\n-window       %8.4f  # (Window width, in cM: Intscan)", &params::window,
                kPositive),
    int_line("\n-nbp         %8d  # (Number of background parameters: Intscan)", &params::nbp,
             kPositive),
    int_line("\n-mapfunc      %8d  # (Map Function)", &params::mapfunc, kPositive),
    int_line("\n-gout         %8d  # (Output flag: Linkgen)", &params::gout, kPositive),
    int_line("\n-Rmode        %8d  # (Simulation Mode: Linkgen)", &params::Rmode, kAlways),
    double_line("\n-ordererlink     %8.4f  # (Size of test for linkage: Orderer)",
                &params::ordererlink, kAlways),
    double_line("\n-ordererseg      %8.4f  # (Size of test for segregation: Orderer)",
                &params::ordererseg, kAlways),
    int_line("\n-orderermeth     %8d  #  (Orderer method flag)", &params::orderermeth, kAlways),
    int_line("\n-ordererobj      %8d  #  (Orderer objective function, )", &params::ordererobj,
             kAlways),
    int_line("\n-lodflag      %8d  # (1 => LOD scores in Figprep, Estsum)", &params::lodflag,
             kAlways),
    double_line("\n-swqF          %8.4f  # (p(Fin): Stepscan)", &params::swqF, kAlways),
    double_line("\n-swqB          %8.4f  # (p(Fout): Stepscan)", &params::swqB, kAlways),
    int_line("\n-swqM          %8d  # (Regression type: Stepscan)", &params::swqM, kAlways),
    int_line("\n-swqupper      %8d  # (Maximun number of steps in stepwise regression: Stepscan)",
             &params::swqupper, kAlways),
    double_line("\n-size         %8.4f  # (Size, or alpha)", &params::size, kAlways),
    double_line("\n-siglevel     %8.4f  # (Size, or alpha)", &params::siglevel, kAlways),
    double_line("\n-LRmax        %8.4f  # Maximum LR or LOD score", &params::LRmax, kAlways),
    double_line("\n-Effectmax    %12.6f  # Maximum additive effect ", &params::Effectmax,
                kAlways),
    int_line("\n-maxqtl       %8d  # (Maximum QTL to fit in Mulscan)", &params::maxqtl, kAlways),
    int_line("\n-maxepis      %8d  # (Maximum Epistatic effect to fit in Mulscan)",
             &params::maxepis, kAlways),
    double_line("\n-lodmim       %8.4f  # (LOD for adding/dropping parameters in Mulscan)",
                &params::lodmim, kAlways),
    int_line("\n-ic           %8d  # (Code for IC criterion in Mulscan)", &params::ic, kAlways),
    int_line("\n-phasemim     %8d  # (Phase of analysis Mulscan)", &params::phasemim, kAlways),
    int_line("\n-Hypothesis   %8d  # (Hypothesis test to do/process)", &params::Hypothesis,
             kAlways),
};

struct TextLine {
  const char* format;
  std::string params::*field;
};

// The rows for workdir and stem have to stay first, in that order. The "-stem" line rebuilds the
// file names and looks for the map in workdir, so workdir must be known by then, and the single
// names must follow or they would be lost. With stem "abc" and a map row "x.map", the reader first
// gets abc.map and then x.map.
const TextLine kTextLines[] = {
    {"\n-workdir %50s  # (The working directory)", &params::workdir},
    {"\n-stem      %25s  # (Stem for filenames)", &params::stem},
    {"\n-Thecross  %25s  # (Type of cross)", &params::Thecross},
    {"\n-error     %25s  # (Log and error file: All)", &params::error},
    {"\n-map       %25s  # (Linkgen ouput file, linkage map)", &params::map},
    {"\n-mapin     %25s  # (Linkgen input file)", &params::mapin},
    {"\n-qtl       %25s  # (Locigen output file)", &params::qtl},
    {"\n-qtlin     %25s  # (Locigen input file)", &params::qtlin},
    {"\n-ifile     %25s  # (Popugen output file, individual data file)", &params::ifile},
    {"\n-iinfile   %25s  # (Popugen input file, individual data file)", &params::iinfile},
    {"\n-lrfile    %25s  # (Results of Linear Regression analysis)", &params::lrfile},
    {"\n-swqfile    %25s  # (Results of Stepwise Regression analysis)", &params::swqfile},
    {"\n-tally     %25s  # (Results of Tallyer)", &params::tally},
    {"\n-zfile     %25s  # (Results of (Composite) Interval Mapping Analysis)", &params::zfile},
    {"\n-estsumfile     %25s  # (Estsum output file)", &params::estsumfile},
    {"\n-mimfile   %25s  # (Results of Multiple Interval Mapping Analysis)", &params::mimfile},
    {"\n-mqtfile   %25s  # (Multiple Interval Mapping Analysis Model)", &params::mqtfile},
    {"\n-bayesfile %25s  # (Results of Bayesian Analysis)", &params::bayesfile},
    {"\n-mrinput %25s  # (Output of Jointscan for input to Multifit)", &params::mrinput},
    {"\n-mroutput %25s  # (Results of Multifit)", &params::mroutput},
};

void write_number_line(const params& P, const NumberLine& line, FILE* stream) {
  if (line.integer != nullptr) {
    const int value = P.*line.integer;
    if (!line.only_positive || value > 0) std::fprintf(stream, line.format, value);
  } else {
    const double value = P.*line.real;
    if (!line.only_positive || value > 0) std::fprintf(stream, line.format, value);
  }
}

}  // namespace

// Fills only the fields whose keys occur, so the defaults must be in place before the call. Of a
// key given twice the last value stays. A file that cannot be opened leaves the block as it was,
// and the caller is not told.
void read_resource_file(params* P, const std::string& path) {
  FILE* stream = open_file(path, "r");
  if (stream == nullptr) return;
  std::string line;
  int c;
  do {
    line.clear();
    while ((c = read_char(stream)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    // Runs after a line break and also at the end of the file, so a last line without a break
    // still counts. The hyphen must be the very first character; an indented key is skipped like a
    // comment.
    if (!line.empty() && line[0] == '-') apply_resource_line(*P, line);
  } while (c != EOF);
  close_file(path, stream);
}

// Rewrites the file from the block alone: mode "w" drops the old content, including lines the
// tables do not know. If the file cannot be opened, nothing is written and the caller is not told.
void write_resource_file(const params* P, const std::string& path) {
  if (path.empty()) return;
  FILE* stream = open_file(path, "w");
  if (stream == nullptr) return;
  std::fprintf(stream, "#\n#  This is the parameter file for ZOZorurodiziz.");
  std::fprintf(stream, "\n#  It was regenerated %s#\n#        Some basic parameters\n#",
               time_stamp().c_str());
  // Each format starts with its line break instead of ending with it, so a row is closed by
  // whatever is printed next; the fixed texts after each table close its last row.
  for (const NumberLine& line : kNumberLines) write_number_line(*P, line, stream);
  std::fprintf(stream, "\n#\n# These are the default filenames...\n#");
  for (const TextLine& line : kTextLines) {
    const std::string& text = P->*line.field;
    // An empty text gets no line, because the reader would otherwise take the "#" of the comment
    // as the second word and store that as the name.
    if (!text.empty()) std::fprintf(stream, line.format, text.c_str());
  }
  std::fprintf(stream, "\n#\n#  end of file\n#\n");
  close_file(path, stream);
}

}  // namespace engine
