#pragma once
// The files of the Design III path: the graph file "DiiiMimGrap.txt" (a
// result file of one LR profile per scan), the effect table
// "qtltestall.txt", the summary report "DiiiMimSum.txt" and the lines of
// the search logs. Every log line is flushed as it is written.

#include <cstdarg>
#include <cstdio>
#include <string>

#include "analyses/mim/d3_qtl_model.h"

class CMimDesign3Model;
class CSourceData;

inline constexpr char kD3GraphFileName[] = "DiiiMimGrap.txt";
inline constexpr char kD3SummaryFileName[] = "DiiiMimSum.txt";
inline constexpr char kD3EffectFileName[] = "qtltestall.txt";
inline constexpr char kD3NewModelLogName[] = "new-inter-result.txt";
inline constexpr char kD3PositionLogName[] = "inter-result.txt";
inline constexpr char kD3NewQtlLogFormat[] = "new-main-qtl-%d.txt";
inline constexpr char kD3EpistasisLogName[] = "epi-123.txt";

// A text file opened for writing, closed when it goes; writes to a file
// that could not be opened are dropped.
class D3TextFile {
 public:
  explicit D3TextFile(const std::string& name) : file_(std::fopen(name.c_str(), "w")) {}
  ~D3TextFile() { Close(); }
  D3TextFile(const D3TextFile&) = delete;
  D3TextFile& operator=(const D3TextFile&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  // printf-style; the line is flushed.
  void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // printf-style, held in the file's buffer until the next Flush or Write,
  // so that the pieces of one line go out together.
  void Append(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Flush() {
    if (file_ != nullptr) std::fflush(file_);
  }
  void Close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
  }

 private:
  void AppendV(const char* format, std::va_list args);

  std::FILE* file_;
};

// --- The graph file ---

// The title lines, the information block of the data set's first trait
// and every chromosome, an empty line and "-s".
void WriteD3GraphHead(D3TextFile& graph, const CSourceData& data);
// One point of a scan: the chromosome (0-based here), the position's left
// marker, the position in Morgan, the LR and the scanned QTL's additive
// (alpha) and dominance (beta) parameters.
void WriteD3GraphRow(D3TextFile& graph, const CSourceData& data, int chromosome, double position,
                     double lr, double alpha, double beta);
// The line that opens the rows of QTL i (0-based) in a scan of every QTL.
void WriteD3GraphQtlSeparator(D3TextFile& graph, int i);

// --- Search logs ---

void WriteD3ChromosomeHead(D3TextFile& log, int chromosome);
void WriteD3GapHead(D3TextFile& log, int chromosome, double left, double right);
// "(chromosome  position)" for each of the first m QTL of the layout.
void WriteD3QtlList(D3TextFile& log, const CD3ModelSpec& spec, int m);
// The LR of a fit with its EM rounds, seconds and residual deviations.
void WriteD3FitLine(D3TextFile& log, double lr, int iterations, const CMimDesign3Model& model);

// --- The summary report ---

// The report of the fully fitted model of m QTL: parameters, genetic effects
// (epistatic ones times 2 when the generation is above 5, else 31/9),
// residual, phenotypic (of the two traits of the data set) and genetic
// variances, and coefficients of determination. False when the file cannot
// be created.
bool WriteD3SummaryReport(const std::string& fileName, const CMimDesign3Model& model, int m,
                          int generation, const CSourceData& data);
