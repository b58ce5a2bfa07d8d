/*
 * Converts small SNP CSV tables to .mcd source data and checks the text, the files written, and
 * the warnings or refusals. ImportSnpCsv does the conversion and writes one -P file for each
 * population beside the target, while ImportCsv runs the whole route, which puts the target in
 * place or returns a message. LoadMcdText opens the result with the data set's own reader, so text
 * that looks right but does not load fails too. Refusal cases replace a passage of one sound
 * table, or of its form without the SNPS line, so the line and column numbers in the expected
 * messages are counted in that table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../dataset/mcd_test_support.h"
#include "../foundation/in_scratch_folder.h"
#include "foundation/format_text.h"
#include "foundation/missing_value.h"
#include "import_export/import_routes.h"
#include "import_export/snp_csv_import.h"

namespace {

// One population of SNP data: individuals named 17, A17 and 3, an empty
// genotype and an empty trait value.
const std::string kSnpCsv =
    "#START#,,,\n"
    "Populations,1\n"
    "SampleSize,3\n"
    "Traits,1\n"
    "Chromosomes,2\n"
    "Markers,2,1\n"
    "MapFunction,HALDANE\n"
    "Cross,B1\n"
    "Missing,.\n"
    "Symbols,A,H,B,C,D,-\n"
    "OTraits,1\n"
    "SNPS,Y\n"
    "#END#\n"
    ",m1,m2,m3,weight,sex\n"
    "position,0,12.5,3\n"
    ",,,,,\n"
    ",c1,,c2,,\n"
    "17,A,H,A,1.5,M\n"
    "A17,H,,A,,F\n"
    "3,A,A,H,2.5,M\n";

using CsvImport = InScratchFolder;

TEST_F(CsvImport, WritesOnePopulationWithItsSnpFlag) {
  folder().Write("snp.csv", kSnpCsv);
  // The second path is the target, but its name is not used for the population file: snp.csv gives
  // snp-P1.mcd, placed in the target's folder.
  const ConvertedText converted = ImportSnpCsv(folder().File("snp.csv"), folder().File("snp_csv_In.mcd"));
  ASSERT_EQ(converted.error, "");
  // The six symbols A,H,B,C,D,- are taken in order as AA, Aa, aa, A-, a- and --. Names made up of
  // digits get the prefix I-, so 17 becomes I-17 while A17 stays. Genotypes are written one
  // individual to a line, traits one trait to a line across the individuals. The empty genotype
  // becomes * and the empty trait value the missing symbol. -maximum is the larger of the marker
  // counts 2 and 1.
  EXPECT_EQ(converted.text,
            "#FileID 1234567891\n#bychromosome\n -type position\n"
            " -function 1\n -units cM\n -chromosomes 2\n -maximum 2\n -named yes\n -start\n"
            " -Chromosome c1\n  m1\t0\n  m2\t12.5\n -Chromosome c2\n  m3\t3\n"
            " -stop\n#bycross\n -SampleSize 3\n"
            " -Cross B1\n -traits 1\n -otraits 1\n -missingtrait .\n -TranslationTable\n"
            "  AA\t2\tA\n  Aa\t1\tH\n  aa\t0\tB\n  A-\t12\tC\n  a-\t10\tD\n  --\t-1\t-\n"
            " -start individuals markers\n"
            "    I-17\tA H A \n    A17\tH * A \n    I-3\tA A H \n"
            " -stop individuals markers\n -start traits\n  weight\t1.5 . 2.5 \n -stop traits\n"
            " -start otraits\n  sex\tM F M \n -stop otraits\n"
            " -SNPflag 1\n -quit\n -end\n");
  EXPECT_EQ(folder().Read("snp-P1.mcd"), converted.text);
  // Chromosome and marker are counted from 1: the empty cell is A17's under m2, the second marker
  // of c1. The text must match to the letter, spelling and trailing blank included.
  EXPECT_EQ(converted.warning,
            "Warnning: Genotype symbol is empty at chr-1 and Mk-2 ! "
            "(1 empty genotype symbols, each written as *) ");

  const LoadedMcd loaded = LoadMcdText(converted.text);
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  const CSourceData& d = *loaded.data;
  EXPECT_EQ(d.m_snpFlag, 1);
  EXPECT_EQ(d.m_sampleSize, 3);
  EXPECT_EQ(d.m_individualNames[0], "I-17");
  EXPECT_EQ(d.m_individualNames[1], "A17");
  // The indexes run chromosome, marker, individual, each from 0, so this is marker m2 of
  // individual 3. The file lists genotypes by individual and the data set holds them by marker, so
  // this also checks that they are turned round correctly.
  EXPECT_EQ(d.m_markers[0][1].m_genotypes[2], "A");
  EXPECT_DOUBLE_EQ(d.m_markers[0][1].m_unscaledPosition, 12.5);
  // The second individual's empty weight was written as "." and has to load as a missing value,
  // not as 0.
  EXPECT_TRUE(IsMissingValue(d.m_traits[0].m_rawValues[1]));
  EXPECT_EQ(d.m_otherTraits[0].m_valueStrings[1], "F");
}

TEST_F(CsvImport, WritesEachPopulationBesideTheTargetAndListsThemInTheFirst) {
  // Lists with several values run population by population: Markers,2,1,2,1 gives each population
  // two chromosomes with 2 and 1 markers. The tables follow one another without a break, so the
  // sample sizes 3 and 2 alone tell where the second begins. The lower-case #start#, snps and
  // #end# must be accepted as well.
  const std::string csv =
      "#start#\nPopulations,2\nSampleSize,3,2\nTraits,1,1\nChromosomes,2,2\nMarkers,2,1,2,1\n"
      "MapFunction,Kosambi\nCross,B1\nMissing,.\nSymbols,A,H,B,C,D,-\nOTraits,0,0\nsnps,n\n#end#\n"
      // population 1: intervals (the map type word of the first block)
      ",a1,a2,a3,t\nInterval,5,10,2.5\n,\n,c1,,c2\nx1,A,H,A,1\nx2,A,A,H,2\nx3,H,H,H,3\n"
      // population 2, on the same map
      ",a1,a2,a3,u\n,0,7,3\n,\n,k1,,k2\ny1,A,H,A,9\ny2,H,A,H,8\n";
  // Separate folders for the CSV and the target show which of the two the population files are
  // placed beside.
  std::filesystem::create_directory(folder().File("in"));
  std::filesystem::create_directory(folder().File("out"));
  folder().Write("in/x.csv", csv);
  const ConvertedText converted = ImportSnpCsv(folder().File("in/x.csv"), folder().File("out/x_csv_In.mcd"));
  ASSERT_EQ(converted.error, "");
  EXPECT_EQ(converted.warning, "");
  const std::string first = folder().Read("out/x-P1.mcd");
  const std::string second = folder().Read("out/x-P2.mcd");
  EXPECT_FALSE(Exists("in/x-P1.mcd"));
  // With several populations the returned text is that of all their files joined in order, not of
  // the first alone.
  EXPECT_EQ(converted.text, first + second);
  EXPECT_NE(first.find(" -function 2\n"), std::string::npos);
  // Running sums of the intervals, afresh on each chromosome.
  EXPECT_NE(first.find(" -Chromosome c1\n  a1\t5.00\n  a2\t15.00\n -Chromosome c2\n  a3\t2.50\n"),
            std::string::npos);
  // The first file names the second without a folder, which is why the reader must know where the
  // first one lies.
  EXPECT_TRUE(first.ends_with(" -stop traits\n -population 2 x-P2.mcd \n -quit\n -end\n"));
  EXPECT_EQ(first.find("-SNPflag"), std::string::npos);
  // The file number goes up by one with each population, from 1234567891 to 1234567892.
  EXPECT_NE(second.find("#FileID 1234567892\n"), std::string::npos);
  // The first block's map type word holds for every population.
  EXPECT_NE(second.find(" -Chromosome k1\n  a1\t0.00\n  a2\t7.00\n -Chromosome k2\n  a3\t3.00\n"),
            std::string::npos);

  // The first population names the second, which is found beside the
  // target whatever the current folder (here the CSV's).
  std::filesystem::current_path(folder().File("in"));
  const LoadedMcd loaded = LoadMcdText(converted.text, folder().File("out/x_csv_In.mcd"));
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  EXPECT_EQ(loaded.data->m_warnings.find("population"), std::string::npos) << loaded.data->m_warnings;
  // Both populations are kept although their chromosome names (c1 and k1) and distances differ.
  // The maps count as the same because the chromosome count, marker counts and marker names agree.
  ASSERT_EQ(loaded.data->m_populationCount, 2);
  EXPECT_EQ(loaded.data->m_populations[1].m_sampleSize, 2);
  EXPECT_EQ(loaded.data->m_populations[1].m_traitNames[0], "u");
}

// Populations on other maps than the first's are imported, and the import
// says so: the data set opens without the first of them and those after it,
// as its reader warns. They were read against the first population's map.
TEST_F(CsvImport, SaysSoWhenAPopulationsMapIsNotTheFirstOnes) {
  // Each case breaks one condition of a shared map: the number of chromosomes, the number of
  // markers on one, or the order of marker names. In the first, Markers,2,1,1,2 reads as 2 for
  // population 1, 1 and 1 for the two chromosomes of population 2, and 2 for population 3.
  const struct {
    const char* counts;  // chromosomes and markers
    const char* block;   // population 2's
    const char* difference;
    const char* reader;  // as the data set's reader says it
  } cases[] = {
      {"Chromosomes,1,2,1\nMarkers,2,1,1,2\n",
       ",a1,a2,t\nposition,0,0,\n,,,\n,c1,c2,\ny1,A,A,3\ny2,H,H,4\n",
       "it has 2 chromosomes, population 1 1", "it has 2 chromosomes, the data set 1"},
      {"Chromosomes,1,1,1\nMarkers,2,3,2\n",
       ",a1,a2,a3,t\nposition,0,12,20,\n,,,,\n,c1,,,\ny1,A,A,H,3\ny2,H,H,A,4\n",
       "its chromosome 1 has 3 markers, population 1's 2",
       "its chromosome 1 (c1) has 3 markers, the data set's 2"},
      {"Chromosomes,1,1,1\nMarkers,2,2,2\n",
       ",a2,a1,t\nposition,0,12,\n,,,\n,c1,,\ny1,A,A,3\ny2,H,H,4\n",
       "its marker 1 of chromosome 1 is a2, population 1's a1",
       "its marker 1 of chromosome 1 is a2, the data set's a1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.difference);
    // Population 3 is on population 1's map again. It is there to show that it is dropped along
    // with population 2, so the data set ends with one population and not two.
    folder().Write("x.csv",
                   std::string("#START#\nPopulations,3\nSampleSize,2,2,2\nTraits,1,1,1\n") +
                       c.counts +
                       "MapFunction,Haldane\nCross,B1\nMissing,.\nSymbols,A,H,B,C,D,-\n"
                       "OTraits,0,0,0\n#END#\n"
                       ",a1,a2,t\nposition,0,10,\n,,,\n,c1,,\nx1,A,H,1\nx2,H,A,2\n" +
                       c.block + ",a1,a2,t\nposition,0,10,\n,,,\n,c1,,\nz1,H,A,5\nz2,A,H,6\n");
    const ConvertedText converted =
        ImportSnpCsv(folder().File("x.csv"), folder().File("x_csv_In.mcd"));
    ASSERT_EQ(converted.error, "");
    // The difference comes back as a warning with an empty error: the conversion still writes its
    // files, and the user learns beforehand what the reader will leave out.
    EXPECT_EQ(converted.warning,
              std::string("Population 2 is not on population 1's map: ") + c.difference +
                  ". The data set opens without it and the populations after it. ");
    const LoadedMcd loaded = LoadMcdText(converted.text, "x_csv_In.mcd");
    // The reader too takes a foreign map as a warning: it returns 1 and keeps the populations
    // before the one that does not fit.
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_EQ(loaded.data->m_populationCount, 1);
    EXPECT_EQ(loaded.data->m_warnings,
              std::string("The population file <x-P2.mcd> is not on the data set's map: ") +
                  c.reader + "; 1 population(s) are used. ");
  }
}

// A header not in the layout gives the empty text (the wizard's format
// message); a count that is not a whole number, or that the table does not
// hold, names its line and text.
TEST_F(CsvImport, RefusesHeadersAndTablesThatDoNotFitTheLayout) {
  // Cut just before the row of marker names, so the header is complete and the table has no rows
  // at all.
  const std::string header_only = kSnpCsv.substr(0, kSnpCsv.find(",m1"));
  struct Case {
    std::string csv;
    std::string error;
  };
  const std::vector<Case> cases = {
      {Replaced(kSnpCsv, "#START#", "START"), ""},
      {Replaced(kSnpCsv, "#END#", "#STOP#"), ""},
      {Replaced(kSnpCsv, "SNPS,Y\n", "SNPS,Y\nextra\n"), ""},
      {Replaced(kSnpCsv, "Symbols,A,H,B,C,D,-", "Symbols,A,H"), ""},  // fewer than six symbols
      {Replaced(kSnpCsv, "Populations,1", "Populations,0"),
       "the CSV file, line 2: '0' (field 2) is not a whole number of at least 1"},
      {Replaced(kSnpCsv, "Populations,1", "Populations,2147483647"),
       "the CSV file, line 2: 2147483647 populations need more rows than the table has (7)"},
      {Replaced(kSnpCsv, "SampleSize,3", "SampleSize,"),
       "the CSV file, line 3: the line lists 0 sample sizes, 1 are needed"},
      {Replaced(kSnpCsv, "SampleSize,3", "SampleSize, "),
       "the CSV file, line 3: '' (field 2) is not a whole number of at least 1"},
      {Replaced(kSnpCsv, "SampleSize,3", "SampleSize,4"),  // one row short
       "the CSV file, line 3: population 1's sample size 4 needs more rows than the table has left (3)"},
      {Replaced(kSnpCsv, "Traits,1", "Traits,one"),
       "the CSV file, line 4: 'one' (field 2) is not a whole number of at least 0"},
      {Replaced(kSnpCsv, "Markers,2,1", "Markers,2"),  // fewer counts than chromosomes
       "the CSV file, line 6: the line lists 1 marker counts, 2 are needed"},
      {Replaced(kSnpCsv, "Markers,2,1", "Markers,2,3"),  // more columns than the table has
       "the CSV file, line 6: population 1's markers, 1 traits and 1 other traits need 8 columns, the "
       "table has 6"},
      {Replaced(kSnpCsv, "Markers,2,1", "Markers,1000,1000"),  // no overflow
       "the CSV file, line 6: population 1's markers, 1 traits and 1 other traits need 2003 "
       "columns, the table has 6"},
      {Replaced(kSnpCsv, "Markers,2,1", "Markers,2,99999999999"),
       "the CSV file, line 6: '99999999999' (field 3) is not a whole number of at least 1"},
      {header_only, "the CSV file, line 2: 1 populations need more rows than the table has (0)"},
      {Replaced(kSnpCsv, "OTraits,1\n", "\n"),  // a blank header line
       "the CSV file, line 11: the line lists 0 other-trait counts, 1 are needed"},
      // An empty line is a row of empty cells: one among the individuals
      // pushes the last one out.
      {Replaced(kSnpCsv, "A17,", "\nA17,"),
       "the CSV file, line 3: the table holds more rows than the populations' sample sizes give it: row 8 "
       "of the table (cell '3', column 1) lies beyond population 1's 3 individuals (line 19 of the file is "
       "empty, and an empty line is a row of empty cells)"},
  };
  for (const Case& c : cases) {
    folder().Write("bad.csv", c.csv);
    const ConvertedText converted = ImportSnpCsv(folder().File("bad.csv"), folder().File("bad.mcd"));
    // The text is empty in both kinds of refusal; only the error tells them apart. Where the
    // layout itself is wrong the error is empty as well, so a caller cannot take an empty error
    // for success.
    EXPECT_EQ(converted.text, "") << c.error;
    EXPECT_EQ(converted.error, c.error);
    EXPECT_FALSE(Exists("bad-P1.mcd")) << c.error;
  }

  folder().Write("snp.csv", kSnpCsv);
  // The folder "none" does not exist. The message names the population file rather than the
  // target, since that is the file ImportSnpCsv creates.
  const ConvertedText unwritable = ImportSnpCsv(folder().File("snp.csv"), folder().File("none/t.mcd"));
  EXPECT_EQ(unwritable.text, "");
  EXPECT_EQ(unwritable.error, "Veltrixpad cannot create the file <" + folder().File("none/snp-P1.mcd") + ">. ");
}

// What a source-data file cannot hold is refused with the reason, and no file
// is written.
TEST_F(CsvImport, RefusesSymbolsAndNamesThatTheSourceFileCannotHold) {
  struct Case {
    const char* from;
    const char* to;
    const char* error;
  };
  // Columns are counted with the individuals' names as column 1, so m3 given twice stands in
  // columns 3 and 4, and weight and sex in columns 5 and 6. A chromosome's name stands above its
  // first marker, which puts c1 in column 2. Where two classes share a symbol, the earlier one in
  // the symbol line is the one the file would be read as.
  const Case cases[] = {
      {"Symbols,A,H,B,C,D,-", "Symbols,CC,not CC,B,C,D,-",
       "The genotype symbol 'not CC' of Aa (line 10 of the CSV file) cannot be written to a source "
       "data file: it holds a blank. "},
      {"Symbols,A,H,B,C,D,-", "Symbols,A,H,B,C`,D,-",
       "The genotype symbol 'C`' of A- (line 10 of the CSV file) cannot be written to a source "
       "data file: it holds a backquote, which the file drops. "},
      {"Missing,.", "Missing,n/a//",
       "The missing-trait symbol 'n/a//' (line 9 of the CSV file) cannot be written to a source "
       "data file: it holds '//', which begins a comment in the file. "},
      {"3,A,A,H", "3,A,A A,H",
       "The genotype symbol 'A A' of individual 3, marker m2 (population 1 of the CSV file) cannot "
       "be written to a source data file: it holds a blank. "},
      {",m1,m2,m3", ",m1,m3,m3",
       "Marker name 'm3' is given twice: column 3 and column 4 of population 1's marker names in "
       "the CSV file. "},
      // Two classes of one symbol: every genotype of the second would read
      // as the first.
      {"Symbols,A,H,B,C,D,-", "Symbols,A,H,B,-,D,-",
       "The genotype symbol '-' of -- (line 10 of the CSV file) is the symbol of A- too: a source "
       "data file would read every -- as A-. Give each class a symbol of its own. "},
      {"Symbols,A,H,B,C,D,-", "Symbols,2,2,0,12,10,-1",
       "The genotype symbol '2' of Aa (line 10 of the CSV file) is the symbol of AA too: a source "
       "data file would read every Aa as AA. Give each class a symbol of its own. "},
      // Names and values are single words of the file.
      {",m1,m2,m3", ",m1,m`2,m3",
       "The marker name 'm`2' (population 1's marker names, column 3 of the CSV file) cannot be "
       "written to a source data file: it holds a backquote, which the file drops. "},
      {",c1,,c2", ",chr 1,,c2",
       "The chromosome name 'chr 1' (population 1's chromosome names, column 2 of the CSV file) "
       "cannot be written to a source data file: it holds a blank. "},
      {",weight,sex", ",body weight,sex",
       "The trait name 'body weight' (population 1's trait names, column 5 of the CSV file) cannot "
       "be written to a source data file: it holds a blank. "},
      {",weight,sex", ",weight,-sex",
       "The other-trait name '-sex' (population 1's other-trait names, column 6 of the CSV file) "
       "cannot be written to a source data file: it begins with '-', which the file reads as the "
       "mark of a keyword. "},
      {"A17,H", "A 17,H",
       "The individual name 'A 17' (population 1, individual 2 of the CSV file) cannot be written to "
       "a source data file: it holds a blank. "},
      {"1.5,M", "1 5,M",
       "The value '1 5' of individual 17, trait weight (population 1 of the CSV file) cannot be "
       "written to a source data file: it holds a blank. "},
      {"2.5,M", "2.5,not M",
       "The value 'not M' of individual 3, other trait sex (population 1 of the CSV file) cannot be "
       "written to a source data file: it holds a blank. "},
  };
  for (const Case& c : cases) {
    folder().Write("bad.csv", Replaced(kSnpCsv, c.from, c.to));
    // The target is bad.mcd and the population file bad-P1.mcd. Only the latter is looked for
    // below, because it is what this function writes itself.
    const ConvertedText converted = ImportSnpCsv(folder().File("bad.csv"), folder().File("bad.mcd"));
    EXPECT_EQ(converted.text, "") << c.to;
    EXPECT_EQ(converted.error, c.error);
    EXPECT_FALSE(Exists("bad-P1.mcd")) << c.to;
  }
}

// The same population without SNP data: its positions are a genetic map.
const std::string kMapCsv = Replaced(kSnpCsv, "SNPS,Y\n", "");

// What the source-data reader would refuse, or what the file would lose, is
// refused up front, naming where it stands; nothing is written.
TEST_F(CsvImport, RefusesWhatTheReaderWouldRefuseOrTheFileLose) {
  struct Case {
    std::string from;
    std::string to;
    std::string error;
  };
  // These cases use the table without SNP data, whose positions are already in cM and can be held
  // against the 100000 cM limit before anything is written. The limit applies to the running sum
  // too: the intervals 60000 and 40000.00001 are each within it, but their sum 100000.00001 is
  // not. Sample size 3001 and 501 chromosomes are refused by their own limits although the table
  // is also far too small for them, so the limits are checked first.
  const Case cases[] = {
      {"SampleSize,3", "SampleSize,3001",
       "the CSV file, line 3: '3001' (field 2) is more than the 3000 individuals a data set holds"},
      {"SampleSize,3", "SampleSize,0", "the CSV file, line 3: '0' (field 2) is not a whole number of at least 1"},
      {"Chromosomes,2\nMarkers,2,1", "Chromosomes,0\nMarkers,",
       "the CSV file, line 5: '0' (field 2) is not a whole number of at least 1"},
      {"Chromosomes,2\nMarkers,2,1", "Chromosomes,501\nMarkers,2,1",
       "the CSV file, line 5: '501' (field 2) is more than the 500 chromosomes a data set holds"},
      {"Markers,2,1", "Markers,3,0",  // a chromosome without markers
       "the CSV file, line 6: '0' (field 3) is not a whole number of at least 1"},
      {"Cross,B1", "Cross,B5", "the CSV file, line 8: Cross type <B5> is not valid (valid example: B1,SF2 etc.)"},
      {"Cross,B1", "Cross,B1 x",
       "the CSV file, line 8: the cross type 'B1 x' cannot be written to a source data file: it holds a blank"},
      {"Traits,1\nChromosomes,2\nMarkers,2,1\nMapFunction,HALDANE\nCross,B1\nMissing,.\n"
       "Symbols,A,H,B,C,D,-\nOTraits,1",
       "Traits,0\nChromosomes,2\nMarkers,2,1\nMapFunction,HALDANE\nCross,B1\nMissing,.\n"
       "Symbols,A,H,B,C,D,-\nOTraits,0",
       "the CSV file, line 4: population 1 has no traits, and line 11 gives it no other traits: a data set "
       "needs one or the other"},
      {"OTraits,1", "OTraits,1001",
       "the CSV file, line 11: '1001' (field 2) is more than the 1000 other traits a data set holds"},
      {",c1,,c2", ",c1//x,,c2",
       "The chromosome name 'c1//x' (population 1's chromosome names, column 2 of the CSV file) cannot "
       "be written to a source data file: it holds '//', which begins a comment in the file. "},
      {"1.5,M", "abc,M",
       "The value 'abc' of individual 17, trait weight (population 1 of the CSV file) is not a number, "
       "nor the missing-trait symbol '.'. "},
      {"1.5,M", "1.5.2,M",
       "The value '1.5.2' of individual 17, trait weight (population 1 of the CSV file) is not a number, "
       "nor the missing-trait symbol '.'. "},
      {"position,0,12.5,3", "position,0,1e20,3",
       "The position 1e20 cM of marker m2 (population 1's positions, column 3 of the CSV file) lies more "
       "than 100000 cM from 0, farther than any genetic map reaches. "},
      // The position as written: "%g" showed it as the bound it breaks.
      {"position,0,12.5,3", "position,0,100000.00001,3",
       "The position 100000.00001 cM of marker m2 (population 1's positions, column 3 of the CSV file) "
       "lies more than 100000 cM from 0, farther than any genetic map reaches. "},
      {"position,0,12.5,3", "position,0,12.5cM,3",
       "The position '12.5cM' of marker m2 (population 1's positions, column 3 of the CSV file) is not a "
       "number. "},
      {"position,0,12.5,3", "position,0,,3",
       "The position '' of marker m2 (population 1's positions, column 3 of the CSV file) is not a number. "},
      {"position,0,12.5,3", "interval,60000,40000.00001,3",
       "The position 100000.00001 cM of marker m2 (population 1's positions, column 3 of the CSV file) lies more "
       "than 100000 cM from 0, farther than any genetic map reaches. "},
      {"position,0,12.5,3", "interval,0,x,3",
       "The interval 'x' of marker m2 (population 1's positions, column 3 of the CSV file) is not a "
       "number. "},
      // A row beyond the sample size would be lost.
      {"3,A,A,H,2.5,M\n", "3,A,A,H,2.5,M\ni4,H,H,A,3.5,F\n",
       "the CSV file, line 3: the table holds more rows than the populations' sample sizes give it: row 8 "
       "of the table (cell 'i4', column 1) lies beyond population 1's 3 individuals"},
  };
  // A table of 3001 individuals, more than a data set holds.
  std::string many = Replaced(kMapCsv.substr(0, kMapCsv.find("17,A,H")), "SampleSize,3", "SampleSize,3001");
  // The individuals are generated to match the stated sample size, so the table agrees with its
  // header and the limit of 3000 is the only rule it breaks.
  for (int i = 1; i <= 3001; ++i) many += FormatText("i%d,A,H,A,%d.5,M\n", i, i);
  folder().Write("many.csv", many);
  EXPECT_EQ(ImportCsv(folder().File("many.csv"), folder().File("many_csv_In.mcd")).message,
            "the CSV file, line 3: '3001' (field 2) is more than the 3000 individuals a data set holds");
  EXPECT_FALSE(Exists("many_csv_In.mcd"));
  EXPECT_FALSE(Exists("many-P1.mcd"));

  for (const Case& c : cases) {
    const std::string csv = Replaced(kMapCsv, c.from, c.to);
    // A replacement that changed nothing would leave the sound table and test no refusal at all.
    // Stopping here points to the case's own text instead of to the importer.
    ASSERT_NE(csv, kMapCsv) << c.to;
    folder().Write("bad.csv", csv);
    const ImportRouteResult result = ImportCsv(folder().File("bad.csv"), folder().File("bad_csv_In.mcd"));
    EXPECT_EQ(result.message, c.error) << c.to;
    // ImportCsv has two files to answer for, the population's and the target, and a refusal must
    // leave neither.
    EXPECT_FALSE(Exists("bad-P1.mcd")) << c.to;
    EXPECT_FALSE(Exists("bad_csv_In.mcd")) << c.to;
  }
}

// What the checks let through and the reader still refuses is caught when
// the files written are read back: SNP positions are known in cM only once
// the reader has rescaled them. Nothing is left behind.
TEST_F(CsvImport, TheRouteReadsBackEveryFileBeforeItIsInPlace) {
  // 1e308 is still a finite double, so it passes as a number. It becomes infinite only when the
  // reader scales the SNP positions to cM, which the checks on the CSV do not foresee.
  folder().Write("far.csv", Replaced(kSnpCsv, "position,0,12.5,3", "position,0,1e308,3"));
  const ImportRouteResult far = ImportCsv(folder().File("far.csv"), folder().File("far_csv_In.mcd"));
  EXPECT_EQ(far.message,
            "Marker position inf cM of marker m2 on chromosome 1 is not a finite number (line 'm2 1e308'), "
            "Wrong source file format, operation failed. ");
  // The names with ~ are looked for as well, so a failed import leaves neither a finished file nor
  // a working copy.
  for (const char* name : {"far-P1.mcd", "far-P1.mcd~", "far_csv_In.mcd", "far_csv_In.mcd~"})
    EXPECT_FALSE(Exists(name)) << name;

  // Rows of empty cells below the table, an empty missing-trait symbol (the
  // default ".") and a byte-order mark are taken as they are meant.
  const std::string sound = kMapCsv + ",,,,,\n";
  // The added line is row 8 of a table for three individuals. It is let through because its cells
  // are all empty, while the row "i4,H,H,A,3.5,F" in the same place is refused in the test above.
  folder().Write("sound.csv", sound);
  const ImportRouteResult imported = ImportCsv(folder().File("sound.csv"), folder().File("sound_csv_In.mcd"));
  ASSERT_EQ(imported.message, "");
  const std::string written = folder().Read("sound_csv_In.mcd");
  EXPECT_EQ(LoadMcdText(written).Failure(), "");
  // "Missing," and "Missing" alone both stand for the default symbol, and the three bytes EF BB BF
  // in front of #START# must not keep it from being recognized. Comparing with the file written
  // for the plain table requires equal output, not merely a successful import.
  for (const std::string& variant :
       {Replaced(sound, "Missing,.", "Missing,"), Replaced(sound, "Missing,.", "Missing"), "\xEF\xBB\xBF" + sound}) {
    folder().Write("variant.csv", variant);
    const ImportRouteResult same = ImportCsv(folder().File("variant.csv"), folder().File("variant_csv_In.mcd"));
    ASSERT_EQ(same.message, "") << variant.substr(0, 20);
    EXPECT_EQ(folder().Read("variant_csv_In.mcd"), written);
  }
}

// Damaged CSV files: the route may refuse them, but what it writes always
// reads, and a refusal leaves no file behind.
TEST_F(CsvImport, TheRouteNeverLeavesAFileTheReaderRefuses) {
  // The standard fixes the sequence mt19937 gives for a seed, so every run damages the tables in
  // the same way and a failing number k can be repeated.
  std::mt19937 random(20261216);
  // Commas and line breaks shift cells and rows, slashes and the backquote have a meaning of their
  // own in the source file, and digits alter counts and values. This is an array of characters and
  // not a string, so sizeof is exactly their number and '\0' is drawn like the others.
  const char replacements[] = {',', '\n', ' ', '/', '*', '`', '\0', '-', '9', 'x', '.', 'e', '0'};
  int written = 0;
  for (int k = 0; k < 150; ++k) {
    std::string csv = kMapCsv;
    // Since C++17 the right side of an assignment is evaluated first, so the replacement is drawn
    // before the position with any compiler. Both changes may hit one place or put back the same
    // character, so some tables differ in one character or in none.
    for (int flip = 0; flip < 2; ++flip) csv[random() % csv.size()] = replacements[random() % sizeof replacements];
    const std::string name = "fz" + std::to_string(k);
    folder().Write(name + ".csv", csv);
    const ImportRouteResult result = ImportCsv(folder().File(name + ".csv"), folder().File(name + "_In.mcd"));
    const bool ok = result.ok();
    for (const std::string& file : {name + "_In.mcd", name + "-P1.mcd"}) {
      // Each file must exist exactly when the route reports success. That rules out both a success
      // without its files and a refusal that leaves one of them behind.
      EXPECT_EQ(Exists(file), ok) << file << ": " << result.message;
      EXPECT_FALSE(Exists(file + "~")) << file;
      if (ok) {
        // The two files are opened separately, each under its own path, since each has to be
        // readable by itself.
        EXPECT_EQ(LoadMcdText(folder().Read(file), folder().File(file)).Failure(), "") << file;
      }
    }
    written += ok ? 1 : 0;
  }
  // If every damaged table were refused, the loop would never open a file with the reader and
  // would pass without testing that half of the promise.
  EXPECT_GT(written, 0);
}

}  // namespace
