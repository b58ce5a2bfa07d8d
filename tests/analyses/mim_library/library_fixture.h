#pragma once
// Simulated crosses for the MIM library's tests, taken the road of the MIM
// window: a ".mcd" text loaded as a data set, its map and cross converted
// into the engine's "tmp.00m" and "tmp.00c" in a scratch folder, the model
// written to "mimrlt.eqt"; then the library called with its argument
// buffers, and "NewModel.txt" read back with the window's reader.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "analyses/mim/mim_model_text.h"
#include "analyses/mim_library/mulvix.h"
#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/engine_temp_files.h"
#include "engine/modules/linkgen.h"
#include "engine/modules/popugen.h"
#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "../../dataset/mcd_test_support.h"
#include "../../foundation/in_scratch_folder.h"
#include "library_cross.h"

class LibraryTest : public InScratchFolder {
 public:
  LibraryTest() {
    modules_.add("Linkgen", engine::linkgen_main);
    modules_.add("Popugen", engine::popugen_main);
  }
  ~LibraryTest() override { std::fclose(quiet_); }

  // Loads the cross as the workbench does and writes the engine's files.
  void Prepare(const LibraryCross& cross) { PrepareText(cross.McdText()); }
  // The same for a cross's ".mcd" text.
  void PrepareText(const std::string& mcdText) {
    loaded_ = LoadMcdText(mcdText);
    ASSERT_EQ(loaded_.result, 1) << loaded_.Failure();
    ConvertMapForEngine(drivers_, Data(), TraitValues::kRaw, kSourceFormatMap, kEngineMapFile);
    ConvertCrossForEngine(drivers_, Data(), TraitValues::kRaw, kSourceFormatCross,
                          kEngineCrossFile);
    ASSERT_TRUE(Exists("tmp.00m") && Exists("tmp.00c"));
  }
  const CSourceData& Data() const { return *loaded_.data; }
  CSourceData& MutableData() { return *loaded_.data; }

  // The window's command of a work code for trait 1.
  static std::string Command(const std::string& code, const std::string& settings =
                                                          "-d 2.0 -S 1") {
    return "Mulscan -i tmp.00c -o mimrlt.txt -e veltrix.log -m tmp.00m -E mimrlt.eqt "
           "-O veltrix.mqt -s 4366417612 -t 1  -q 18 -k 36 " +
           settings + " -L 0.0 -I " + code + " -p 0";
  }

  // Calls Mulscan with the command's words and the words behind them, in
  // buffers of 512 bytes as the drivers make them; returns buffers 0-7.
  static std::array<std::string, 8> Call(const std::string& command,
                                         const std::string& extra = "2 1 3") {
    std::vector<std::string> words;
    for (const std::string* text : {&command, &extra}) {
      int position = -1;
      for (std::string word = GetNextToken(position, *text); !word.empty();
           word = GetNextToken(position, *text)) {
        words.push_back(word);
      }
    }
    std::vector<std::array<char, 512>> buffers(words.size() + 4);
    std::vector<char*> argv;
    for (size_t k = 0; k < buffers.size(); ++k) {
      buffers[k].fill('\0');
      if (k < words.size()) std::snprintf(buffers[k].data(), 512, "%s", words[k].c_str());
      argv.push_back(buffers[k].data());
    }
    int counted = 0;
    for (int position = -1; !GetNextToken(position, command).empty();) ++counted;
    Mulvix::Mulscan(counted, argv.data());
    std::array<std::string, 8> result;
    for (int k = 0; k < 8; ++k) result[k] = buffers[k].data();
    return result;
  }

  // Writes the model to "mimrlt.eqt" as the window does.
  void WriteModel(const std::vector<CMimQtlRow>& qtl, const std::vector<CMimEpistasisRow>& pairs) {
    ASSERT_TRUE(WriteMimModelFile(0, static_cast<int>(qtl.size()), qtl.data(),
                                  static_cast<int>(pairs.size()), pairs.data(), Data(), 0.0, 0.0));
  }

  struct ReadModel {
    int result = 0;
    std::vector<CMimQtlRow> qtl;
    std::vector<CMimEpistasisRow> pairs;
    double loglik = 0.0;
    double bic = 0.0;
  };
  // "NewModel.txt" as the window's reader reads it.
  ReadModel ReadNewModel() const {
    ReadModel read;
    std::vector<CMimQtlRow> qtl(kMimMaxQtlRows);
    std::vector<CMimEpistasisRow> pairs(kMimMaxPairRows);
    int qtlCount = 0;
    int pairCount = 0;
    double criteria[2] = {0.0, 0.0};
    read.result = ReadNewModelFile(qtlCount, qtl.data(), pairCount, pairs.data(), Data(), criteria);
    read.qtl.assign(qtl.begin(), qtl.begin() + qtlCount);
    read.pairs.assign(pairs.begin(), pairs.begin() + pairCount);
    read.loglik = criteria[0];
    read.bic = criteria[1];
    return read;
  }

  static CMimQtlRow Qtl(int chromosome, double position) {
    CMimQtlRow row;
    row.chromosome = chromosome;
    row.position = position;
    return row;
  }
  static CMimEpistasisRow Pair(int first, int second, int aa, int ad = 0, int da = 0, int dd = 0) {
    CMimEpistasisRow row;
    row.qtl1 = first;
    row.qtl2 = second;
    row.flagAA = aa;
    row.flagAD = ad;
    row.flagDA = da;
    row.flagDD = dd;
    return row;
  }

 private:
  engine::ModuleRegistry modules_;
  BayesianIntervalMapping bayesian_;
  FILE* quiet_ = std::tmpfile();
  EngineDrivers drivers_{modules_, bayesian_, {nullptr, quiet_, quiet_}};
  LoadedMcd loaded_;
};
