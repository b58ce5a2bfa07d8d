/*
 * Runs Bayscan inside the test process and turns its report back into numbers. A test first has
 * WriteInputs put the map, cross and parameter files in place, then hands a WindowCommand text to
 * RunBayscan and the report's text to ReadBayscanOutput, whose result Mode and HighestWindow
 * summarise.
 */
#include "bayesian_test_support.h"

#include <algorithm>
#include <sstream>

#include "analyses/bayesian/bayscan.h"
#include "foundation/format_text.h"

namespace bayesian::testing {

ScanChromosome EvenChromosome(int markers, double spacing_cm) {
  ScanChromosome chromosome;
  // Positions are stored in Morgans: marker 3 at a spacing of 10 cM lies at 0.3.
  for (int m = 0; m < markers; ++m) chromosome.markers.push_back(0.01 * spacing_cm * m);
  return chromosome;
}

std::string ParameterText(int niter, int nby, double burnin) {
  return FormatText("1\n%g  0.1\n%d  %d\n0\n0.5  -1\n1  -1\n3  -1\n0  0\n0  0\n3\n", burnin, niter,
                    nby);
}

std::string WindowCommand(long seed, int chromosome) {
  return FormatText(
      "Bayscan -V -A -i tmp.00c -o tmpr-1.txt  -e tmplog.txt -m tmp.00m  -s %ld -t 1 -c %d > NULL",
      seed, chromosome);
}

int RunBayscan(const std::string& command) {
  // No shell is involved, so ">" and "NULL" reach Bayscan as plain arguments.
  std::istringstream words(command);
  std::vector<std::string> arguments;
  for (std::string word; words >> word;) arguments.push_back(word);
  std::vector<char*> argv;
  // The pointers refer into the strings of arguments, which must not grow or change from here on.
  for (std::string& word : arguments) argv.push_back(word.data());
  argv.push_back(nullptr);
  return Bayscan(static_cast<int>(arguments.size()), argv.data());
}

int BayscanOutput::Mode() const {
  // The index is the QTL count itself; a tie gives the smaller count.
  return static_cast<int>(std::max_element(count_posterior.begin(), count_posterior.end()) -
                          count_posterior.begin());
}

int BayscanOutput::HighestWindow(int chromosome, int from, int to) const {
  // Starting below 0 lets a window whose sum is 0 still win; -1 comes back only when no point lies
  // in the range.
  double best = -1.0;
  int at = -1;
  for (const Point& centre : intensity) {
    if (centre.chromosome != chromosome || centre.position_cm < from || centre.position_cm > to) {
      continue;
    }
    double sum = 0.0;
    // Only the centre must lie within [from, to]; neighbours up to 5 cM beyond the range still add
    // to the sum.
    for (const Point& p : intensity) {
      if (p.chromosome == chromosome && std::abs(p.position_cm - centre.position_cm) <= 5) {
        sum += p.intensity;
      }
    }
    if (sum > best) {
      best = sum;
      at = centre.position_cm;
    }
  }
  return at;
}

BayscanOutput ReadBayscanOutput(const std::string& text) {
  BayscanOutput output;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line) && line != "  QTL      prior  posterior") {
  }
  int k = 0;
  double prior = 0.0;
  double posterior = 0.0;
  // Rows are stored in file order without checking k, so they must run from 0 upwards; the first
  // line that does not parse ends the table.
  while (std::getline(lines, line) &&
         std::sscanf(line.c_str(), "%d %lf %lf", &k, &prior, &posterior) == 3) {
    output.count_posterior.push_back(posterior);
  }
  while (std::getline(lines, line) && line != "-intensity") {
  }
  while (std::getline(lines, line) && line != "-end") {
    BayscanOutput::Point p{};
    if (std::sscanf(line.c_str(), "%d %d %lf", &p.chromosome, &p.position_cm, &p.intensity) == 3) {
      output.intensity.push_back(p);
    }
  }
  while (std::getline(lines, line)) {
    BayscanOutput::Peak peak{};
    int number = 0;
    if (std::sscanf(line.c_str(), "Peak %d: chromosome %d at %d cM", &number, &peak.chromosome,
                    &peak.position_cm) == 3) {
      output.peaks.push_back(peak);
    }
  }
  return output;
}

void BayesianTest::WriteInputs(const ScanCross& cross, const std::string& parameters) {
  engine::testing::scan::write_scan_map(cross, "tmp.00m");
  engine::testing::scan::write_scan_cross(cross, "tmp.00c");
  write_file("nval.dat", parameters);
}

}  // namespace bayesian::testing
