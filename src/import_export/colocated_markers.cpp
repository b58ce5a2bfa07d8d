#include "import_export/colocated_markers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include "foundation/text_scan.h"
#include "import_export/anchor_markers.h"
#include "import_export/import_files.h"

namespace {

struct MapEntry {
  int chromosome = 0;  // ordinal from 0; -1 once removed
  std::string name;
  double interval = 0.0;
  std::size_t line = 0;  // where its map line starts
};

std::size_t LineStart(const std::string& text, std::size_t at) {
  const std::size_t feed = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
  return feed == std::string::npos ? 0 : feed + 1;
}

// The marker lines of the map, from its first "-Chromosome" line up to the
// line "-stop".
std::vector<MapEntry> ReadMapEntries(const std::string& map_text) {
  std::vector<MapEntry> entries;
  const std::size_t first = map_text.find("-Chromosome");
  if (first == std::string::npos) return entries;
  int chromosome = -1;
  int position = static_cast<int>(LineStart(map_text, first));
  while (true) {
    const std::size_t start = LineStart(map_text, std::min<std::size_t>(
        map_text.find_first_not_of(" \r\n", static_cast<std::size_t>(position)), map_text.size()));
    const std::string line = GetNextLine(position, map_text);
    if (line.empty() || TrimWhitespace(line) == "-stop") break;
    const std::vector<std::string> tokens = LineTokens(line);
    if (tokens.empty()) continue;  // a line of tabs only
    if (tokens.front() == "-Chromosome") {
      ++chromosome;
      continue;
    }
    entries.push_back({chromosome, tokens.front(),
                       tokens.size() > 1 ? std::atof(tokens[1].c_str()) : 0.0, start});
  }
  return entries;
}

void MarkColocated(std::vector<MapEntry>& entries) {
  for (std::size_t k = 0; k + 1 < entries.size(); ++k) {
    if (std::fabs(entries[k].interval) < 1e-6 && entries[k + 1].chromosome == entries[k].chromosome) {
      entries[k].chromosome = -1;
    }
  }
}

void RewriteMaximum(std::string& map_text, const std::vector<MapEntry>& entries) {
  const std::size_t keyword = map_text.find("-maximum");
  if (keyword == std::string::npos) return;
  const std::vector<std::string> tokens = TokensOfLineAt(map_text, keyword);
  if (tokens.size() < 2) return;
  std::map<int, int> kept;
  int largest = 0;
  for (const MapEntry& entry : entries) {
    if (entry.chromosome >= 0) largest = std::max(largest, ++kept[entry.chromosome]);
  }
  const std::size_t value = map_text.find(tokens[1], keyword);
  map_text.replace(value, tokens[1].size(), std::to_string(largest));
}

// The marker block of the cross text rebuilt in map order: each row on one
// line, the lines it spanned each behind a blank, a removed marker's row
// behind "// ".
void RebuildMarkerRows(std::string& cross_text, const std::vector<MapEntry>& entries) {
  const std::optional<MarkerBlock> block = ReadMarkerBlock(cross_text);
  if (!block) return;
  std::map<std::string, std::size_t> rows;  // the first row of each name
  for (std::size_t r = 0; r < block->rows.size(); ++r) rows.emplace(block->rows[r].name, r);

  std::string rebuilt = cross_text.substr(0, cross_text.find("-start markers")) + "-start markers\n";
  for (const MapEntry& entry : entries) {
    const auto row = rows.find(entry.name);
    if (row == rows.end()) continue;
    const std::size_t start = block->rows[row->second].position;
    const std::size_t end =
        row->second + 1 < block->rows.size() ? block->rows[row->second + 1].position : block->end;
    const std::string text = cross_text.substr(start, end - start);
    if (entry.chromosome < 0) rebuilt += "// ";
    int position = 0;
    for (std::string line = GetNextLine(position, text); !line.empty();
         line = GetNextLine(position, text)) {
      rebuilt += " " + line;
    }
    rebuilt += "\n";
  }
  rebuilt += cross_text.substr(block->end);
  cross_text = std::move(rebuilt);
}

}  // namespace

void RemoveColocatedMarkers(std::string& map_text, std::string& cross_text) {
  std::vector<MapEntry> entries = ReadMapEntries(map_text);
  MarkColocated(entries);
  // From the back, so that the places of the earlier lines stay valid.
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    if (entry->chromosome < 0) map_text.insert(entry->line, "//");
  }
  RewriteMaximum(map_text, entries);
  RebuildMarkerRows(cross_text, entries);
}
