/*
 * Makes, fills, checks and winds up the parameter block of a run. create_params builds the block
 * with defaults, lays the resource file over them and, called with flag 0, releases it;
 * check_params brings fields into range, and finish_run logs the times and can write the settings
 * back for the next run. The file names derive from one stem in set_file_stem, which the defaults
 * and the "-stem" key both go through. The map function is shared with the engine state, which is
 * reset for each new block.
 */
#include "engine/core/run_setup.h"

#include <cmath>

#include "engine/core/console.h"
#include "engine/core/engine_state.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_access.h"
#include "engine/core/genome_node.h"
#include "engine/core/individual.h"
#include "engine/core/markermap.h"
#include "engine/core/memory_accounting.h"
#include "engine/core/module_type.h"
#include "engine/core/number_text.h"
#include "engine/core/qtl_record.h"
#include "engine/core/resource_file.h"
#include "engine/core/run_memory.h"
#include "engine/core/text_reader.h"
#include "engine/core/time_stamp.h"
#include "engine/core/work_dir.h"
#include "foundation/format_text.h"

namespace engine {
namespace {

// The shortest walking speed (cM) of the scans: below it a chromosome of
// 1,000 cM would hold more than 100,000 test positions.
constexpr double kShortestWalk = 0.01;

// The block leaves here with file names for the stem "veltrix", so it has them even without a
// resource file. The stem call also sets chrom if veltrix.map exists and gives a count.
params* new_params() {
  params* P = new_record<params>();
  if (P == nullptr) fatal_error("allocation failure in create_params()");
  log_allocation("In create_params(), allocated 1 param node  at %p\n", static_cast<void*>(P));
  P->workcode = engine_state().module_type == kEstsum ? "ZMjbp" : "smprtSeC";
  P->seed = time_seed();
  // A run starts with Haldane's function and no parameter: what an earlier
  // run's map set must not reach a map that gives no "-p" line.
  engine_state().map_function = 1;
  engine_state().map_parameter = 0.0;
  set_file_stem("veltrix", P);
  return P;
}

// Frees what the block points to before the block itself, and the QTLs before the map, which
// free_qtlvector takes as an argument. nn must still fit the vector of individuals; Mulscan's is
// freed with one more, 201 for nn 200.
void release_params(params* P) {
  if (P->individuals != nullptr) {
    free_indvector(P->individuals, engine_state().module_type == kMulscan ? P->nn + 1 : P->nn);
  }
  if (P->qtls != nullptr) free_qtlvector(P->qtls, P->markermap);
  if (P->genome != nullptr) free_genome(P->genome);
  if (P->markermap != nullptr) deallocate_markermap(P->markermap);
  log_allocation("In create_params(), deallocated 1 param node  at %p\n", static_cast<void*>(P));
  delete_record(P);
}

// The chromosome count of a map file: the word after the first "-c" word.
void read_chromosome_count(const std::string& path, params* P) {
  FILE* stream = std::fopen(path.c_str(), "r");
  if (stream == nullptr) return;
  std::string word;
  int ended = 0;
  while (ended != -1) {
    ended = read_token(word, 255, stream);
    if (word == "-c") {
      read_token(word, 255, stream);
      P->chrom = to_int32(word);
      break;
    }
  }
  std::fclose(stream);
}

// One parameter check: counts and reports a reset.
class ParameterCheck {
 public:
  explicit ParameterCheck(const params& P) : verbose_(P.Verbosity == 1) {}

  // Call it after the field has its new value, since that is what the message prints. The count
  // goes up even when nothing is printed.
  template <class... Args>
  void reset(const char* message, Args... values) {
    ++count_;
    if (verbose_) console_printf(message, values...);
  }
  // Chosen over the template when there are no values. Printing through "%s" keeps a percent sign
  // in the message from being read as a conversion.
  void reset(const char* message) {
    ++count_;
    if (verbose_) console_printf("%s", message);
  }
  int count() const { return count_; }

 private:
  bool verbose_;
  int count_ = 0;
};

// Used when there is no map to copy from. The counts and dist must be above zero, while the
// spreads and the tail may be zero: dist 0 becomes 10, but vdist 0 stays.
void check_map_parameters(params* P, ParameterCheck& check) {
  if (P->chrom < 1) {
    P->chrom = 4;
    check.reset("\n\t\tReset chromosome number to %d", P->chrom);
  }
  if (P->mark < 1) {
    P->mark = 16;
    check.reset("\n\t\tReset average marker number to %d", P->mark);
  }
  if (P->vmark < 0) {
    P->vmark = 0.0;
    check.reset("\n\t\tReset marker variance to %f", P->vmark);
  }
  if (P->dist <= 0) {
    P->dist = 10.0;
    check.reset("\n\t\tReset intermarker distance to %f", P->dist);
  }
  if (P->vdist < 0) {
    P->vdist = 0.0;
    check.reset("\n\t\tReset variance of intermarker distance to %f", P->vdist);
  }
  if (P->tail < 0) {
    P->tail = 0.0;
    check.reset("\n\t\tReset flanking DNA to %f", P->tail);
  }
}

// The map's own figures win over the settings in the block. They are taken as they stand and do
// not count as resets.
void copy_map_parameters(params* P, const markermap& map) {
  if (P->Verbosity == 1) console_printf("\n\tChecking map parameters found in %s", P->map.c_str());
  P->chrom = map.chromosomes;
  P->mark = map.mean_markers;
  P->vmark = map.sd_markers;
  P->dist = map.mean_interval;
  P->vdist = map.sd_interval;
  P->tail = map.mean_telomere;
}

}  // namespace

// With any flag but 0 the P passed in is ignored and a new block returned, so an old one has to be
// released first by a call with 0. Only the default file is tested for existence; a named one goes
// straight to the reader.
params* create_params(params* P, int flag, const char* rcfile) {
  if (flag == 0) {
    if (P != nullptr) release_params(P);
    return nullptr;
  }
  P = new_params();
  if (rcfile != nullptr) {
    P->rcfile = rcfile;
    read_resource_file(P, P->rcfile);
  } else {
    P->rcfile = "veltrix.rc";
    if (file_exists(P->rcfile)) read_resource_file(P, P->rcfile);
  }
  return P;
}

// Overwrites the names derived from the stem, but leaves mapin, qtlin and iinfile alone. workdir
// and phasemim must be set before the call, because a later change to them does not reach the
// names.
void set_file_stem(const std::string& stem, params* P) {
  P->stem = stem;
  const char* s = P->stem.c_str();
  P->error = FormatText("%s.log", s);
  P->map = FormatText("%s.map", s);
  P->qtl = FormatText("%s.qtl", s);
  P->estsumfile = FormatText("%s.eqt", s);
  P->ifile = FormatText("%s.cro", s);
  P->lrfile = FormatText("%s.lr", s);
  P->swqfile = FormatText("%s.swq", s);
  P->tally = FormatText("%s.tly", s);
  P->zfile = FormatText("%s.z", s);
  P->bayesfile = FormatText("%s.bys", s);
  P->mrinput = FormatText("%s.zr", s);
  P->mroutput = FormatText("%s.mr", s);
  // From phase 1 on, the mqtout name of one phase is the mqtfile name of the next. With stem
  // "abc", phase 2 gives abcPhase1.mqt as mqtfile and abcPhase2.mqt as mqtout, and phase 3 has
  // abcPhase2.mqt as mqtfile.
  const int phase = P->phasemim;
  if (phase == 0) {
    P->mimfile = FormatText("%s.mim", s);
    P->mqtfile = FormatText("%si.mqt", s);
    P->mqtout = FormatText("%so.mqt", s);
  } else {
    P->mimfile = FormatText("%sPhase%d.mim", s, phase - 1);
    P->mqtfile = FormatText("%sPhase%d.mqt", s, phase - 1);
    P->mqtout = FormatText("%sPhase%d.mqt", s, phase);
  }
  // The directory goes before map only for the look at the file; strip_dir below takes it off
  // again. If the file is there, its chromosome count replaces chrom.
  if (!P->workdir.empty()) {
    add_backslash(P->workdir);
    prefix_path(P->workdir, P->map);
  }
  if (file_exists(P->map)) read_chromosome_count(P->map, P);
  strip_dir(P->map);
}

// Corrects the block in place and returns how many resets were counted. Fields that depend on
// others are tested after them, so the order of the checks matters.
int check_params(params* P, const markermap* map, int module_type) {
  ParameterCheck check(*P);
  EngineState& engine = engine_state();
  if (P->Verbosity == 1) {
    print_rule(engine_stdout(), '+', 70);
    console_printf("\n\tParameter checking...");
  }
  if (P->seed < 0) {
    P->seed = time_seed();
    check.reset("\n\t\tReset random number seed to %ld", static_cast<long>(P->seed));
  }
  // The engine state wins over the block, with no message or count: mapfunc 2 with map_function 1
  // becomes 1. A value outside 1 to 8 is then reset in both places, so the two stay equal.
  if (P->mapfunc != engine.map_function) P->mapfunc = engine.map_function;
  if (P->mapfunc < 1 || P->mapfunc > 8) {
    P->mapfunc = 1;
    engine.map_function = 1;
    check.reset("\n\t\tReset map function to Haldane");
  }
  // gout has a range for two modules only, and the ranges differ: 0 is reset to 1 for Linkgen but
  // is valid for Popugen.
  if (module_type == kLinkgen && (P->gout < 1 || P->gout > 3)) {
    P->gout = 1;
    check.reset("\n\t\tReset Output flag to 1");
  }
  if (module_type == kPopugen && (P->gout < 0 || P->gout > 7)) {
    P->gout = 0;
    check.reset("\n\t\tReset Output flag to 0");
  }
  if (P->Hypothesis < 1) {
    P->Hypothesis = 10;
    check.reset("\n\t\tReset hypothesis test flag to 10");
  }
  if (map == nullptr) {
    check_map_parameters(P, check);
  } else {
    copy_map_parameters(P, *map);
  }
  // Needs the final chrom, so it comes after the map branch: wchrom 5 with a map of 4 chromosomes
  // becomes 0.
  if (P->wchrom < 0 || P->wchrom > P->chrom) {
    P->wchrom = 0;
    check.reset("\n\t\tReset which chromosome to analyze to 0 (meaning all of them)");
  }
  if (P->qnum < 0) {
    P->qnum = 9;
    check.reset("\n\t\tReset average number of QTL per trait to %d", P->qnum);
  }
  if (P->dom < 1 || P->dom > 4) {
    P->dom = 1;
    check.reset("\n\t\tReset dominance to 1 (no dominance at QTL)");
  }
  if (P->beta <= 0) {
    P->beta = 2.0;
    check.reset("\n\t\tReset additive parameter beta to %f", P->beta);
  }
  if (P->beta1 <= 0) {
    P->beta1 = 2.0;
    check.reset("\n\t\tReset dominance parameter beta1 to %f", P->beta1);
  }
  if (P->beta2 <= 0) {
    P->beta2 = 2.0;
    check.reset("\n\t\tReset dominance parameter beta2 to %f", P->beta2);
  }
  if (P->traits < 1) {
    P->traits = 1;
    check.reset("\n\t\tReset the number of traits to %d", P->traits);
  }
  if (P->reps < 0) {
    P->reps = 0;
    check.reset("\n\t\tReset repetitions to %d", P->reps);
  }
  if (P->bootstrap < 0) {
    P->bootstrap = 0;
    check.reset("\n\t\tReset bootstraps to %d", P->bootstrap);
  }
  if (P->permutations < 0) {
    P->permutations = 0;
    check.reset("\n\t\tReset permutations to %d", P->permutations);
  }
  if (P->Herit < 0 || P->Herit > 1) {
    P->Herit = 0.5;
    check.reset("\n\t\tReset heritability to %f", P->Herit);
  }
  // The fields beside cross are reset with it. If Thecross kept its old name, that name would go
  // into the resource file and decide cross at the next reading.
  if (P->cross < 1 || P->cross > 6) {
    P->cross = kBackcrossP1;
    P->crossgen = 0;
    P->testcross = kNoTester;
    P->testgen = 0;
    P->Thecross = "B1";
    check.reset("\n\t\tReset the type of cross to B1 (Backcross to P1)");
  }
  if (P->nn <= 0) {
    P->nn = 200;
    check.reset("\n\t\tReset sample size for simulations to %d", P->nn);
  }
  if (P->Model < 1 || P->Model > 10) {
    P->Model = 3;
    check.reset("\n\t\tReset analysis model to 3 (Interval Mapping)");
  }
  // A walk that is no positive finite number is reset; so is, on the check
  // of the command line (no map, the walk in cM), one too short for a scan
  // to end.
  if (!(P->walk > 0) || !std::isfinite(P->walk) ||
      (map == nullptr && P->walk < kShortestWalk)) {
    // The negated test above also catches a NaN, for which walk > 0 is false. A walk of 0.005 is
    // reset here without a map but kept with one.
    P->walk = 2.0;
    check.reset("\n\t\tReset chromosome walking jump distance to %f centimorgans", P->walk);
  }
  if (P->prunemode < 0) {
    P->prunemode = 0;
    check.reset("\n\t\tReset number of bootstraps to 0");
  }
  if (P->siglevel < 0) {
    P->siglevel = 3.84;
    check.reset("\n\t\tReset significance level to %f", P->siglevel);
  }
  if (P->nbp < 0) {
    P->nbp = 5;
    check.reset("\n\t\tReset number of background markers to %d", P->nbp);
  }
  if (P->window < 0) {
    P->window = 10.0;
    check.reset("\n\t\tReset window size to %f", P->window);
  }
  if (P->maxqtl > 19) {
    P->maxqtl = 19;
    check.reset("\n\t\tReset maximal number of QTL to fit in Mulscan to %d", P->maxqtl);
  }
  if (P->maxepis > 190) {
    P->maxepis = 190;
    check.reset("\n\t\tReset maximal number of interaction terms to fit in Mulscan to %d",
                P->maxepis);
  }
  // Corrected without a message and left out of the count.
  if (P->lodflag < 0 || P->lodflag > 1) P->lodflag = 0;
  if (P->Verbosity == 1) {
    console_printf("\n\tFinished checking parameters.  Found %d bad parameter values",
                   check.count());
    print_rule(engine_stdout(), '+', 70);
    console_printf("\n");
  }
  return check.count();
}

// Needs a block that is not yet released, and does not release it. The log is opened before the
// directories are stripped, while P->error still has its path. The resource file is written after
// that, so it holds workdir and the file names separately.
void finish_run(params* P, const std::string& start, int rewrite) {
  const std::string finish = time_stamp();
  if (P->Verbosity == 1) {
    console_printf("\n");
    print_rule(engine_stdout(), '.', 70);
    console_printf("\nProgram started: %s", start.c_str());
    console_printf("and finished:    %s", finish.c_str());
  }
  if (FILE* log = open_file(P->error, "a")) {
    std::fprintf(log, "\nProgram started: %s", start.c_str());
    std::fprintf(log, "and finished:    %s", finish.c_str());
    print_rule(log, '#', 70);
    close_file(P->error, log);
  }
  if (!P->workdir.empty()) strip_dirs_from_names(P);
  if (rewrite == 1) {
    write_resource_file(P, P->rcfile);
  } else if (P->Verbosity == 1) {
    console_printf(" \nA Reminder:  This program doesn't rewrite the resource file.");
  }
  if (P->Verbosity == 1) {
    print_notice("\n Aside from deallocating memory, this program is finished.\n");
  }
}

}  // namespace engine
