/*
 * Writes the text whole, closing before the last check so that a failed flush is reported too.
 */
#include "analyses/multitrait_mim/mt_mim_text_file.h"

#include <fstream>

std::string WriteMtMimTextFile(const std::string& text, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return CannotCreateFileMessage(path);
  out << text;
  out.close();
  return out ? std::string() : CannotCreateFileMessage(path);
}
