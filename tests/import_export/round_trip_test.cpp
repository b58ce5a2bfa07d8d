// Data sets that leave through the engine's files and come back through the
// importers: the engine's map and cross files (Linkgen and Popugen output),
// the map and cross sections of the INP export, a cross section whose map
// Orderer estimates, and MapMaker files; and values of any unit through every
// route that writes a source file.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../dataset/mcd_test_support.h"
#include "../foundation/in_scratch_folder.h"
#include "foundation/format_text.h"
#include "foundation/missing_value.h"
#include "import_export/colocated_markers.h"
#include "import_export/import_routes.h"
#include "import_export/map_estimation.h"
#include "import_export/import_layouts.h"
#include "import_export/mapmaker_conversion.h"
#include "import_export/new_file_data.h"
#include "import_export/new_source_file.h"
#include "import_export/source_excel_export.h"
#include "import_export/source_export.h"
#include "import_export/suite_file_conversion.h"
#include "real_engine.h"

namespace {

// The intercross example: 300 F2 individuals, 4 chromosomes of 12 markers,
// two traits; its chromosome 2 here begins at 10 cM, which every route must
// keep.
std::string ExampleText() {
  return Replaced(ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/../../examples/intercross.mcd"),
                  "c2m1  0.0000", "c2m1 10.0000");
}

std::unique_ptr<CSourceData> Load(const std::string& text) {
  LoadedMcd loaded = LoadMcdText(text);
  EXPECT_EQ(loaded.result, 1) << loaded.Failure();
  return std::move(loaded.data);
}

// The marker records of a data set by name.
std::map<std::string, const CMarkerInfo*> MarkersByName(const CSourceData& d) {
  std::map<std::string, const CMarkerInfo*> markers;
  for (int c = 0; c < d.m_chromosomeCount; ++c) {
    for (int m = 0; m < d.m_markerCounts[c]; ++m) markers[d.m_markers[c][m].m_name] = &d.m_markers[c][m];
  }
  return markers;
}

void ExpectSameGenotypes(const CSourceData& original, const CMarkerInfo& a, const CSourceData& imported,
                         const CMarkerInfo& b) {
  for (int i = 0; i < original.m_sampleSize; ++i) {
    ASSERT_EQ(imported.GetGenotypeCode(b.m_genotypes[i]), original.GetGenotypeCode(a.m_genotypes[i]))
        << a.m_name << " individual " << i + 1;
  }
}

void ExpectSameTraits(const CSourceData& original, const CSourceData& imported) {
  ASSERT_EQ(imported.m_traitCount, original.m_traitCount);
  for (int t = 0; t < original.m_traitCount; ++t) {
    EXPECT_EQ(imported.m_traits[t].m_name, original.m_traits[t].m_name);
    for (int i = 0; i < original.m_sampleSize; ++i) {
      const double a = original.m_traits[t].m_rawValues[i];
      const double b = imported.m_traits[t].m_rawValues[i];
      if (IsMissingValue(a)) EXPECT_TRUE(IsMissingValue(b));
      else EXPECT_NEAR(b, a, 1e-6);
    }
  }
}

// The map (names, positions to 0.01 cM), the genotypes and the traits agree.
void ExpectSameData(const CSourceData& original, const CSourceData& imported) {
  ASSERT_EQ(imported.m_chromosomeCount, original.m_chromosomeCount);
  ASSERT_EQ(imported.m_sampleSize, original.m_sampleSize);
  for (int c = 0; c < original.m_chromosomeCount; ++c) {
    EXPECT_EQ(imported.m_chromosomeNames[c], original.m_chromosomeNames[c]);
    ASSERT_EQ(imported.m_markerCounts[c], original.m_markerCounts[c]);
    for (int m = 0; m < original.m_markerCounts[c]; ++m) {
      const CMarkerInfo& a = original.m_markers[c][m];
      const CMarkerInfo& b = imported.m_markers[c][m];
      EXPECT_EQ(b.m_name, a.m_name);
      EXPECT_NEAR(b.m_position, a.m_position, 0.01) << a.m_name;
      ExpectSameGenotypes(original, a, imported, b);
    }
  }
  ExpectSameTraits(original, imported);
}

// The marker names of each chromosome of an engine "map.inp" text, without
// the markers that lie at the place of the next one on their chromosome.
std::vector<std::vector<std::string>> MapInpGroups(const std::string& text) {
  std::vector<std::vector<std::pair<std::string, double>>> groups;
  std::istringstream lines(text.substr(text.find("\n-Chromosome")));
  for (std::string line; std::getline(lines, line) && line != "-stop";) {
    std::istringstream tokens(line);
    std::string first;
    double interval = 0.0;
    tokens >> first >> interval;
    if (first == "-Chromosome") groups.emplace_back();
    else if (!first.empty()) groups.back().emplace_back(first, interval);
  }
  std::vector<std::vector<std::string>> names;
  for (const auto& group : groups) {
    names.emplace_back();
    for (std::size_t k = 0; k < group.size(); ++k) {
      if (k + 1 == group.size() || std::fabs(group[k].second) >= 1e-6) names.back().push_back(group[k].first);
    }
  }
  return names;
}

using SuiteRoundTrip = InScratchFolder;

// The export of the engine's files and the INP sections, each read back by
// its import route.
TEST_F(SuiteRoundTrip, ExportedFilesComeBackThroughTheirImportAsTheSameDataSet) {
  RealEngine engine;
  const std::unique_ptr<CSourceData> original = Load(ExampleText());
  struct Pair {
    ExportForm form;
    ImportFormat format;
    const char* map;
    const char* cross;
  };
  const Pair pairs[] = {{ExportForm::kSuiteOut, ImportFormat::kSuiteOut, "x.map", "x.cro"},
                        {ExportForm::kInp, ImportFormat::kInp, "Mx.inp", "Cx.inp"}};
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.map);
    ExportJob job;
    job.form = pair.form;
    job.first_path = pair.map;
    job.second_path = pair.cross;
    job.source_path = "x.mcd";
    const ExportStatus exported = ExportSourceData(engine.drivers(), *original, job);
    ASSERT_TRUE(exported.written) << exported.message;
    const ImportRouteResult imported =
        RunImportRoute(pair.format, engine.drivers(), pair.map, pair.cross, "back.mcd");
    ASSERT_TRUE(imported.ok()) << imported.message;
    const std::unique_ptr<CSourceData> back = Load(ReadWholeFile("back.mcd"));
    ExpectSameData(*original, *back);
  }
}

TEST_F(SuiteRoundTrip, AnInpCrossSectionComesBackWithTheMapOrdererEstimates) {
  RealEngine engine;
  const std::unique_ptr<CSourceData> original = Load(ExampleText());
  original->WriteMcd("Cx.inp", McdPart::kCross, TraitValues::kRaw);
  const ImportOutcome outcome = ImportInpEstimatingMap(
      engine.drivers(), ReadWholeFile("Cx.inp"), "Cx.inp", "est", OrdererSettings{}, "est.mcd");
  ASSERT_TRUE(outcome.ok()) << outcome.message;
  for (const char* file : {"tmp.inp", "veltrix.cro", "est.map", "veltrix.e1m", "veltrix.e1c"}) {
    EXPECT_TRUE(Exists(file)) << file;
  }
  const std::unique_ptr<CSourceData> imported = Load(ReadWholeFile("est.mcd"));
  EXPECT_EQ(imported->m_sampleSize, original->m_sampleSize);

  // The chromosomes and their marker order are Orderer's groups, each made
  // of one chromosome's markers; every marker keeps its genotypes.
  const std::vector<std::vector<std::string>> groups = MapInpGroups(ReadWholeFile("veltrix.e1m"));
  ASSERT_EQ(imported->m_chromosomeCount, static_cast<int>(groups.size()));
  EXPECT_EQ(groups.size(), 4u);
  const auto originals = MarkersByName(*original);
  for (int c = 0; c < imported->m_chromosomeCount; ++c) {
    ASSERT_EQ(imported->m_markerCounts[c], static_cast<int>(groups[c].size()));
    const std::string chromosome = groups[c][0].substr(0, groups[c][0].find('m'));
    for (int m = 0; m < imported->m_markerCounts[c]; ++m) {
      const CMarkerInfo& marker = imported->m_markers[c][m];
      EXPECT_EQ(marker.m_name, groups[c][m]);
      EXPECT_TRUE(marker.m_name.starts_with(chromosome + "m")) << marker.m_name;
      ASSERT_TRUE(originals.contains(marker.m_name));
      ExpectSameGenotypes(*original, *originals.at(marker.m_name), *imported, marker);
    }
  }
  ExpectSameTraits(*original, *imported);
}

// D12Mit110 and D12Mit118 share their first 8 characters, and the raw file
// lists D12Mit118 first; its trait "sex" holds words, not numbers.
TEST_F(SuiteRoundTrip, MapMakerFilesComeThroughTheEngineModules) {
  RealEngine engine;
  const std::string data = std::string(VELTRIX_TEST_DATA) + "/import_export/";
  const ImportOutcome outcome =
      ConvertMapMakerFiles(engine.drivers(), data + "mapmaker.maps", data + "mapmaker.raw");
  ASSERT_TRUE(outcome.ok()) << outcome.message;
  EXPECT_EQ(outcome.warning,
            "5 trait values of " + data + "mapmaker.raw are not numbers and were set missing.");
  const ConvertedText converted =
      ConvertSuiteFilesToSource(ReadWholeFile(kMapMakerMapOutput), ReadWholeFile(kMapMakerCrossOutput));
  ASSERT_EQ(converted.error, "");
  const std::unique_ptr<CSourceData> imported = Load(converted.text);
  ASSERT_EQ(imported->m_chromosomeCount, 2);
  EXPECT_EQ(imported->m_markerCounts[0], 3);
  EXPECT_EQ(imported->m_markerCounts[1], 2);
  EXPECT_EQ(imported->m_sampleSize, 6);
  EXPECT_EQ(imported->m_markers[1][0].m_name, "m4");
  // Haldane: r = 0.0906 and 0.1296 are 10.0 and 15.0 cM.
  EXPECT_NEAR(imported->m_markers[0][1].m_position, 10.0, 0.05);
  EXPECT_NEAR(imported->m_markers[0][2].m_position, 25.0, 0.05);
  EXPECT_EQ(imported->m_markers[0][0].m_genotypes[4], "-1");  // missing
  EXPECT_NE(imported->GetGenotypeCode(imported->m_markers[0][0].m_genotypes[0]),
            imported->GetGenotypeCode(imported->m_markers[0][0].m_genotypes[2]));
  EXPECT_TRUE(IsMissingValue(imported->m_traits[0].m_rawValues[2]));
  EXPECT_DOUBLE_EQ(imported->m_traits[0].m_rawValues[5], 6.5);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(IsMissingValue(imported->m_traits[1].m_rawValues[i]));
  // Each of the two gets its own row: individual 5 is A at D12Mit110, H at
  // D12Mit118.
  EXPECT_EQ(imported->m_markers[0][1].m_name, "D12Mit110");
  EXPECT_EQ(imported->m_markers[0][2].m_name, "D12Mit118");
  EXPECT_NE(imported->GetGenotypeCode(imported->m_markers[0][1].m_genotypes[4]),
            imported->GetGenotypeCode(imported->m_markers[0][2].m_genotypes[4]));
  EXPECT_EQ(imported->GetGenotypeCode(imported->m_markers[0][1].m_genotypes[4]),
            imported->GetGenotypeCode(imported->m_markers[0][0].m_genotypes[0]));  // A

  // A failure says what the module found.
  EXPECT_EQ(ConvertMapMakerFiles(engine.drivers(), data + "mapmaker.raw", data + "mapmaker.raw").message,
            std::string("Wrong map file format! !!! Could not read the map.  Exiting the program. ") +
                kMapMakerLayoutHint);
  EXPECT_EQ(ConvertMapMakerFiles(engine.drivers(), data + "mapmaker.maps", "missing.raw").message,
            std::string("Wrong cross file format! Bailing out, because filetype of ...missing.raw... "
                        "can't be determined. ") +
                kMapMakerLayoutHint);
  std::string twice = ReadWholeFile(data + "mapmaker.maps");
  twice.replace(twice.find("3 4     0.1648"), 14, "3 0     0.1648");
  WriteTextFile(twice, "twice.maps");
  EXPECT_EQ(ConvertMapMakerFiles(engine.drivers(), "twice.maps", data + "mapmaker.raw").message,
            std::string("Wrong map file format! Marker name 'm1' is given twice: chromosome 1, marker 1 "
                        "and chromosome 2, marker 2 in twice.maps... ") +
                kMapMakerLayoutHint);
}

// A maps file whose chromosome lines do not place every marker of its order
// list exactly once makes no map of the raw file's markers: it is refused
// with the reason, and no file is written. The line "*Chromosomes:" moved
// above two marker lines once read them as chromosomes "m5" and "Classes:"
// and dropped three markers.
TEST_F(SuiteRoundTrip, MapMakerMapsThatPlaceNotEveryMarkerOnceAreRefused) {
  RealEngine engine;
  const std::string data = std::string(VELTRIX_TEST_DATA) + "/import_export/";
  const std::string maps = ReadWholeFile(data + "mapmaker.maps");
  struct Case {
    std::string maps;
    std::string reason;
  };
  const Case cases[] = {
      {Replaced(maps, "*m5 1 0\n*Classes: 1\n*Chromosomes: 2\n", "*Chromosomes: 2\n*m5 1 0\n*Classes: 1\n"),
       "Line 8 of x.maps is no chromosome line: chromosome 1, 'm5', has the marker count 1, which takes 6 "
       "numbers behind its name, and 2 follow..."},
      {Replaced(maps, "*chr2 2 0 0 0 0   3 4     0.1648", "*chr2 1 0 0 0 0   4"),
       "No chromosome line of x.maps names 1 of the 5 markers of its order list, which the map leaves "
       "out: m4."},
      {Replaced(maps, "*chr2 2 0 0 0 0   3 4     0.1648", "*chr2 3 0 0 0 0   3 4 2   0.1648 0.1"),
       "Marker name 'D12Mit118' is given twice: chromosome 1, marker 3 and chromosome 2, marker 3 in "
       "x.maps..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    std::filesystem::remove("x.mcd");
    WriteTextFile(c.maps, "x.maps");
    const ImportRouteResult result =
        RunImportRoute(ImportFormat::kMapMaker, engine.drivers(), "x.maps", data + "mapmaker.raw", "x.mcd");
    EXPECT_EQ(result.message, "Wrong map file format! " + c.reason + " " + kMapMakerLayoutHint);
    EXPECT_FALSE(Exists("x.mcd"));
  }
}

// The MapMaker import reads a maps file whose order list holds blank lines
// as the file without them, where a blank line gave each later marker its
// neighbour's name. What the import refuses names the user's files and
// lines, never the engine's translations "te6mp.map" and "te6mp.cro".
TEST_F(SuiteRoundTrip, MapMakerImportNamesTheUsersFilesAndPassesOverBlankOrderLines) {
  RealEngine engine;
  const std::string data = std::string(VELTRIX_TEST_DATA) + "/import_export/";
  const std::string maps = ReadWholeFile(data + "mapmaker.maps");
  const std::string raw = ReadWholeFile(data + "mapmaker.raw");
  const auto import = [&](const std::string& maps_text, const std::string& raw_text, const std::string& target) {
    WriteTextFile(maps_text, "x.maps");
    WriteTextFile(raw_text, "x.raw");
    return RunImportRoute(ImportFormat::kMapMaker, engine.drivers(), "x.maps", "x.raw", target);
  };
  // The same but for the engine's run number on the first line.
  const auto withoutFileId = [](const std::string& text) { return text.substr(text.find('\n')); };
  ASSERT_TRUE(import(maps, raw, "plain.mcd").ok());
  const std::string blank_lines =
      Replaced(Replaced(maps, "*m1 1 0\n", "\n*m1 1 0\n  \n\n"), "*m5 1 0\n", "*m5 1 0\n\t\n");
  const ImportRouteResult blank = import(blank_lines, raw, "blank.mcd");
  ASSERT_TRUE(blank.ok()) << blank.message;
  EXPECT_EQ(withoutFileId(ReadWholeFile("blank.mcd")), withoutFileId(ReadWholeFile("plain.mcd")));

  struct Case {
    std::string maps, raw, message;
  };
  const Case cases[] = {
      // A blank line's neighbour: '*' alone names no marker.
      {Replaced(maps, "*m4 1 0", "* 1 0"), raw,
       "Wrong map file format! Line 6 of x.maps gives marker 4 of its order list no name: its '*' stands "
       "alone... " + std::string(kMapMakerLayoutHint)},
      // Names the engine takes that no data set holds were named by their
      // lines of the engine's translations.
      {Replaced(maps, "*m4 1 0", "*m,4 1 0"), Replaced(raw, "*m4 ", "*m,4 "),
       "The marker name 'm,4' (x.maps, line 6) cannot be written to a source data file: it holds a comma, "
       "which the file reads as a point. "},
      {Replaced(maps, "*chr2 2", "*chr//2 2"), raw,
       "The chromosome name 'chr//2' (x.maps, line 11) cannot be written to a source data file: it holds "
       "'//', which begins a comment in the file. "},
      {maps, Replaced(raw, "*yield", "*yi`eld"),
       "The trait name 'yi`eld' (x.raw, line 8) cannot be written to a source data file: it holds a "
       "backquote, which the file drops. "},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("x.mcd");
    const ImportRouteResult result = import(c.maps, c.raw, "x.mcd");
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.message.find("te6mp"), std::string::npos) << result.message;
    EXPECT_FALSE(Exists("x.mcd"));
  }
}

// Raw files that would make a data set with genotypes or a cross no reader
// takes are refused, each with its reason; one that begins with a UTF-8
// byte-order mark reads as the same file without it.
TEST_F(SuiteRoundTrip, MapMakerRawFilesThatMakeNoSoundDataSetAreRefused) {
  RealEngine engine;
  const std::string data = std::string(VELTRIX_TEST_DATA) + "/import_export/";
  const std::string raw = ReadWholeFile(data + "mapmaker.raw");
  const auto import = [&](const std::string& text, const std::string& target) {
    WriteTextFile(text, "x.raw");
    return RunImportRoute(ImportFormat::kMapMaker, engine.drivers(), data + "mapmaker.maps", "x.raw", target);
  };
  struct Case {
    std::string raw;
    std::string message;
  };
  const Case cases[] = {
      // The map's marker m5 has no row.
      {Replaced(Replaced(raw, "*m5 H A A H A A\n", ""), "6 5 2", "6 4 2"),
       "Marker m5 of the map (" + data + "mapmaker.maps, line 7) has no score for any individual in x.raw "
       "(the genotype code -2 throughout): the data the cross was made from have no row of scores for it. "},
      {Replaced(raw, "6 5 2", "6 5"),
       std::string("Wrong cross file format! The header of x.raw has no number of traits: '*m1' stands in "
                   "its place (the line after the data type gives the numbers of individuals, markers and "
                   "traits)... ") + kMapMakerLayoutHint},
      {Replaced(raw, "f2 backcross", "f9 cross"),
       std::string("Wrong cross file format! The data type 'f9 cross' on line 1 of x.raw is none of f2 "
                   "intercross, f2 backcross, f2 self, f3 self, ri self and ri sib. ") + kMapMakerLayoutHint},
  };
  for (const Case& c : cases) {
    const ImportRouteResult result = import(c.raw, "refused.mcd");
    EXPECT_EQ(result.message, c.message);
    EXPECT_FALSE(Exists("refused.mcd"));
  }

  ASSERT_TRUE(import(raw, "plain.mcd").ok());
  const ImportRouteResult marked = import("\xEF\xBB\xBF" + raw, "marked.mcd");
  ASSERT_TRUE(marked.ok()) << marked.message;
  // The same but for the engine's run number on the first line.
  const auto withoutFileId = [](const std::string& text) { return text.substr(text.find('\n')); };
  EXPECT_EQ(withoutFileId(ReadWholeFile("marked.mcd")), withoutFileId(ReadWholeFile("plain.mcd")));
}

// Trait values of any unit and a position of four significant digits, as
// each route gets them: a trait's first four individuals and marker m2.
constexpr double kUnitValues[] = {1.096e-09, 0.0001096, 3.2e7, -0.0001};
constexpr double kFourDigitPosition = 0.9968;

// The backcross fixture with those values (trait "weight", individual 3
// scored) and m2 at that position.
std::string UnitValuesMcd() {
  const std::string text = ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/dataset/backcross.mcd");
  return Replaced(
      Replaced(text, "3.100000 2.700000  . 4.000000", "1.096e-09 0.0001096 3.2e7 -0.0001"),
      "m2                        12.50000", "m2 0.9968");
}

// A MapMaker maps file and raw file of the same values: m2 at the
// recombination fraction of 0.9968 cM (Haldane), the trait "yield".
void WriteUnitValuesMapMaker() {
  const double fraction = 0.5 * (1.0 - std::exp(-0.02 * kFourDigitPosition));
  WriteTextFile(
      "*mapmaker maps file\n*OrderInfo:\n*m1 1 0\n*m2 1 0\n*m3 1 0\n*m4 1 0\n*m5 1 0\n"
      "*Classes: 1\n*Chromosomes: 2\n" +
          FormatText("*chr1 3 0 0 0 0   0 1 2   %.12f 0.0906\n", fraction) +
          "*chr2 2 0 0 0 0   3 4     0.1648\n",
      "x.maps");
  WriteTextFile(
      "data type f2 backcross\n6 5 1\n*m1 A A H H - A\n*m2 A H H A H H\n*m3 A H H A A H\n"
      "*m4 H A A H A -\n*m5 H A A H A A\n*yield 1.096e-09 0.0001096 3.2e7 -0.0001 5.5 6.5\n",
      "x.raw");
}

// The CSV layout with an interval map: m2 lies 0.9968 cM behind m1.
void WriteUnitValuesCsv() {
  WriteTextFile(
      "#start#\nPopulations,1\nSampleSize,5\nTraits,1\nChromosomes,2\nMarkers,3,2\n"
      "MapFunction,Haldane\nCross,B1\nMissing,.\nSymbols,A,H,B,C,D,-\nOTraits,0\nsnps,n\n"
      "#end#\n,m1,m2,m3,m4,m5,weight\nInterval,0,0.9968,10,0,20\n,\n,c1,,,c2\n"
      "i1,A,H,A,H,A,1.096e-09\ni2,A,A,H,H,H,0.0001096\ni3,H,H,H,A,A,3.2e7\n"
      "i4,A,H,H,A,H,-0.0001\ni5,H,A,A,H,A,2.5\n",
      "x.csv");
}

// The new-file wizard's data: markers m1 and m2 (at 0.9968 cM) and m3, four
// individuals of the trait "weight".
CNewFileData UnitValuesNewFile(const std::string& path) {
  CNewFileData data;
  data.m_path = path;
  data.m_nchrom = 1;
  data.m_nmarker = {3};
  data.m_nmarker.resize(kNewFileMaxChromosomes);
  for (int k = 0; k < 3; ++k) data.SetMarkerLabel(0, k, FormatText("m%d", k + 1));
  data.SetMarkerPosition(0, 1, kFourDigitPosition);
  data.SetMarkerPosition(0, 2, 20.0);
  data.m_nind = 4;
  data.m_ntrait = 1;
  data.m_notrait = 0;
  data.m_crossidx = 5;
  data.m_generation = 7;
  data.m_symbol = {"AA", "Aa", "aa", "A-", "a-", "--"};
  const char* genotypes[] = {"AA Aa aa ", "aa aa Aa ", "Aa AA AA ", "Aa Aa aa "};
  for (int i = 0; i < 4; ++i) {
    data.SetGenotypes(i, genotypes[i]);
    data.SetTraitValue(i, 0, kUnitValues[i]);
  }
  data.m_traitlabel[0] = "weight";
  return data;
}

// Every route that writes a source file keeps the first six significant
// digits of each value and position, in files the user keeps as well as in
// the engine's files between.
TEST_F(SuiteRoundTrip, ValuesOfAnyUnitKeepTheirDigitsOnEveryRoute) {
  RealEngine engine;
  const std::unique_ptr<CSourceData> original = Load(UnitValuesMcd());
  const auto exported = [&](ExportForm form, ImportFormat format) {
    ExportJob job;
    job.form = form;
    job.first_path = "x.map";
    job.second_path = "x.cro";
    job.source_path = "x.mcd";
    EXPECT_TRUE(ExportSourceData(engine.drivers(), *original, job).written);
    return RunImportRoute(format, engine.drivers(), "x.map", "x.cro", "back.mcd");
  };
  const std::pair<const char*, std::function<ImportRouteResult()>> routes[] = {
      {"File > Save",
       [&] {
         original->WriteMcd("back.mcd", McdPart::kWhole, TraitValues::kRaw);
         return ImportRouteResult{};
       }},
      {"workbook",
       [&] {
         EXPECT_TRUE(ExportSourceToExcel(*original, "x.xlsx").written);
         return ImportExcel("x.xlsx", "back.mcd");
       }},
      {"engine files", [&] { return exported(ExportForm::kSuiteOut, ImportFormat::kSuiteOut); }},
      {"INP sections", [&] { return exported(ExportForm::kInp, ImportFormat::kInp); }},
      {"MapMaker",
       [&] {
         WriteUnitValuesMapMaker();
         return RunImportRoute(ImportFormat::kMapMaker, engine.drivers(), "x.maps", "x.raw",
                               "back.mcd");
       }},
      {"CSV",
       [&] {
         WriteUnitValuesCsv();
         return ImportCsv("x.csv", "back.mcd");
       }},
      {"new-file wizard",
       [&] {
         const ImportOutcome written = WriteSourceFile(UnitValuesNewFile("back.mcd"));
         return ImportRouteResult{written.message, {}};
       }},
  };
  for (const auto& [name, route] : routes) {
    SCOPED_TRACE(name);
    std::filesystem::remove("back.mcd");
    const ImportRouteResult result = route();
    ASSERT_TRUE(result.ok()) << result.message;
    const std::unique_ptr<CSourceData> back = Load(ReadWholeFile("back.mcd"));
    ASSERT_TRUE(back);
    const CMarkerInfo* m2 = MarkersByName(*back).at("m2");
    EXPECT_NEAR(m2->m_position, kFourDigitPosition, 5e-6 * kFourDigitPosition);
    for (int i = 0; i < 4; ++i) {
      const double value = back->m_traits[0].m_rawValues[i];
      EXPECT_NEAR(value, kUnitValues[i], 5e-6 * std::fabs(kUnitValues[i])) << i;
    }
  }
}

// The reader's sound fixtures and the examples leave through the engine's
// files and the INP sections and come back the same.
TEST_F(SuiteRoundTrip, SoundDataSetsComeBackThroughEachExportsImport) {
  RealEngine engine;
  const std::string data = std::string(VELTRIX_TEST_DATA) + "/dataset/";
  for (const std::string& name : {data + "backcross.mcd", data + "backcross_by_individual.mcd",
                                 data + "intercross.mcd", data + "../../../examples/backcross.mcd"}) {
    const std::unique_ptr<CSourceData> original = Load(ReadWholeFile(name));
    for (const auto& [form, format] : {std::pair{ExportForm::kSuiteOut, ImportFormat::kSuiteOut},
                                       std::pair{ExportForm::kInp, ImportFormat::kInp}}) {
      SCOPED_TRACE(name + (form == ExportForm::kInp ? " INP" : " engine"));
      ExportJob job;
      job.form = form;
      job.first_path = "x.map";
      job.second_path = "x.cro";
      job.source_path = "x.mcd";
      const ExportStatus exported = ExportSourceData(engine.drivers(), *original, job);
      ASSERT_TRUE(exported.written) << exported.message;
      const ImportRouteResult imported = RunImportRoute(format, engine.drivers(), "x.map", "x.cro", "back.mcd");
      ASSERT_TRUE(imported.ok()) << imported.message;
      const std::unique_ptr<CSourceData> back = Load(ReadWholeFile("back.mcd"));
      ExpectSameData(*original, *back);
    }
  }
}

// A data set without traits (its other trait alone) leaves through the
// engine's files and comes back.
TEST_F(SuiteRoundTrip, ADataSetWithoutTraitsComesBackThroughTheEngineFiles) {
  RealEngine engine;
  std::string text = ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/dataset/backcross.mcd");
  const std::size_t traits = text.find("weight ");
  text.erase(traits, text.find("-stop traits") - traits);
  const std::unique_ptr<CSourceData> original = Load(Replaced(text, "-traits 2", "-traits 0"));
  ExportJob job;
  job.form = ExportForm::kSuiteOut;
  job.first_path = "x.map";
  job.second_path = "x.cro";
  job.source_path = "x.mcd";
  const ExportStatus exported = ExportSourceData(engine.drivers(), *original, job);
  ASSERT_TRUE(exported.written) << exported.message;
  const ImportRouteResult imported =
      RunImportRoute(ImportFormat::kSuiteOut, engine.drivers(), "x.map", "x.cro", "back.mcd");
  ASSERT_TRUE(imported.ok()) << imported.message;
  const std::unique_ptr<CSourceData> back = Load(ReadWholeFile("back.mcd"));
  ExpectSameData(*original, *back);
  ASSERT_EQ(back->m_otherTraitCount, 1);
  EXPECT_EQ(back->m_otherTraits[0].m_name, "sex");
  for (int i = 0; i < original->m_sampleSize; ++i) {
    EXPECT_EQ(back->m_otherTraits[0].m_valueStrings[i], original->m_otherTraits[0].m_valueStrings[i]);
  }
}

}  // namespace
