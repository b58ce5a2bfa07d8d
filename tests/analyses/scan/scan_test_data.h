#pragma once
// Data sets for the scan tests, loaded the way the document opens a ".mcd"
// file: header check, a data set of the header's size, then the reader.

#include <memory>
#include <sstream>
#include <string>

#include "dataset/mcd_text.h"
#include "dataset/source_data.h"
#include "foundation/whole_file.h"

struct LoadedData {
  std::unique_ptr<CSourceData> data;  // null when the text does not read
  std::string message;
};

inline LoadedData LoadMcd(const std::string& text) {
  LoadedData loaded;
  int individuals = 0;
  int chromosomes = 0;
  int markers = 0;
  loaded.message = CheckSourceHeader(text, individuals, chromosomes, markers);
  if (!loaded.message.empty()) return loaded;
  auto data = std::make_unique<CSourceData>(individuals, chromosomes, markers);
  std::ostringstream trait_file;
  if (data->ReadMcd(trait_file, text, "y") != 1) {
    loaded.message = data->m_errorText;
    return loaded;
  }
  loaded.data = std::move(data);
  return loaded;
}

// A data set of tests/data/dataset.
inline std::string ScanFixture(const std::string& name) {
  return ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/dataset/" + name);
}
