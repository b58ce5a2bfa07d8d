/*
 * Prepares the separate scan of the X chromosome by deriving a second cross file from the engine's
 * own and pointing a command at it. WriteXChromosomeCross needs the engine's cross file to be
 * written already, and must run before a command changed by UseXChromosomeCross does. For an X
 * chromosome without a usable cross there is an empty result block to append instead.
 */
#include "analyses/scan/x_chromosome_scan.h"

#include <fstream>
#include <string_view>
#include <vector>

#include "analyses/scan/engine_work_files.h"
#include "analyses/scan/unproduced_scores.h"
#include "dataset/source_data.h"
#include "dataset/x_chromosome_cross.h"
#include "foundation/cross_type.h"
#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "foundation/user_error.h"
#include "foundation/whole_file.h"

void WriteXChromosomeCross(const CSourceData& data) {
  const std::string source = ReadTextFileChars(kEngineCrossFile);
  std::string copy;
  bool cross_replaced = false;
  for (std::string_view line : SplitLines(source)) {
    // Copying stops at the end mark because "-e" and "-q" are added again below; the mark counts
    // only behind the "-cross" line.
    if (cross_replaced && (line == "-e" || line == "-q")) break;
    if (!cross_replaced && line.starts_with("-cross")) {
      copy += FormatText("-cross   %s   is the type of cross\n", data.m_xChromosomeWord.c_str());
      cross_replaced = true;
      continue;
    }
    copy.append(line).push_back('\n');
  }
  std::vector<GenotypeClasses> produced(static_cast<std::size_t>(data.m_chromosomeCount),
                                        kEveryGenotypeClass);
  // m_xChromosome serves as an index, so the data set must have an X chromosome. The other
  // chromosomes keep every class, which leaves their lines unchanged.
  produced[static_cast<std::size_t>(data.m_xChromosome)] = XChromosomeClasses(data);
  WriteTextFile(WithUnproducedScoresMissing(copy, produced) + "-e\n-q\n", kXChromosomeCrossFile);
}

void UseXChromosomeCross(std::string& command) {
  const std::string input = std::string("-i ") + kEngineCrossFile;
  // A command without this exact input option stays as it is.
  const std::size_t at = command.find(input);
  if (at != std::string::npos)
    command.replace(at, input.size(), std::string("-i ") + kXChromosomeCrossFile);
}

bool XChromosomeLeftOut(const CSourceData& data) {
  return !XChromosomeCrossProblem(data).empty();
}

void AppendLeftOutXChromosomeBlock(const std::string& result_path) {
  std::ofstream file(result_path, std::ios::binary | std::ios::app);
  if (!file) throw FileError(result_path, CannotCreateFileMessage(result_path));
  file << "\n#  The X chromosome is left out: it has no cross to be scanned with.\n-s\n-e\n";
}
