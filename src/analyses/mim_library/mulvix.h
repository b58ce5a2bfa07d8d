#pragma once
// Our MIM library: multiple interval mapping of one trait (or, for eQTL
// work, of a range of traits) on the mapping engine's map and cross files,
// on the MIM engine of analyses/mim. The MIM window's worker calls it through
// the drivers of analyses/mim_workbench/mim_library_drivers.h, the eQTL
// dialog's worker likewise, and a shell through
//   veltrix-engine Mulscan|N_Mulscan|e_Mulscan OPTIONS...
//
// CALLS
//   Mulvix::Mulscan(argc, argv)       one job, chosen by the work code -I
//   Mulvix::N_Mulscan(argc, argv, a)  the same; its graph job writes the file
//                                     named by argv[argc] ("mimgraphrlt.txt")
//   Mulvix::e_Mulscan(argc, argv)     the eQTL run over the trait range -t
// argv[0 .. argc-1] are the command's words, argv[0] the call's name. Words
// behind them are further inputs: for Mulscan argv[argc .. argc+2], the words
// "k i j" of an effect test (the window passes "2 1 3" otherwise, which no
// other job reads); for N_Mulscan argv[argc], the graph file's name; the
// array `a` of N_Mulscan is not used. A null word ends them (a shell's argv).
// Mulscan hands its result words back in argv[0 .. 7], whose buffers must
// hold 512 bytes each (the drivers' do); its own words are read first.
//
// Each call returns 1 when it did its job and 0 when it failed or was
// cancelled; LastOutcome() (on the calling thread) says which and why, and a failure's message also
// goes to the log (-e), the engine's error stream and the progress page.
// Calls run one at a time (they hold the engine's run lock) on the calling
// thread; the candidates of a search step are fitted on every core
// (VELTRIX_THREADS limits them) with the same files for any number of
// threads.
//
// OPTIONS (each with one value; no value may contain a blank, since the
// drivers split the command at blanks: a path that did is refused by name)
//   -i FILE  the engine's cross data ("tmp.00c")
//   -m FILE  the engine's map ("tmp.00m")
//   -E FILE  the input model, a QTL-model text ("mimrlt.eqt"); e_Mulscan: the
//            data set's name, not used
//   -o FILE  the job's report (model_report.h); the MIM window's summary
//            reads it as "mimrltM.txt"; e_Mulscan: a line per trait
//   -O FILE  a copy of the model handed back ("veltrix.mqt")
//   -e FILE  the log: a line per call is appended
//   -t T     the trait, 1-based; e_Mulscan: a range "a-b" (or one trait)
//   -S C     the criterion: its penalty c(n) per parameter, n the individuals
//            with a value of the trait: 1 BIC-M0 ln n, 2 AIC 2, 3 BIC-M1
//            2 ln ln n, 4 BIC-M2 2 ln n, 5 BIC-M3 3 ln n, 6 BIC-X ln n X/10,
//            any other code ln n. e_Mulscan: the number of permutations
//   -X X     the X of criterion 6 (default 10, which makes it ln n); the
//            window passes its BIC-X value here
//   -L V     the margin: an effect enters or stays when its likelihood ratio
//            exceeds its parameters times c(n) plus V; e_Mulscan: the LR a
//            QTL must exceed to enter
//   -d W     the walk speed: the step of the genome walks in cM
//   -q N     the most QTL a search puts into a model (held to 1 .. 20)
//   -k N     the most epistatic effects a model may have (held to 0 .. 190)
//   -s SEED  the seed of e_Mulscan's permutations, a 64-bit number
//   -I CODE  the work code (below; case matters)
//   -p P     the phase of an analysis: accepted, not used
//
// WORK CODES OF Mulscan AND N_Mulscan
// Every job that hands back a model first removes "NewModel.txt" and the
// "-o" and "-O" files, then, once the data and the input model are read,
// writes "NewModel.txt" with the input model unchanged (the forward search:
// a model without QTL), so that a failed or cancelled job never hands back
// an earlier job's model; at its end "NewModel.txt" gets the model handed
// back with its effects, log-likelihood and BIC (-2 ln L + p c(n) for its p
// effects), the "-O" file the same text, the "-o" file its report; a model
// with two QTL at one place, or whose fit gives effects that are not finite
// or cannot tell its effects apart (model_fitter.h, Estimable), is no
// estimate: the job fails, saying so, and hands back none. An input model that the reader refuses fails
// the job with the reader's reason (the file, the line and the value). Models
// hold up to 20 QTL, each with its main effects (additive; F2-type crosses
// also dominance), and epistatic effects of their pairs (two-genotype crosses
// one per pair; F2-type crosses AA, AD, DA, DD).
//   sMPrtseC  estimate the input model
//   sMpTtsec  test one effect of the input model; argv[argc..argc+2] = k i j:
//             k 1 the additive and k 2 the dominance effect of QTL i, k 3 the
//             epistatic effects of QTL i and j (1-based). Result words: k 1 or
//             2: argv[0] the LR (argv[1..3] "0"); k 3: argv[0..3] the LR of
//             AA, AD, DA and DD, "0" for a type the model lacks. The LR is
//             2 (ln L - ln L with the effect held at zero); an effect of the
//             model whose LR lies within 0.00001 of 0 is given as
//             "0.000011", so that readers that list an effect by its word
//             still list it. Writes no file.
//   smprtSeC  search a new model forward from no QTL: each step places one
//             more QTL at the best position of the genome walk that lies
//             outside the marker intervals within 10 cM of the model's QTL
//             (the model's QTL staying where they are), while it passes the
//             criterion and the model has fewer than -q QTL
//   sMpAtseC  optimise the positions: each QTL in turn moves to the position
//             between its neighbours (1-cM steps) where its effects have the
//             greatest likelihood ratio
//   sMprtSeC  (F2-type crosses; sMprtAeC others) add the best new QTL of one
//             such step when it passes the criterion. Result words: argv[1]
//             the best position's chromosome (1-based; "0" when there is no
//             candidate), argv[2] its left flanking marker (1-based, a marker
//             of that chromosome), argv[3] its distance from that marker in
//             cM; argv[0] keeps the call's name
//   sMprtsEC  (or sMprtsBC: both scan every epistatic effect the model
//             lacks) add the best epistatic effect when it passes the
//             criterion and the model has fewer than -k of them. Result
//             words: argv[5], argv[6] its QTL a < b (1-based, of the model
//             handed back), argv[7] its type, 3 AA, 4 AD, 5 DA, 6 DD; "0 0 0"
//             when there is no candidate; argv[4] keeps its word
//   sMprTseC  test the QTL backwards: while the QTL whose removal (with all
//             its effects) costs the least fails the criterion, remove it
//   sMprEseC  the same for the epistatic effects, one at a time
//   sMpGtsec  the MIM profile of the input model (profile_graph.h), written
//             to the graph file (N_Mulscan: argv[argc]; Mulscan:
//             "mimgraphrlt.txt"), removed first; no model is handed back
// A job is cancelled by the text "* Cancel... *" on the progress page
// "MMFDEMO" (read between candidates); its status lines there have the form
// "QTL-02 ch 3 : 45.0 cM" (a word with a dash, then ":").
//
// e_Mulscan runs eqtl_run.h over the traits -t a-b and removes its two
// files first; it fails when they could not be written.

#include <string>

class CSourceData;

class Mulvix {
 public:
  static int Mulscan(int argc, char** argv);
  static int N_Mulscan(int argc, char** argv, double* a);
  static int e_Mulscan(int argc, char** argv);

  // The entries of "veltrix-engine Mulscan|N_Mulscan|e_Mulscan": the same
  // jobs on a shell's argv (result words are printed, not written back);
  // a call that fails ends as an engine error does (exit status 1).
  static int MulscanCommand(int argc, char** argv);
  static int N_MulscanCommand(int argc, char** argv);
  static int e_MulscanCommand(int argc, char** argv);

  enum class Ending { kDone, kCancelled, kFailed };
  struct Outcome {
    Ending ending = Ending::kDone;
    std::string message;  // what was done, or why it failed
  };
  // How the last call on the calling thread ended.
  static Outcome LastOutcome();
};

// While it lives, the calls of Mulscan and N_Mulscan on the constructing
// thread take their data from the data set instead of the -m and -i files
// (which they then do not read), the trait -t counting the data set's
// traits from 1. Half-sib data, whose families the engine's files do not
// carry, reach the library this way; their models are fitted on the
// multi-trait MIM models (half_sib_model_fitter.h). The data set must not
// change while it is held.
class MulscanDataSet {
 public:
  explicit MulscanDataSet(const CSourceData& source);
  ~MulscanDataSet();
  MulscanDataSet(const MulscanDataSet&) = delete;
  MulscanDataSet& operator=(const MulscanDataSet&) = delete;

 private:
  const CSourceData* previous_;
};

// While it lives, the positions that the calls of Mulscan and N_Mulscan on
// the constructing thread give their user to read (the effect table of the
// -o report, status lines, messages, the points of the profile graph) are
// positions on the data set's map. The engine's map files hold distances
// only: their chromosomes begin at 0 cM, while the data set that the -m
// file was written from has each chromosome begin where its first marker
// lies, so that a QTL at 65.01 cM of the files stands at 68.31 cM of a map
// whose chromosome begins at 3.3 cM. The graph's points must stand there
// too: the result graph draws them on the data set's map and matches the
// model's QTL, which stand on that map, with the profile's peaks. What the
// calls hand back to be read by a program keeps its form: model texts
// ("NewModel.txt", -O) code a position by its marker interval, the
// best-position words by marker and distance.
// Files whose map has other chromosomes or marker counts than the data set
// keep their own positions. The data set must not change while it is held.
class MulscanMapPositions {
 public:
  explicit MulscanMapPositions(const CSourceData& source);
  ~MulscanMapPositions();
  MulscanMapPositions(const MulscanMapPositions&) = delete;
  MulscanMapPositions& operator=(const MulscanMapPositions&) = delete;

 private:
  const CSourceData* previous_;
};
