/*
 * Splits paths by plain text search, without touching the file system, and builds window titles
 * from the parts. GetPathPart finds the last separator once and derives the directory and file
 * name from it; MakeDataTitle joins two of those parts with the analysis name looked up by kind.
 */
#include "foundation/path_parts.h"

#include "foundation/format_text.h"

namespace {

std::string::size_type LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

const char* AnalysisName(int kind) {
  switch (kind) {
    case 0:
      return "Source Data";
    case 1:
      return "Single Marker Analysis";
    case 2:
      return "Interval Mapping";
    case 3:
      return "Composite Interval Mapping";
    case 4:
      return "Multiple Interval Mapping";
    case 41:
      return "Multiple Interval Mapping (DIII)";
    case 42:
      return "Multiple Population - Environment or Trait MIM";
    case 5:
      return "Bayesian Interval Mapping";
    case 6:
      return "Multiple Trait IM Analysis";
    case 7:
      return "Multiple Trait CIM Analysis";
    case 8:
      return "Category Trait Analysis";
    case 82:
      return "Category Trait IM";
    case 9:
      return "Multiple Interval Mapping using Score Test";
    default:
      return "";
  }
}

}  // namespace

std::string GetPathPart(const std::string& path, int mode) {
  const auto separator = LastSeparator(path);
  const std::string file_name = separator == std::string::npos ? path : path.substr(separator + 1);
  switch (mode) {
    case 0:
      // The separator is dropped, so a file directly under the root, "/x.mcd", gives an empty
      // directory, just as a bare "x.mcd" does.
      return separator == std::string::npos ? std::string() : path.substr(0, separator);
    case 1:
      return file_name;
    case 2: {
      const auto dot = file_name.rfind('.');
      return dot == std::string::npos ? std::string() : file_name.substr(0, dot);
    }
    case 3: {
      const auto dot = file_name.rfind('.');
      return dot == std::string::npos ? std::string() : file_name.substr(dot + 1);
    }
    case 4: {
      // Searches the whole path, not file_name: "/a.b/c" gives "/a", while mode 2 gives an empty
      // string for it.
      const auto dot = path.rfind('.');
      return dot == std::string::npos ? std::string() : path.substr(0, dot);
    }
    default:
      return path;
  }
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string MakeDataTitle(const std::string& path, int kind) {
  // The slash is part of the format, so "x.mcd" with kind 1 becomes "/x.mcd ---------- Single
  // Marker Analysis".
  return FormatText("%s/%s.mcd ---------- %s", GetPathPart(path, 0).c_str(),
                    GetPathPart(path, 2).c_str(), AnalysisName(kind));
}
