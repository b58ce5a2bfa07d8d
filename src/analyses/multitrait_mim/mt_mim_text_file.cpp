#include "analyses/multitrait_mim/mt_mim_text_file.h"

#include <fstream>

#include "foundation/format_text.h"

std::string CannotCreateFileMessage(const std::string& path) {
  return FormatText("Veltrixpad cannot create the file <%s>. ", path.c_str());
}

std::string WriteMtMimTextFile(const std::string& text, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return CannotCreateFileMessage(path);
  out << text;
  out.close();
  return out ? std::string() : CannotCreateFileMessage(path);
}
