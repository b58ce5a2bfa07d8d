// The MIM worker's jobs on simulated crosses prepared as the MIM window
// prepares them, through the library drivers and our MIM library: the files
// of each job, its record fields, and the dispatch to the in-process and
// half-sib paths.

#include "analyses/mim_workbench/mim_worker.h"

#include <cmath>
#include <filesystem>
#include <sstream>
#include <utility>

#include "analyses/mim_workbench/mim_command_line.h"
#include "analyses/mim_workbench/mim_effect_reports.h"
#include "analyses/mim_workbench/mim_library_drivers.h"
#include "analyses/mim_workbench/mim_model_summary.h"
#include "analyses/mim_workbench/mim_result_words.h"
#include "dataset/source_data.h"
#include "results/mapping_result.h"
#include "results/qrt_info_block.h"
#include "results/qtl_info_file.h"
#include "../mim_library/library_fixture.h"

namespace {

class MimWorkerTest : public LibraryTest {
 protected:
  // A cross with QTL at 20 cM on chromosome 1 and 30 cM on chromosome 2, and
  // the job record of its current model (written to "mimrlt.eqt").
  void PrepareJob(bool intercross, const std::vector<CMimQtlRow>& qtl,
                  const std::vector<CMimEpistasisRow>& pairs,
                  const std::vector<double>& starts = {}) {
    LibraryCross cross;
    cross.intercross = intercross;
    cross.starts = starts;
    cross.qtl = {{0, 2, 1.0, 0.4}, {1, 3, -0.8, 0.0}};
    Prepare(cross);
    WriteModel(qtl, pairs);
    job_.mimSourceData = &Data();
    job_.mimTraitIndex = 0;
    job_.mimEffectsDominance = intercross ? 1 : 0;
    job_.mimEffectsQtlCount = static_cast<int>(qtl.size());
    job_.mimEffectsPairs.clear();
    for (const CMimEpistasisRow& pair : pairs) job_.mimEffectsPairs.push_back({pair.qtl1, pair.qtl2});
  }

  MimJobOutcome Run(int code, const std::string& workCode, int criterion = 1) {
    job_.mimJobCode = code;
    job_.mimCriterion = criterion;
    job_.mimCommandLine = BuildMimCommandLine(workCode, code, criterion, 2.0, 0);
    return RunMimJob(job_, hooks_);
  }

  // The summary job (7) with the window's three commands for trait 1.
  MimJobOutcome RunSummary() {
    job_.mimSummaryCommands = {BuildMimCommandLine(kMimEffectTestCode, kMimEffects, 1, 1.0, 0),
                               BuildSummaryEstimateCommand(0),
                               BuildMimCommandLine(kMimGraphCode, kMimEffects, 1, 1.0, 0)};
    job_.mimJobCode = kMimSummary;
    return RunMimJob(job_, hooks_);
  }

  // The "-i" values of a model text, in the file's order.
  static std::vector<double> PairValues(const std::string& text) {
    std::vector<double> values;
    int position = 0;
    for (std::string line = GetNextLine(position, text); !line.empty();
         line = GetNextLine(position, text)) {
      if (!line.starts_with("-i")) continue;
      LineWords words(line);
      values.push_back(std::atof(words[4].c_str()));
    }
    return values;
  }
  struct LineWords {
    explicit LineWords(const std::string& line) {
      int position = -1;
      for (std::string w = GetNextToken(position, line); !w.empty(); w = GetNextToken(position, line)) {
        words.push_back(w);
      }
    }
    const std::string& operator[](size_t k) const { return words.at(k); }
    std::vector<std::string> words;
  };

  MimJobRecord job_;
  MimInProcessJobs hooks_;
};

TEST_F(MimWorkerTest, TheEstimateJobRewritesTheLibrarysModelWithTheInProcessFit) {
  for (const bool intercross : {false, true}) {
    SCOPED_TRACE(intercross ? "F2" : "backcross");
    // On F2 data the pairs carry effects of two types, so that the fit's
    // type-by-type order and the text's pair-by-pair order differ.
    const std::vector<CMimEpistasisRow> pairs =
        intercross ? std::vector{Pair(0, 1, 0, 1), Pair(0, 2, 1), Pair(1, 2, 0, 0, 0, 1)}
                   : std::vector{Pair(0, 1, 1), Pair(1, 2, 1)};
    PrepareJob(intercross, {Qtl(0, 20.1), Qtl(1, 30.1), Qtl(2, 25.1)}, pairs);
    folder().Write("mimrlt.txt", "stale");
    ASSERT_TRUE(Run(kMimEstimate, kMimEstimateCode).Done()) << Mulvix::LastOutcome().message;
    EXPECT_EQ(folder().Read("cmd.txt"), job_.mimCommandLine + "\n");
    EXPECT_EQ(job_.mimWorkQtlRows.size(), 3u);
    // The library wrote each effect beside its own pair and type; the
    // worker's values, taken from its own fit, go to the same lines.
    const std::vector<double> library = PairValues(folder().Read("NewModel-O.txt"));
    const std::vector<double> worker = PairValues(folder().Read("NewModel.txt"));
    ASSERT_EQ(library.size(), intercross ? 3u : 2u);
    ASSERT_EQ(worker.size(), library.size());
    for (size_t k = 0; k < library.size(); ++k) EXPECT_NEAR(worker[k], library[k], 2e-4) << k;
    const ReadModel model = ReadNewModel();
    ASSERT_EQ(model.result, 1);
    EXPECT_GT(model.qtl[0].additive, 0.5);
  }
}

// The chromosome and position of each QTL row of a report's effect table
// (a three-genotype model's dominance rows skipped).
std::vector<std::pair<int, double>> ReportedPositions(const std::string& report, int qtlCount,
                                                       bool intercross) {
  std::vector<std::pair<int, double>> positions;
  int position = static_cast<int>(report.find("QTL(pair)     Type     Chrom"));
  if (position < 0) return positions;
  GetNextLine(position, report);  // the heading
  GetNextLine(position, report);  // the rule
  for (int q = 0; q < qtlCount; ++q) {
    const std::string line = GetNextLine(position, report);
    if (intercross) GetNextLine(position, report);
    std::istringstream words(line);
    std::string number;
    std::string type;
    std::pair<int, double> place;
    words >> number >> type >> place.first >> place.second;
    positions.push_back(place);
  }
  return positions;
}

TEST_F(MimWorkerTest, ReportsGiveThePositionsOfTheMapThatTheGridShows) {
  for (const bool intercross : {false, true}) {
    SCOPED_TRACE(intercross ? "F2" : "backcross");
    // Chromosome 1 begins at 3.3 cM and chromosome 3 at 12.5 cM; the
    // engine's files begin every chromosome at 0 cM.
    PrepareJob(intercross, {Qtl(0, 23.4), Qtl(1, 30.1), Qtl(2, 37.6)}, {}, {3.3, 0.0, 12.5});
    ASSERT_EQ(Data().m_markers[0][0].m_position, 3.3);
    ASSERT_TRUE(Run(kMimEstimate, kMimEstimateCode).Done()) << Mulvix::LastOutcome().message;
    // The model that the window reads back and its grid shows.
    const ReadModel grid = ReadNewModel();
    ASSERT_EQ(grid.qtl.size(), 3u);
    const auto expectMapPositions = [&](const std::string& report) {
      const std::vector<std::pair<int, double>> reported =
          ReportedPositions(report, 3, intercross);
      ASSERT_EQ(reported.size(), 3u) << report;
      for (int q = 0; q < 3; ++q) {
        EXPECT_EQ(reported[q].first, grid.qtl[q].chromosome + 1) << q;
        EXPECT_NEAR(reported[q].second, grid.qtl[q].position, 0.005) << q << "\n" << report;
      }
      EXPECT_NEAR(reported[0].second, 23.4, 0.01);
      EXPECT_NEAR(reported[2].second, 37.6, 0.01);
    };
    expectMapPositions(folder().Read("mimrlt.txt"));

    // The summary of a cross whose report the window does not rebuild: the
    // library's report with the LOD of each effect test written into it.
    MutableData().m_crossType = intercross ? "sf2" : "b1x";
    ASSERT_FALSE(UsesModelSummaryReport(Data(), 3));
    ASSERT_TRUE(RunSummary().Done()) << Mulvix::LastOutcome().message;
    expectMapPositions(folder().Read("mimrltM.txt"));
    MimModel model;
    model.qtl = grid.qtl;
    std::string summary = SummaryHeading(0, 0) + folder().Read("mimrltM.txt");
    ReadTestAllEffects(folder().Read("qtltestall.txt"), model);
    PatchSummaryLods(summary, model, intercross);
    expectMapPositions(summary);
  }
  // A message names the place on the map as well.
  WriteModel({Qtl(0, 23.4), Qtl(0, 23.4)}, {});
  const MimJobOutcome twice = Run(kMimEstimate, kMimEstimateCode);
  EXPECT_EQ(twice.ending, MimJobOutcome::Ending::kFailed);
  EXPECT_NE(twice.message.find("(chromosome 1, 23.4 cM)"), std::string::npos) << twice.message;
}

// The summary's graph as the window assembles it (the library's profile,
// the MIM information block and the effect section), read as the result
// graph reads it: the profile stands on the map whose positions the grid
// shows, and the QTL information written beside it gives each model QTL the
// support intervals of the profile's peak at that QTL.
TEST_F(MimWorkerTest, TheSummaryGraphStandsOnTheMapAndGivesTheQtlTheirSupportIntervals) {
  // Chromosome 1 begins at 3.3 cM, chromosome 2 at 1.5 cM and chromosome 3
  // at 12.5 cM; the simulated QTL lie at 23.3 cM and 31.5 cM.
  const std::vector<double> starts = {3.3, 1.5, 12.5};
  PrepareJob(false, {Qtl(0, 23.3), Qtl(1, 31.5)}, {}, starts);
  ASSERT_TRUE(UsesModelSummaryReport(Data(), 2));
  ASSERT_TRUE(RunSummary().Done()) << Mulvix::LastOutcome().message;
  std::ostringstream graph;
  graph << folder().Read(kMimGraphFileName);
  WriteQrtInfoBlockMim(graph, Data(), 1, 0, {}, 0, 0, QrtProfiles::kMapScan);
  graph << "\n" << GraphEffectSection(folder().Read(kEffectReportFileName), false) << "\n";
  folder().Write("graph.qrt", graph.str());
  CMappingResult result(folder().File("graph.qrt"));
  ASSERT_EQ(result.m_errmsg, "");
  ASSERT_EQ(result.m_cnum, 3);

  // Each chromosome's profile runs from its first marker to its last, in the
  // 1 cM steps of the summary's walk.
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c + 1);
    const std::vector<QrtPoint>& points = result.m_points[c][0];
    ASSERT_EQ(points.size(), 51u);
    EXPECT_NEAR(points.front().Position(), starts[c], 1e-6);
    EXPECT_NEAR(points[1].Position(), starts[c] + 1.0, 1e-6);
    EXPECT_NEAR(points.back().Position(), starts[c] + 50.0, 1e-6);
    EXPECT_NEAR(points.back().Position(), result.m_markers[c].back().position, 1e-6);
  }

  // The QTL information: each QTL at its map position, near the profile's
  // peak, and both inside the peak's 1-LOD interval, which lies inside its
  // 2-LOD interval on the chromosome.
  ASSERT_FALSE(result.m_mimqpath.empty());
  ASSERT_EQ(ReadQtlInfoFile(result, result.m_mimqpath), 1);
  const double at[] = {23.3, 31.5};
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c + 1);
    ASSERT_EQ(result.m_qtlnum[0][c], 1);
    const QtlInfoRecord& qtl = result.m_qtls[0][c][0];
    EXPECT_NEAR(qtl.position, at[c] + 0.1, 0.051);  // moved off the marker
    double peak = 0.0;
    double best = -1.0;
    for (const QrtPoint& point : result.m_points[c][0]) {
      if (point.slot[2] > best) {
        best = point.slot[2];
        peak = point.Position();
      }
    }
    EXPECT_LT(std::fabs(peak - qtl.position), 3.0);
    EXPECT_LT(qtl.lod1_left, std::min(qtl.position, peak));
    EXPECT_GT(qtl.lod1_right, std::max(qtl.position, peak));
    EXPECT_LE(qtl.lod2_left, qtl.lod1_left);
    EXPECT_GE(qtl.lod2_right, qtl.lod1_right);
    EXPECT_GE(qtl.lod2_left, starts[c] - 0.05);
    EXPECT_LE(qtl.lod2_right, starts[c] + 50.05);
  }
  EXPECT_EQ(result.m_qtlnum[0][2], 0);
}

TEST_F(MimWorkerTest, EffectReportsFollowTheCrossName) {
  PrepareJob(true, {Qtl(0, 20.1), Qtl(1, 30.1), Qtl(2, 25.1)}, {Pair(0, 1, 1, 0, 0, 1)});
  ASSERT_TRUE(Run(kMimEffects, kMimEffectTestCode).Done());
  // "SF2": the detailed report; the three lines of a QTL share a number, the
  // epistatic lines go on from n + 1, each with its own effect's estimate.
  const std::string report = folder().Read("qtltestall.txt");
  ASSERT_EQ(report.rfind("Num   QTL1   QTL2     Type       Chromomsome  Position       Effect  ", 0), 0u);
  int position = 0;
  std::vector<LineWords> lines;
  for (std::string line = GetNextLine(position, report); !line.empty();
       line = GetNextLine(position, report)) {
    lines.emplace_back(line);
  }
  ASSERT_EQ(lines.size(), 2u + 9u + 2u + 1u);
  EXPECT_EQ(lines[1][0], std::string(117, '-'));
  for (int l = 2; l < 11; ++l) EXPECT_EQ(lines[l][0], std::to_string((l - 2) / 3 + 1));
  EXPECT_EQ(lines[4][3], "ADD+DOM");
  EXPECT_EQ(lines[11][0], "4");
  EXPECT_EQ(lines[11][3], "AA");
  EXPECT_EQ(lines[12][0], "5");
  EXPECT_EQ(lines[12][3], "DD");
  EXPECT_TRUE(Exists("GenotypePredic-Summary.txt"));
  // The estimates are those of the model's fit ("NewModel.txt" of an estimate).
  Run(kMimEstimate, kMimEstimateCode);
  const std::vector<double> fitted = PairValues(folder().Read("NewModel.txt"));
  ASSERT_EQ(fitted.size(), 2u);
  EXPECT_NEAR(std::atof(lines[11][4].c_str()), fitted[0], 2e-4);
  EXPECT_NEAR(std::atof(lines[12][4].c_str()), fitted[1], 2e-4);

  // The same cross named in lower case takes the LR report: one line per
  // main effect and per type the library finds in a pair; a pair the model
  // lacks keeps its number but writes no line.
  MutableData().m_crossType = "sf2";
  job_.mimEffectsPairs.push_back({0, 2});
  ASSERT_TRUE(Run(kMimEffects, kMimEffectTestCode).Done());
  EXPECT_EQ(job_.mimEffectNumber, 5);
  const std::string lr = folder().Read("qtltestall.txt");
  ASSERT_EQ(lr.rfind("Num   QTL1   QTL2       LR        Type\n--------------\n", 0), 0u);
  EXPECT_NE(lr.find("\n 3      3      X "), std::string::npos) << lr;
  EXPECT_NE(lr.find("   Dominant\n"), std::string::npos);
  EXPECT_NE(lr.find("\n 4      1      2 "), std::string::npos) << lr;
  EXPECT_NE(lr.find("      AA\n"), std::string::npos);
  EXPECT_NE(lr.find("      DD\n"), std::string::npos);
  EXPECT_EQ(lr.find("\n 5 "), std::string::npos);
}

TEST_F(MimWorkerTest, LibraryJobsHandBackTheirModelsAndWords) {
  PrepareJob(false, {Qtl(0, 20.1)}, {});
  job_.mimDoneInProcess = 1;
  ASSERT_TRUE(Run(kMimAddQtl, AddQtlWorkCode(false)).Done());
  EXPECT_EQ(job_.mimDoneInProcess, 0);
  const std::optional<MimBestPosition> best = ReadBestPosition(job_.mimResultWords, Data());
  ASSERT_TRUE(best.has_value()) << job_.mimResultWords;
  EXPECT_EQ(best->chromosome, 2);
  EXPECT_EQ(ReadNewModel().qtl.size(), 2u);

  WriteModel({Qtl(0, 20.1), Qtl(1, 30.1)}, {});
  ASSERT_TRUE(Run(kMimAddEpistasis, AddEpistasisWorkCode(2, 0, 200)).Done());
  EXPECT_TRUE(ReadBestEpistasis(job_.mimResultWords, 2).has_value()) << job_.mimResultWords;

  ASSERT_TRUE(Run(kMimNewModel, kMimForwardSearchCode, 4).Done());
  EXPECT_EQ(ReadNewModel().qtl.size(), 2u);

  // The summary: effect tests, the library's report and its profile.
  ASSERT_TRUE(RunSummary().Done());
  EXPECT_EQ(job_.mimSummaryStep, 2);
  EXPECT_TRUE(Exists("qtltestall.txt"));
  EXPECT_NE(folder().Read("mimrltM.txt").find("\nQTL(pair)     Type     Chrom"), std::string::npos);
  EXPECT_EQ(folder().Read("mimgraphrlt.txt").rfind("#=# Graphic Format of Mapping Result #=#", 0), 0u);

  // A job whose library call fails is reported as failed.
  std::filesystem::remove("tmp.00c");
  const MimJobOutcome failed = Run(kMimEstimate, kMimEstimateCode);
  EXPECT_EQ(failed.ending, MimJobOutcome::Ending::kFailed);
  EXPECT_EQ(failed.message, "The cross file tmp.00c cannot be read.");
}

TEST_F(MimWorkerTest, JobsGoToTheirPaths) {
  PrepareJob(false, {Qtl(0, 20.1)}, {});
  std::vector<int> inProcess;
  hooks_.refine = [&](MimJobRecord& job) {
    inProcess.push_back(job.mimJobCode);
    job.mimDoneInProcess = 1;
    return MimJobOutcome{};
  };
  // Score criteria run in process, as does job 41 when asked.
  EXPECT_TRUE(Run(kMimAddQtl, AddQtlWorkCode(false), 8).Done());
  job_.mimOptimizeInProcess = 1;
  EXPECT_TRUE(Run(kMimOptimize, kMimOptimizeCode).Done());
  EXPECT_EQ(inProcess, (std::vector<int>{kMimAddQtl, kMimOptimize}));
  EXPECT_EQ(job_.mimDoneInProcess, 1);

  // The score-test search: no "cmd.txt", "mimrlt.txt" stays; without its
  // in-process layer the job fails.
  std::filesystem::remove("cmd.txt");
  folder().Write("mimrlt.txt", "kept");
  const MimJobOutcome missing = Run(kMimScoreSearch, "");
  EXPECT_EQ(missing.ending, MimJobOutcome::Ending::kFailed);
  EXPECT_FALSE(Exists("cmd.txt"));
  EXPECT_EQ(folder().Read("mimrlt.txt"), "kept");

  // A code no job has still writes "cmd.txt" and deletes "mimrlt.txt".
  EXPECT_TRUE(Run(99, "").Done());
  EXPECT_TRUE(Exists("cmd.txt"));
  EXPECT_FALSE(Exists("mimrlt.txt"));

  // Half-sib data go to the half-sib path whatever the job. Read without
  // their probability grid, every job fails, the score-test search too,
  // with the message that says why, and nothing runs.
  CSourceData halfSib(10, 1, 2);
  halfSib.m_halfSib = 1;
  job_.mimSourceData = &halfSib;
  int ran = 0;
  const MimInProcessJobs::Job cancelled = [&ran](MimJobRecord&) {
    ++ran;
    return MimJobOutcome{MimJobOutcome::Ending::kCancelled, ""};
  };
  hooks_.halfSib = hooks_.scoreSearch = cancelled;
  for (const int code : {kMimEstimate, kMimScoreSearch, kMimTestQtl}) {
    const MimJobOutcome refused = Run(code, kMimEstimateCode);
    EXPECT_EQ(refused.ending, MimJobOutcome::Ending::kFailed) << code;
    EXPECT_EQ(refused.message.rfind("The half-sib data set has no \"-ProbFile\" line, so it is "
                                    "read without the probability grid", 0),
              0u)
        << refused.message;
  }
  EXPECT_EQ(ran, 0);
  halfSib.m_gridProbabilities.resize(1);  // read with its grid
  EXPECT_EQ(Run(kMimEstimate, kMimEstimateCode).ending, MimJobOutcome::Ending::kCancelled);

  // "cmd.txt" that cannot be created: nothing runs.
  job_.mimSourceData = &Data();
  std::filesystem::remove("cmd.txt");
  std::filesystem::create_directory("cmd.txt");
  folder().Write("cmd.txt/kept", "");
  const MimJobOutcome refused = Run(kMimEstimate, kMimEstimateCode);
  EXPECT_EQ(refused.ending, MimJobOutcome::Ending::kFailed);
  EXPECT_EQ(refused.message, "Veltrixpad cannot create the file <cmd.txt>. ");
}

TEST_F(MimWorkerTest, DriversPassTheExtraWordsBehindTheCommand) {
  PrepareJob(false, {Qtl(0, 20.1), Qtl(1, 30.1)}, {});
  const std::string command = BuildMimCommandLine(kMimEffectTestCode, kMimEffects, 1, 1.0, 0);
  // Mode 2: buffers 0-3, the LR first.
  const std::string words = RunMulscan(command, 2, "1 2 1 ");
  EXPECT_GT(std::atof(words.c_str()), 10.0) << words;
  // An extra text of fewer than three words leaves the others empty.
  EXPECT_EQ(RunMulscan(command, 2, "3 1"), "0 0 0 0");
  EXPECT_NE(Mulvix::LastOutcome().message.find("names no effect"), std::string::npos);
  // Any other mode returns one blank.
  EXPECT_EQ(RunMulscan(command, 3, "1 1 1"), " ");
}

}  // namespace
