#pragma once
// The parameter block of one engine module run.
//
// Every run works on one block: the names of the files it reads and writes,
// the random seed, the cross type, the settings of every module, and the
// records the run builds. It is created with its defaults and the values of
// the resource file "veltrix.rc", changed by the command line and the option
// menu, checked, used by the module, written back to "veltrix.rc" and
// released last (engine/core/run_setup.h). The field names are the
// resource-file keys.

#include <cstdint>
#include <string>

namespace engine {

struct markermap;
struct genome_node;
struct qtl_record;
struct individual;

// Cross codes of the field `cross`.
enum CrossCode : int {
  kBackcrossP1 = 1,      // B1
  kBackcrossP2 = 2,      // B2
  kSelfed = 3,           // SFn
  kRandomMated = 4,      // RFn
  kRecombinantInbred = 5,  // RIn
  kFourWay = 6,          // the four-way cross of the cross simulation
};

// Tester codes of the field `testcross`.
enum TesterCode : int {
  kNoTester = 0,
  kTesterP1 = 1,      // test cross to P1
  kTesterP2 = 2,      // test cross to P2
  kSelfedTester = 3,  // further selfing
  kDesignIII = 12,    // Design III backcrosses to both parents
};

struct params {
  std::string rcfile = "veltrix.rc";  // the resource file
  std::string error;                  // log file of every module
  std::string map;                    // genetic map: Linkgen's output, the others' input
  std::string mapin;                  // Linkgen's input map
  std::string qtl;                    // QTL-model file
  std::string estsumfile;             // output of the QTL-estimate summary
  std::string qtlin;                  // input model of the QTL-model module
  std::string ifile;                  // data (cross) file: Popugen's output, the analyses' input
  std::string iinfile;                // Popugen's input data file
  std::string tally;                  // Tallyer's results
  std::string lrfile;                 // Slopescan's results
  std::string swqfile;                // Stepscan's results
  std::string zfile;                  // Intscan's results
  std::string mimfile;                // multiple-interval-mapping results
  std::string stem = "veltrix";       // stem of the derived file names
  std::string mqtfile;                // multiple-interval-mapping input model
  std::string bayesfile;              // Bayesian results
  std::string workdir;                // working directory
  std::string terminal = "windows";   // plot terminal of the plot files
  std::string mqtout;                 // multiple-interval-mapping output model
  std::string workcode = "smprtSeC";  // work-item letters (at most 8)
  std::string mrinput;                // Jointscan output read by the multiple-regression module
  std::string mroutput;               // multiple-regression results
  std::int32_t seed = 0;              // random seed
  std::string Thecross = "B1";        // cross name as typed
  int chrom = 4;            // number of chromosomes
  int wchrom = 0;           // chromosome to analyse; 0 = all
  int mark = 16;            // mean number of markers per chromosome
  double vmark = 0.0;       // standard deviation of markers per chromosome
  double dist = 10.0;       // mean intermarker distance (cM)
  double vdist = 0.0;       // standard deviation of the intermarker distance
  double tail = 0.0;        // mean telomeric DNA (cM)
  int qnum = 9;             // mean number of QTL per trait
  int dom = 1;              // dominance type 1 to 4
  double beta = 2.0;        // additive effect parameter
  double beta1 = 2.0;       // dominance parameter beta1
  double beta2 = 2.0;       // dominance parameter beta2
  int traits = 1;           // number of traits
  int whichtrait = 1;       // trait to analyse
  int reps = 0;             // replications of a simulation
  double Herit = 0.5;       // heritability
  double Environ = -1.0;    // environmental variance (used when > 0)
  int cross = kBackcrossP1;  // cross code 1 to 6
  int crossgen = 0;         // generation of the cross
  int testcross = 0;        // tester code of a test cross
  int testgen = 0;          // generation of the tester
  int nn = 200;             // sample size
  int Model = 3;            // analysis model (3 = interval mapping)
  double walk = 2.0;        // walking speed along the chromosomes (cM)
  int interactive = 0;      // interactive flag of the data-set and pruning modules
  int mapfunc = 1;          // map-function code 1 to 8
  int lodflag = 0;          // 1 = report LOD scores
  double LRmax = 0.0;       // maximum LR or LOD score
  double Effectmax = 0.0;   // maximum additive effect
  int gout = 1;             // output flag (format code)
  int Rmode = 0;            // simulation mode
  int Verbosity = 1;        // console messages only when 1; 10 or more = automatic mode
  int Hypothesis = 10;      // hypothesis test code
  int prunemode = 0;        // pruning mode of the data-pruning module
  double siglevel = 3.84;   // significance threshold
  double size = 0.05;       // size of a test (alpha)
  double swqF = 0.05;       // p(Fin) of stepwise regression
  double swqB = 0.05;       // p(Fout) of stepwise regression
  int swqM = 2;             // stepwise method: 0 forward, 1 backward, 2 forward-backward
  int swqupper = 100;       // bound on the steps of stepwise regression
  int orderermeth = 10;     // map-estimation method flag
  int ordererobj = 0;       // objective function of the map estimation (0 SAL, 1 SAR)
  double ordererseg = 0.01;   // size of the segregation test
  double ordererlink = 0.25;  // size of the linkage test
  int nbp = 5;              // number of background parameters
  double window = 10.0;     // window width (cM)
  int permutations = 0;     // number of permutations
  int bootstrap = 0;        // resampling code of Intscan; categorical flag of the regression module
  int ic = 1;               // information-criterion code of the multiple-interval module
  double lodmim = 0.0;      // threshold for adding or dropping parameters
  int phasemim = 0;         // phase of the multiple-interval analysis
  int maxqtl = 19;          // maximum number of QTL to fit (at most 19)
  int maxepis = 19;         // maximum number of epistatic terms (at most 190)
  int crosspattern = 1;     // genotype-coding pattern (set by the cross-name parser)
  int nclasses = 2;         // number of genotype classes, 2 or 3 (set by the cross-name parser)
  double epiprop = 0.0;     // proportion of non-zero epistatic terms
  double traitvar = 0.0;    // sample variance of the analysed trait (set by Intscan)
  double mapparam = 0.0;    // parameter of the map function
  int rwd = 0;              // set by any "-rwd" line of the resource file
  double p1 = 0.5, p2 = 0.5;                // trait probabilities of the parents
  double p1s = 0.1, p1e = 0.9, p1t = 0.1;   // start, end and step of parent 1's range
  double p2s = 0.1, p2e = 0.9, p2t = 0.1;   // start, end and step of parent 2's range
  int pmode = 0;            // mode of the dichotomous-trait module
  struct markermap* markermap = nullptr;  // the genetic map
  genome_node* genome = nullptr;          // the genome list
  qtl_record* qtls = nullptr;             // the QTL records
  individual* individuals = nullptr;      // the individuals [1..nn]
};

}  // namespace engine
