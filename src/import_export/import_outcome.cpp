#include "import_export/import_outcome.h"

#include <fstream>

#include "import_export/import_files.h"

bool WriteImportFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file << text;
  file.close();
  return static_cast<bool>(file);
}
