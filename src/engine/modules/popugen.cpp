/*
 * Produces a data set in one of two ways: it simulates a cross from a map and a QTL model, or
 * reads an existing data file and writes it out again. A simulation keeps its populations in a
 * numbered list that starts with the two parents and the F1; each cross takes its parents from
 * that list and appends its offspring, so the last line is the newest population. The map, model,
 * genome and settings are shared through params, and the genome must be built and its QTL nodes
 * marked before the first cross.
 */
#include "engine/modules/popugen.h"

#include <string>

#include "engine/core/command_line.h"
#include "engine/core/console.h"
#include "engine/core/cross_readers.h"
#include "engine/core/cross_writers.h"
#include "engine/core/engine_state.h"
#include "engine/core/file_access.h"
#include "engine/core/file_types.h"
#include "engine/core/file_words.h"
#include "engine/core/genome_node.h"
#include "engine/core/individual.h"
#include "engine/core/map_making.h"
#include "engine/core/map_readers.h"
#include "engine/core/map_writers.h"
#include "engine/core/markermap.h"
#include "engine/core/module_run.h"
#include "engine/core/module_start.h"
#include "engine/core/module_type.h"
#include "engine/core/params.h"
#include "engine/core/qtl_model.h"
#include "engine/core/qtl_record.h"
#include "engine/core/run_setup.h"
#include "engine/modules/cross_simulation.h"
#include "engine/modules/population_lines.h"
#include "foundation/format_text.h"

namespace engine {
namespace {

constexpr const char* kPopugenPurpose = "Create or translate a data set";
constexpr const char* kFourWayName = "Four-way cross (P1 x P2)";

// The lines of one simulation, in list order; the three founder lines share
// the founders' vector.
struct Simulation {
  // Owned here and not by the three lines that point into it. It holds four individuals, indexed
  // from 1.
  individual* founders = nullptr;
  aline* first = nullptr;

  // Numbers run on from the last line, starting at 1, and find_aline looks lines up by them. The
  // base is the element before the line's first individual: P2, appended with founders + 1, begins
  // at founders[2], and the F1, with founders + 2 and a count of 2, covers founders[3] and
  // founders[4].
  aline* append(const std::string& name, individual* base, int count) {
    aline* last = last_aline(first);
    aline* line = alloc_aline(name.c_str(), base + 1, count, last, nullptr,
                              last != nullptr ? last->number + 1 : 1);
    if (last != nullptr) {
      last->next = line;
    } else {
      first = line;
    }
    return line;
  }
  // The vector is sized by the current map and model, so both must be in place before a line is
  // added.
  aline* append_new(const std::string& name, params* P, int count) {
    return append(name, indvector(count, P->markermap, P->qtls), count);
  }
  // Leaves the list empty and the pointers null, so it also suits a run that simulated nothing and
  // may be called again.
  void release() {
    for (aline* line = first; line != nullptr;) {
      aline* next = line->next;
      free_aline(line, line->number <= 3);
      line = next;
    }
    if (founders != nullptr) free_indvector(founders, 4);
    first = nullptr;
    founders = nullptr;
  }
};

void simulate_line_traits(aline* line, params* P) {
  simulate_traits(line_base(line), line->count, P);
}

// The model, the map's parental differences and names, and the traits that
// the model brings.
void prepare_simulation(params* P) {
  if (P->markermap == nullptr) {
    reader_error(FormatText("\n  !!! Popugen needs a map to simulate a cross: %s cannot be read.  \n",
                            P->map.c_str()));
  }
  // The model comes first because the parental differences are worked out from P->qtls.
  read_qtl_model(P, P->qtl);
  parental_differences(P->markermap, P->qtls);
  // With a model, the map's trait count replaces the one in the parameters, before check_params
  // looks at them.
  if (P->qtls != nullptr) P->traits = P->markermap->traits;
  check_params(P, P->markermap, kPopugen);
  make_default_names(P, P->markermap);
}

// The cross of the cross code: the offspring line's name and its parents.
void fill_offspring_line(params* P, Simulation& s, aline* offspring) {
  // The numbers 1, 2 and 3 follow from the order in which simulate_cross appends P1, P2 and the
  // F1.
  aline* p1 = find_aline(1, s.first);
  aline* p2 = find_aline(2, s.first);
  aline* f1 = find_aline(3, s.first);
  auto name = [&](const std::string& text) { copy_to_cell(offspring->name, text); };
  switch (P->cross) {
    case kBackcrossP2:
      name("F1 x P2 backcross");
      cross_lines(P, p2, f1, offspring, P->genome, 0);
      break;
    case kSelfed:
      name("F2 (F1 x F1)  selfed");
      cross_lines(P, f1, f1, offspring, P->genome, 1);
      break;
    case kRandomMated:
      name("F2 (F1 x F1) intercross");
      cross_lines(P, f1, f1, offspring, P->genome, 0);
      break;
    case kRecombinantInbred:
      name(FormatText("Ri%d lines", P->crossgen));
      // The genome is passed through ri_transform_map before the cross uses it. Clearing the
      // tester makes add_test_cross return at once, so the recombinant inbred lines are not
      // crossed further.
      if (P->crossgen > 0) {
        ri_transform_map(P, P->genome);
        P->testcross = kNoTester;
      }
      // The last argument is 1 where a line is selfed and 0 where two parents are mated;
      // generation code 2 takes 0, and the other recombinant inbred codes take 1.
      cross_lines(P, f1, f1, offspring, P->genome, P->crossgen == 2 ? 0 : 1);
      break;
    case kFourWay:
      name(kFourWayName);
      cross_lines(P, p1, p2, offspring, P->genome, 0);
      break;
    default:
      name("F1 x P1 backcross");
      cross_lines(P, p1, f1, offspring, P->genome, 0);
  }
  simulate_line_traits(offspring, P);
}

// Later generations of selfing or random mating, one line each.
void add_generations(params* P, Simulation& s) {
  // The offspring line is already generation 2, so the count starts at 3. A selfed cross with
  // crossgen 4 adds SF3 from the F2, then SF4 from SF3.
  for (int i = 3; i <= P->crossgen; ++i) {
    // Taken before the new line is appended; afterwards last_aline would return the new, still
    // uncrossed line.
    aline* previous = last_aline(s.first);
    std::string name;
    if (P->cross == kSelfed) name = FormatText("SF%d line", i);
    if (P->cross == kRandomMated) name = FormatText("RF%d line", i);
    aline* line = s.append_new(name, P, P->nn);
    if (P->cross == kSelfed) cross_lines(P, previous, previous, line, P->genome, 1);
    if (P->cross == kRandomMated) cross_lines(P, previous, previous, line, P->genome, 0);
    simulate_line_traits(line, P);
  }
}

// Crosses the newest generation to the tester and appends the result, which thereby becomes the
// line that simulate_cross writes.
void add_test_cross(params* P, Simulation& s) {
  if (P->testcross == kNoTester) return;
  aline* last = last_aline(s.first);
  aline* line = s.append_new(FormatText("%s line", P->Thecross.c_str()), P, P->nn);
  if (P->testcross == kDesignIII) {
    // Both Design III calls fill the same offspring line, one with P1 and one with P2 as the first
    // parent; -1 and -2 tell cross_lines which of the two it is doing.
    cross_lines(P, find_aline(1, s.first), last, line, P->genome, -1);
    cross_lines(P, find_aline(2, s.first), last, line, P->genome, -2);
  } else {
    // A tester code other than P1 or P2 leaves the tested line as its own tester, mated with flag
    // 0 rather than selfed.
    aline* tester = last;
    if (P->testcross == kTesterP1) tester = find_aline(1, s.first);
    if (P->testcross == kTesterP2) tester = find_aline(2, s.first);
    cross_lines(P, tester, last, line, P->genome, 0);
  }
  simulate_line_traits(line, P);
}

// The four-way cross's output file begins with the seed, the QTL of every
// trait and the tester's QTL genotypes instead of the standard header.
void write_four_way_header(params* P, const Simulation& s, const std::string& program,
                           const std::string& start) {
  // Mode "w" discards the standard header that popugen_run has already written to this file.
  OutputFile file(P->ifile, "w");
  if (!file) return;
  FILE* out = file.get();
  put(out, "# %12ld \n\t%s\n\tThis output file (%s) is for %s...\n", static_cast<long>(P->seed),
      kEngineVersion, P->ifile.c_str(), program.c_str());
  put(out, "\tIt is %s\n", start.c_str());
  put(out, P->testcross == kTesterP1 ? "#\n#\n#Paternally derived markers\n#"
                             : "#\n#\n#Maternally derived markers\n#");
  const individual& tester = find_aline(P->testcross == kTesterP1 ? 1 : 2, s.first)->individuals[0];
  const markermap* map = P->markermap;
  // Runs on across traits because the QTL of all traits lie in one array indexed from 1: if trait
  // 1 has two QTL, trait 2 starts at record 3, while j starts again at 1 for the tester's
  // genotypes.
  int record = 0;
  for (int t = 1; t <= map->traits; ++t) {
    put(out, "\n\n# Trait %2d\n-Values Chrom Mark     C1       C2      Add.      Dom.  ", t);
    const int count = map->qtls_per_trait != nullptr ? map->qtls_per_trait[t] : 0;
    for (int j = 1; j <= count && P->qtls != nullptr; ++j) {
      const qtl_record& qtl = P->qtls[++record];
      put(out, "\n  %2d  ", tester.qtl_genotypes != nullptr ? tester.qtl_genotypes[t][j] : -1);
      put(out, "  %3d  %3d  %8.4f %8.4f %8.4f %8.4f", qtl.chromosome, qtl.marker, qtl.c1, qtl.c2,
          qtl.additive, qtl.dominance);
    }
  }
}

int read_line_number(const char* prompt, const Simulation& s) {
  console_printf("%s", prompt);
  print_alines(s.first);
  return read_menu_choice();
}

// Further crosses chosen on the console, until an answer names no line or
// no offspring, or a negative line is chosen for printing.
void interactive_loop(params* P, Simulation& s) {
  while (P->interactive != 0) {
    bool stop = false;
    aline* first = find_aline(read_line_number("\n\n\tWhich of these should be the first line? ", s),
                              s.first);
    aline* second = nullptr;
    bool selfing = false;
    if (first == nullptr) stop = true;
    if (!stop) {
      const int answer = read_line_number("\n\n\tWhich of these should be the second line? ", s);
      // A negative second answer selfs the first line instead of naming another parent.
      selfing = answer < 0;
      second = selfing ? first : find_aline(answer, s.first);
      if (second == nullptr) stop = true;
    }
    if (!stop) {
      console_printf("\n\n\tHow many offspring from this cross?\n  ");
      const int count = read_menu_choice();
      if (count < 1) {
        stop = true;
      } else {
        // The size stays in P->nn after this cross, since it is also what the new line is
        // allocated with.
        P->nn = count;
      }
    }
    if (!stop) {
      console_printf("\n\n\tWhat would you like to call the offspring line?\n ");
      std::string name;
      read_input_line(name, 256, engine_stdin());
      aline* line = s.append_new(name, P, P->nn);
      cross_lines(P, first, second, line, P->genome, selfing ? 1 : 0);
      simulate_line_traits(line, P);
    }
    // Asked even after an answer that stops the loop, so a line can still be written before
    // leaving. A positive number prints and the loop goes on unless it was stopped; a negative one
    // ends it.
    const int print =
        read_line_number("\n\n\tSelect a line to print out (or 0 to continue doing crosses)... ", s);
    if (print > 0) {
      if (const aline* line = find_aline(print, s.first)) {
        write_cross(P, line_base(line), line->count, P->ifile);
      }
    }
    if (print < 0 || stop) P->interactive = 0;
  }
}

void simulate_cross(params* P, Simulation& s, const std::string& program,
                    const std::string& start) {
  prepare_simulation(P);
  s.founders = indvector(4, P->markermap, P->qtls);
  init_founders(s.founders, P);
  simulate_traits(s.founders, 4, P);
  P->genome = map_to_genome(P->markermap);
  mark_qtl_nodes(P, P->genome);
  s.append("Parental Group 1 (P1)", s.founders, 1);
  s.append("Parental Group 2 (P2)", s.founders + 1, 1);
  s.append("F1 population", s.founders + 2, 2);
  aline* offspring = s.append_new("", P, P->nn);
  fill_offspring_line(P, s, offspring);
  add_generations(P, s);
  add_test_cross(P, s);
  const bool four_way = P->cross == kFourWay;
  if (four_way) write_four_way_header(P, s, program, start);
  // An interactive run leaves the choice of what to write to the user, except that a four-way
  // cross is written in either case, below the header just made. The last line is the test cross
  // if there is one, else the latest generation.
  if (P->interactive == 0 || four_way) {
    const aline* last = last_aline(s.first);
    write_cross(P, line_base(last), last->count, P->ifile);
  }
  if (P->interactive != 0) interactive_loop(P, s);
}

void translate_data(params* P, bool had_map, const std::string& program,
                    const std::string& start) {
  read_cross(P, P->iinfile, 0);
  // Without a map file of its own, the run also saves the map held in P after the data were read,
  // under the map's file name.
  if (!had_map) {
    write_output_header(program, P->map, start, 0, kLinkgenMapType, P);
    write_linkgen_map(P->markermap, P->map);
  }
  write_cross(P, P->individuals, P->nn, P->ifile);
}

int popugen_run(int argc, char** argv) {
  const ModuleStart run =
      start_module_run(argc, argv, kPopugen, kPopugenPurpose, [](params& fresh) {
        fresh.qtls = nullptr;
        fresh.gout = 0;  // only "-g" on the command line chooses another format
      });
  params* P = run.P;
  const std::string& start = run.start;
  check_output_file(P->error, P->ifile);
  write_output_header(argv[0], P->ifile, start, 0, kPopugenDataType + P->gout, P);
  // Tested before translate_data can create the file. If there is no map file, a simulation ends
  // up in the error of prepare_simulation, while a translation goes ahead.
  const bool had_map = file_exists(P->map) != 0;
  if (had_map) read_map(P, P->map);
  Simulation simulation;
  if (P->iinfile.empty()) {
    simulate_cross(P, simulation, argv[0], start);
  } else {
    translate_data(P, had_map, argv[0], start);
  }
  // These settings belong to this run only and are cleared before end_module_run receives the run.
  P->interactive = 0;
  P->reps = 0;
  P->gout = 0;
  simulation.release();
  end_module_run(run);
  return 1;
}

}  // namespace

int popugen_main(int argc, char** argv) { return run_module(argc, argv, popugen_run); }

}  // namespace engine
