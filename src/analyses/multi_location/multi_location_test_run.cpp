/*
 * Runs the multi-location analysis from a folder of input files to a checked text report. The
 * inputs are read and validated first, then turned into scaled phenotypes and QTL genotype
 * probabilities for each cross, and these pass with an additive model through evaluation and
 * estimation. Every stage writes to the same report stream, so the order of the calls is the order
 * of the report. Bad input is thrown as InputError while reading and becomes the outcome's
 * message; later failures set the message directly.
 */
#include "analyses/multi_location/multi_location_test_run.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "analyses/multi_location/cross_setup.h"
#include "analyses/multi_location/estimate.h"
#include "analyses/multi_location/evaluate.h"
#include "analyses/multi_location/marker_genotype_probabilities.h"
#include "analyses/multi_location/marker_map.h"
#include "analyses/multi_location/phenotype_moments.h"
#include "analyses/multi_location/test_run_inputs.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/whole_file.h"

namespace multi_location {

namespace {

constexpr int kCrosses = 3;
constexpr double kTraitScale = 0.1;
constexpr int kBackcrossType = 1;

std::string InputPath(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder) / name).string();
}

struct RunInputs {
  MarkerMap map;
  std::vector<int> markerColumn;  // [m]: the data column of map marker m
  std::vector<QtlLocus> qtl;
  std::vector<CrossRecords> crosses;
};

// Checks each column number before it is stored, because BuildCrossData later uses it as an index
// into the marker codes without a further test. Entry 0 is unused, so that markers keep their
// numbers from 1, while the values and line numbers of the file count from 0.
std::vector<int> MarkerColumns(const NumberFile& markinfo) {
  std::vector<int> columns(kMapMarkers + 1, 0);
  for (int m = 1; m <= kMapMarkers; ++m) {
    const int column = static_cast<int>(markinfo.values[static_cast<size_t>(m - 1)]);
    if (column < 1 || column > kDataMarkers) {
      throw InputError(FormatText("%s, line %d: marker column %d is not between 1 and %d",
                                  markinfo.path.c_str(), markinfo.lines[static_cast<size_t>(m - 1)],
                                  column, kDataMarkers));
    }
    // Two markers reading one column would be one marker twice: their
    // interval carries no recombination and the fit no information.
    for (int earlier = 1; earlier < m; ++earlier) {
      // Only the markers already accepted are compared, so the message names the later marker as
      // the one in error and the earlier one as its match.
      if (columns[static_cast<size_t>(earlier)] == column) {
        throw InputError(FormatText(
            "%s, line %d: marker %d reads data column %d, as marker %d does", markinfo.path.c_str(),
            markinfo.lines[static_cast<size_t>(m - 1)], m, column, earlier));
      }
    }
    columns[static_cast<size_t>(m)] = column;
  }
  return columns;
}

// Pairs the two files by position: entry q of each describes QTL q + 1. The chromosome is checked
// first, because it then indexes the map's lengths. Errors name the file and line that hold the
// faulty value.
std::vector<QtlLocus> QtlList(const NumberFile& chromosomes, const NumberFile& positions,
                              const MarkerMap& map) {
  std::vector<QtlLocus> qtl;
  for (size_t q = 0; q < kTestRunQtl; ++q) {
    const int c = static_cast<int>(chromosomes.values[q]);
    const int x = static_cast<int>(positions.values[q]);
    if (c < 1 || c > map.chromosomes) {
      throw InputError(FormatText("%s, line %d: QTL %d is on chromosome %d; the map has %d",
                                  chromosomes.path.c_str(), chromosomes.lines[q],
                                  static_cast<int>(q) + 1, c, map.chromosomes));
    }
    // Positions are whole cM, so the length is cut to its integer part: a chromosome of 87.6 cM
    // accepts 0 to 87.
    const int end = static_cast<int>(map.length[static_cast<size_t>(c)]);
    if (x < 0 || x > end) {
      throw InputError(FormatText(
          "%s, line %d: QTL %d at %d cM is not on chromosome %d (0 to %d cM)",
          positions.path.c_str(), positions.lines[q], static_cast<int>(q) + 1, x, c, end));
    }
    // Two QTL at one locus cannot be told apart: their effects are one.
    for (size_t earlier = 0; earlier < q; ++earlier) {
      // Both chromosome and position must agree; two QTL may share a position on different
      // chromosomes.
      if (qtl[earlier].chromosome == c && qtl[earlier].position == x) {
        throw InputError(
            FormatText("%s, line %d: QTL %d is at the locus of QTL %d (chromosome %d, %d cM)",
                       positions.path.c_str(), positions.lines[q], static_cast<int>(q) + 1,
                       static_cast<int>(earlier) + 1, c, x));
      }
    }
    qtl.push_back({c, x});
  }
  return qtl;
}

// Reads all the files before interpreting the map, marker columns and QTL. The map must be built
// before the QTL list, which is checked against its chromosome count and lengths. An InputError
// from any step passes to the caller, so no partly filled inputs are returned.
RunInputs ReadInputs(const std::string& folder) {
  RunInputs inputs;
  const NumberFile recmap =
      ReadNumberFile(InputPath(folder, "recmap.txt"), false, kMapMarkers + 1, kMarkerSlots);
  const NumberFile markinfo =
      ReadNumberFile(InputPath(folder, "markinfo.txt"), true, kMapMarkers, kMarkerSlots);
  const NumberFile qtlchr =
      ReadNumberFile(InputPath(folder, "qtlchr.txt"), true, kTestRunQtl, kMaxQtl);
  const NumberFile qtlpos =
      ReadNumberFile(InputPath(folder, "qtlpos.txt"), true, kTestRunQtl, kMaxQtl);
  for (int c = 1; c <= kCrosses; ++c) {
    inputs.crosses.push_back(
        ReadCrossDataFile(InputPath(folder, FormatText("data-c%d.txt", c)), c == 1));
  }
  inputs.map = BuildMarkerMap(recmap, kMapMarkers);
  inputs.markerColumn = MarkerColumns(markinfo);
  inputs.qtl = QtlList(qtlchr, qtlpos, inputs.map);
  return inputs;
}

// 0 and 2 are missing (3), 1 stays, 3 is genotype 2.
int RecodeMarker(int code) {
  switch (code) {
    case 1:
      return 1;
    case 3:
      return 2;
    // Codes outside 0 to 3 land here too, so an unexpected value counts as missing and does not
    // stop the run.
    default:
      return 3;
  }
}

// Reshapes one cross for the analysis. The records are indexed by individual first, the phenotypes
// by location first, so the indices swap on the way. Marker codes are put into map order through
// markerColumn before the genotype probabilities of the individual are filled in.
CrossData BuildCrossData(const CrossRecords& records, const RunInputs& inputs,
                         const MarkerGenotypeProbabilities& probabilities) {
  CrossData data;
  data.individuals = kDataIndividuals;
  data.locations = kDataLocations;
  data.phenotypes = OneBasedMatrix(kDataLocations, kDataIndividuals);
  data.grid = QtlGenotypeGrid(kDataIndividuals, 2);
  std::vector<int> codes(kMapMarkers + 1, 0);
  for (int i = 1; i <= kDataIndividuals; ++i) {
    for (int l = 1; l <= kDataLocations; ++l) {
      // A recorded trait of 253 becomes 25.3; the statistics and the fit both see the scaled
      // value.
      data.phenotypes[l][i] =
          records.trait[static_cast<size_t>(i)][static_cast<size_t>(l)] * kTraitScale;
    }
    for (int m = 1; m <= kMapMarkers; ++m) {
      const int column = inputs.markerColumn[static_cast<size_t>(m)];
      // The buffer is shared by all individuals; every marker from 1 to kMapMarkers is overwritten
      // in each round, so no code carries over.
      codes[static_cast<size_t>(m)] =
          RecodeMarker(records.codes[static_cast<size_t>(i)][static_cast<size_t>(column)]);
    }
    probabilities.Fill(i, codes, data.grid);
  }
  return data;
}

void WriteStatistics(const MarkerMap& map, const std::vector<CrossData>& crosses,
                     std::ostream& report) {
  report << "\n\n---------------------\n";
  report << "sample size:  ";
  for (const CrossData& cross : crosses) report << FormatText("%d   ", cross.individuals);
  report << "\n" << FormatText("nchrom = %d\n", map.chromosomes);
  report << "numint:  ";
  for (int c = 1; c <= map.chromosomes; ++c)
    report << FormatText("%d   ", map.intervalCount[static_cast<size_t>(c)]);
  report << "\nsize:  ";
  for (int c = 1; c <= map.chromosomes; ++c)
    report << FormatText("%7.2f   ", map.length[static_cast<size_t>(c)]);
  report << "\nsizeint\n  ";
  for (int c = 1; c <= map.chromosomes; ++c) {
    for (int j = 1; j <= map.intervalCount[static_cast<size_t>(c)]; ++j) {
      report << FormatText("%6.2f   ",
                           map.intervalLength[static_cast<size_t>(c)][static_cast<size_t>(j)]);
    }
    report << "\n";
  }
  report << "\n";
  for (size_t c = 0; c < crosses.size(); ++c) {
    const CrossData& cross = crosses[c];
    for (int l = 1; l <= cross.locations; ++l) {
      // One element more than the sample size, since individuals are numbered from 1 and element 0
      // stays unused.
      std::vector<double> values(static_cast<size_t>(cross.individuals) + 1);
      for (int i = 1; i <= cross.individuals; ++i)
        values[static_cast<size_t>(i)] = cross.phenotypes[l][i];
      const Moments m = SampleMoments(values, cross.individuals);
      report << FormatText(
          "Cross= %d,Location= %d,sample= %d,ave= %10.4f,var= %10.4f,skew= %10.4f,curt = "
          "%10.4f,adev= "
          "%10.4f,sdev = %10.4f\n",
          static_cast<int>(c) + 1, l, cross.individuals, m.average, m.variance, m.skewness,
          m.kurtosis, m.averageDeviation, m.sdev);
    }
  }
}

}  // namespace

MultiLocationTestOutcome RunMultiLocationTest(const std::string& inputFolder,
                                              const std::string& workingFolder) {
  MultiLocationTestOutcome outcome;
  RunInputs inputs;
  // Reading comes before the report is opened, so faulty input leaves a report from an earlier run
  // untouched.
  try {
    inputs = ReadInputs(inputFolder);
  } catch (const InputError& error) {
    outcome.message = error.what();
    return outcome;
  }
  const std::string path = InputPath(workingFolder, kTestReportName);
  // An existing report is emptied here, so from this point a failed run leaves its own partial
  // report behind.
  std::ofstream report(path, std::ios::out | std::ios::trunc);
  if (!report) {
    outcome.message = FormatText("The report %s cannot be created.", path.c_str());
    return outcome;
  }
  WriteMapReport(inputs.map, report);
  const MarkerGenotypeProbabilities probabilities(inputs.map, kBackcrossType, {0.5, 0.5});
  std::vector<CrossData> crosses;
  for (const CrossRecords& records : inputs.crosses)
    crosses.push_back(BuildCrossData(records, inputs, probabilities));
  WriteStatistics(inputs.map, crosses, report);
  const MultiLocationModel model = AdditiveModel(inputs.qtl);
  // The estimation runs only if the evaluation succeeds; when either returns false, the report
  // keeps what was written up to then.
  const bool fitted = EVALUATE(model, crosses, report) && ESTIMATE(model, crosses, report);
  // Closing flushes the buffered text, so a late write error, such as a full disk, shows in the
  // stream state tested next. The file must also be complete before it is read back below.
  report.close();
  if (!report) {
    outcome.message = FormatText("The report %s could not be written completely.", path.c_str());
    return outcome;
  }
  // Tested after the write check, because this message sends the user to the report, which has to
  // be complete for that.
  if (!fitted) {
    outcome.message = FormatText(
        "The multi-location MIM stopped: a cross keeps too few individuals "
        "for the model (see %s).",
        path.c_str());
    return outcome;
  }
  // A statistic that is not a number makes the report no result.
  if (const int line = FirstNonFiniteLine(ReadTextFileChars(path)); line > 0) {
    outcome.message =
        FormatText("The multi-location MIM gave a statistic that is not a number (%s, line %d).",
                   path.c_str(), line);
    return outcome;
  }
  // Reached only when the inputs were read, the report was written, the fit succeeded and the scan
  // found no offending line; the earlier returns carry a message but set no report path.
  outcome.completed = true;
  outcome.reportPath = path;
  outcome.message = FormatText("The multi-location MIM report is in %s.", path.c_str());
  return outcome;
}

}  // namespace multi_location
