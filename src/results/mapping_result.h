#pragma once
// CMappingResult: one mapping-result file (".qrt") in memory.
//
// It holds the traits with their names, standard deviations and thresholds,
// the chromosomes with their markers, one array of profile points for every
// chromosome and trait, the cross and the result-type code, and the QTL
// information that the graph features load later. Every profile point
// stands at its map position, whichever origin the file counts from
// (PlacePointsOnMap). It is built from a path:
// reading a file also finds the peaks and support intervals of every profile
// and writes them as peak reports beside the file ("peaks1.txt" ... in the
// result's folder), and for a file with a MIM part writes that model's QTL
// information file ("<name>-mimq.qtl" beside it). The object merges a second
// result into itself and writes itself back as ".qrt" text.
//
// After construction a non-empty m_errmsg means the file cannot be used; the
// tables are then only partly built. Tables are indexed from 0: chromosome c
// and trait t of the file are c - 1 and t - 1 here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "results/profile_peak.h"
#include "results/qrt_format.h"
#include "results/qrt_point.h"
#include "results/qtl_info_record.h"

class LineTokens;

// One marker of a result's map.
struct QrtMarker {
  std::string name;
  double position = 0.0;  // cM
  double snp = 0.0;       // SNP position in base pairs; 0 unless the file has "-SNPpos"
};

class CMappingResult {
 public:
  // An empty result: no traits, no chromosomes.
  CMappingResult() = default;
  // Reads the file; the caller tests m_errmsg.
  explicit CMappingResult(const std::string& path);

  // Fills the object from the file at the path (anything held before is
  // replaced). Shows the reader's progress in the status bar while it reads.
  void Read(const std::string& path);

  // Appends the other result's traits (names followed by "(New)", standard
  // deviations, thresholds, profiles) after this result's and returns 1.
  // Returns 0 and changes nothing when the maps differ: another number of
  // chromosomes, or a chromosome whose last marker lies more than 0.00001 cM
  // away from the other's. Merging a result with itself doubles its traits.
  int Merge(const CMappingResult& other);

  // The whole ".qrt" file of the result: title, the profiles (positions
  // from the origin of the file read), and the information block at the
  // end, with every key the reader takes ("-mtraits", "-otrait", "-cross",
  // "-xchrom", "-origin" and "-SNPpos" right behind "-tnum"; no MIM part).
  // The text reads back as the result.
  std::string ToQrtText() const;

  // --- Peak report ---

  // Finds the peaks, troughs and support intervals of every profile into
  // m_peakwork and writes the reports "peaks1.txt" to "peaks5.txt" (cross
  // code 3) or "peaks1.txt" alone into the folder. A report that cannot be
  // created ends the writing (the peaks are still found); the result is then
  // the message that says so ("Veltrixpad cannot create the file <path>. "),
  // else empty.
  std::string WritePeakReport(const std::string& folder, int cross_code);

  // The result of a peak or trough search: the point index and its LR, and
  // whether the chromosome ends there.
  struct TurningPoint {
    int index = -1;
    double lr = 0.0;
    bool end = true;
  };
  // The next peak after point `start` of the trait's profile on the
  // chromosome for a test index (0 to 4), given the LR of the last trough.
  TurningPoint FindNextPeak(int trait, int chromosome, int start, double last_trough_lr,
                            int test_index) const;
  // The next trough after the peak at point `start` with LR `peak_lr`; when
  // there is none, the chromosome's last point with LR 0 and the end flag.
  TurningPoint FindNextTrough(int trait, int chromosome, int start, double peak_lr,
                              int test_index) const;
  // The bound of a support interval of a peak of m_peakwork at the level (LR
  // units), interpolated between the two points around the level: direction
  // +1 the left bound, -1 the right one. Position in cM.
  double InterpolateIntervalBound(int test_index, int trait, int chromosome, int peak,
                                  double level, int direction) const;

  // --- Traits ---
  int m_tnum = 0;
  std::vector<std::string> m_traitnames;  // "Trait-%d" when the file has none
  std::vector<double> m_traitsd;          // -1.0 when the file has none
  std::vector<double> m_threshold;        // LR units; 11.5 when the file has none

  // --- Map ---
  int m_cnum = 0;
  std::vector<std::string> m_chrnames;
  std::vector<int> m_mknum;                      // [chromosome]
  std::vector<std::vector<QrtMarker>> m_markers;  // [chromosome][marker]

  // --- Profiles: [chromosome][trait] ---
  std::vector<std::vector<int>> m_ptnum;
  std::vector<std::vector<std::vector<QrtPoint>>> m_points;
  // The indexes (into m_points) of the points whose main test the file
  // gives as a failed fit's (kFailedFitLr): the layouts that limit their
  // values keep such a point's statistic as 0, which a fit can also give.
  std::vector<std::vector<std::vector<int>>> m_failedPoints;

  // --- Cross and result type ---
  std::string m_cross;
  int m_crosscode = 0;  // 2 two-genotype, 3 F2-type, 1 other "R" crosses
  int m_gen = 0;
  int m_design3 = 0;
  int m_halfsib = 0;
  std::string m_mtraits = "-1";  // result-type code
  int m_mtflag = 0;              // 1 for a multi-trait result (code "4..")

  // --- Other traits, X chromosome, SNP positions ---
  int m_otnum = 0;
  std::vector<std::string> m_otnames;
  std::string m_otlist;  // the non-empty names joined with ","
  int m_xchrom = -1;     // 1-based; -1 when there is none
  std::string m_xcross;
  int m_snpflag = 0;
  // Where the file's positions counted from; the points in memory stand on
  // the map whatever it is, and ToQrtText writes them from the same origin.
  QrtOrigin m_origin = QrtOrigin::kMap;

  std::string m_errmsg;
  // What the window tells the user about a result that could be read all
  // the same (a peak report it could not write); empty when nothing.
  std::string m_warnmsg;

  // --- QTL information (loaded later by the QTL features) ---
  int m_qtlflag = 0;
  std::vector<std::vector<int>> m_qtlnum;                   // [trait][chromosome]
  int m_qtltotal = 0;
  std::vector<std::vector<std::vector<QtlInfoRecord>>> m_qtls;  // [trait][chromosome]
  std::vector<int> m_epinum;                                 // [trait]
  std::vector<std::vector<QtlEpistasisRecord>> m_epis;       // [trait], 50 each
  // The QTL information file written from the MIM part; empty when none.
  std::string m_mimqpath;

  // Values written into the head of ToQrtText's file; no reader sets them.
  double m_window = 10.0;
  int m_background = 5;
  int m_model = 6;
  int m_mttread = 0;

  // Peaks of every profile: [report][trait][chromosome], report g - 1 for
  // the file "peaks<g>.txt" (test index g - 1).
  std::vector<std::vector<std::vector<PeakTable>>> m_peakwork;

 private:
  void Reset();
  // The readers of the head read each number whole and refuse one that is
  // not a token of its kind (a finite number, or a whole number for a
  // count), naming the file, the line and the token in m_errmsg.
  bool ReadTraitLine(const std::vector<std::string_view>& lines, std::size_t& line,
                     const std::string& path);
  // The chromosome lines of "-cnum": one for each chromosome it counts,
  // each with a name and a position for each of its markers; a line with a
  // pair more or less, and a chromosome line behind the last one counted,
  // are refused naming the line.
  bool ReadChromosomeLines(const std::vector<std::string_view>& lines, std::size_t& line,
                           const std::string& path);
  bool ReadThresholdLine(const std::vector<std::string_view>& lines, std::size_t line,
                         const std::string& path);
  // The keys of the information block (`info`, whose first line is line
  // `info_line` of the file, counted from 0). A "-xchrom" value that is not
  // the whole number of one of the chromosomes is refused, naming the line.
  bool ReadInfoKeys(const std::string& info, std::size_t info_line, const std::string& path);
  void ReadOtherTraits(const LineTokens& tokens, int count);
  // The SNP lines from `position` of the block: one per chromosome, its
  // count equal to the chromosome's markers.
  bool ReadSnpPositions(const std::string& info, int position, std::size_t info_line,
                        const std::string& path);
  void AllocateProfiles();
  void AllocateQtlInformation();

  // The two passes over the data blocks: the first counts the points of each
  // chromosome and trait and sizes the arrays, and refuses a point line
  // whose chromosome number names none of the file's chromosomes; the
  // second fills them and refuses a point with a value that is not finite
  // or a position before the previous point's (m_errmsg names the file, the
  // line and the value). The X-chromosome forms expect one block per trait
  // and chromosome.
  bool CountPoints(const std::vector<std::string_view>& lines, const std::string& path);
  bool ReadPoints(const std::vector<std::string_view>& lines, const std::string& path);
  bool CountPointsXChrom(const std::vector<std::string_view>& lines, const std::string& path);
  bool ReadPointsXChrom(const std::vector<std::string_view>& lines, const std::string& path);
  // Puts the points on the map of the "-cnum" lines: a file whose points
  // count from each chromosome's first marker (the engine's scans, and
  // results written before the workbench wrote map positions) has that
  // marker's position added to each point of its chromosome. The origin is
  // the one the file states ("-origin"); a file that states none is told by
  // its points (older files, and files from elsewhere). Every position read
  // from a result (the graph's, the peak reports', the QTL information
  // files', the exports') is then a map position.
  void PlacePointsOnMap(std::optional<QrtOrigin> stated);

  // Fills the peak table of a profile and the peaks' support intervals.
  void FindPeaks(int test_index, int trait, int chromosome, int cross_code);
  void SetSupportIntervals(int test_index, int trait, int chromosome, int peak_number);

  void ReadMimPart(const std::vector<std::string_view>& lines, const std::string& path);

  // The lines of ToQrtText's information block for the other traits and
  // the SNP positions.
  std::string OtherTraitsLine() const;
  std::string SnpPositionLines() const;
};

// The path of peak report `number` (1 to 5) in the folder; the name alone
// when the folder is empty (the current directory).
std::string PeakReportPath(const std::string& folder, int number);

// The folder of a result path as the peak reports take it: everything before
// the last "/" (or "\"), "/" for a file in the root, empty for a bare name.
std::string ResultFolder(const std::string& path);

// The number of peak reports of a result of the cross code: 5 for F2-type
// (code 3) results, 1 for all others.
int PeakReportCount(int cross_code);
