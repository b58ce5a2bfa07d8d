#include "analyses/scan/chromosome_scan_positions.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "analyses/category/category_searches.h"
#include "analyses/category/category_trait_data.h"
#include "analyses/scan/mapping_model.h"
#include "analyses/scan/x_chromosome_scan.h"
#include "dataset/source_data.h"
#include "dataset/x_chromosome_cross.h"
#include "engine/core/map_writers.h"
#include "engine/core/number_text.h"
#include "engine/modules/linkgen.h"
#include "engine/modules/test_positions.h"
#include "foundation/format_text.h"
#include "foundation/map_function_parameters.h"

namespace {

// Why a chromosome has no position to scan (kScanned: it has one).
enum class Reason {
  kScanned,
  kSingleMarker,
  kOnePosition,
  kCloseNeighbours,
  kCloseOutOfOrder,
  kShortenedByMapFunction,
  kLastNotBehindFirst,
  kLastBeforeFirstInWholeCm,
};

// A reason as the message of one chromosome says it (behind "has no
// position to scan: ") and as the message of every chromosome lists it
// (behind "each has ").
struct ReasonTexts {
  const char* sentence;
  const char* each_has;
};

ReasonTexts TextsOf(Reason reason) {
  switch (reason) {
    case Reason::kSingleMarker:
      return {"it has a single marker.", "a single marker"};
    case Reason::kOnePosition:
      return {"all its markers sit at one position.", "all its markers at one position"};
    case Reason::kCloseNeighbours:
      return {"its neighbouring markers lie at most 0.01 cM apart.",
              "its neighbouring markers at most 0.01 cM apart"};
    case Reason::kCloseOutOfOrder:
      return {"its markers are out of order, and none lies more than 0.01 cM behind the one "
              "before it.",
              "its markers out of order, none more than 0.01 cM behind the one before it"};
    case Reason::kShortenedByMapFunction:
      return {"the map function shortens its marker intervals longer than 0.01 cM to 0.01 cM or "
              "less in the engine's map, and the first position of an interval lies 0.01 cM "
              "into it.",
              "marker intervals longer than 0.01 cM that the map function shortens to 0.01 cM "
              "or less"};
    case Reason::kLastNotBehindFirst:
      return {"its last marker does not lie behind its first, and the scan walks from the "
              "first to the last.",
              "its last marker not behind its first"};
    case Reason::kLastBeforeFirstInWholeCm:
      return {"its last marker lies before its first in whole cM, and the scan walks from the "
              "first to the last.",
              "its last marker before its first in whole cM"};
    case Reason::kScanned:
      break;
  }
  return {"", ""};
}

double Position(const CSourceData& data, int c, int k) { return data.m_markers[c][k].m_position; }

bool AtOnePosition(const CSourceData& data, int c) {
  for (int k = 1; k < data.m_markerCounts[c]; ++k)
    if (Position(data, c, k) != Position(data, c, 0)) return false;
  return true;
}

// The map function of the engine's map: the code of the data set's
// "-function" line and the value of its "-parameter" line as Linkgen reads
// them (the engine's default 0 where the data set gives no parameter).
engine::MapFunctionChoice EngineMapFunction(const CSourceData& data) {
  return {engine::to_int32(data.m_mapFunction), engine::to_double(data.m_mapParameter)};
}

// Whether an interval of the data set's map (cM) is longer than 0.01 cM
// where the engine's map holds it, to four decimals, before any map
// function: a map function that gives it no position shortens it.
bool LongerThanFirstOffset(double interval) {
  const double held = std::strtod(engine::linkgen_interval_cell(interval).c_str(), nullptr);
  return engine::holds_test_position(0.01 * held);
}

// Intscan and Jointscan: a position in a marker interval of the engine's map.
// An interval whose fraction does not give back its length keeps it there.
Reason EngineReason(const CSourceData& data, int c) {
  const engine::MapFunctionChoice function = EngineMapFunction(data);
  bool backwards = false;
  bool shortened = false;
  for (int k = 0; k + 1 < data.m_markerCounts[c]; ++k) {
    const double interval = Position(data, c, k + 1) - Position(data, c, k);
    const double morgans = engine::linkgen_interval_morgans(interval, function);
    if (engine::holds_test_position(morgans)) return Reason::kScanned;
    if (interval < 0.0) {
      backwards = true;
    } else if (LongerThanFirstOffset(interval)) {
      shortened = true;
    }
  }
  if (AtOnePosition(data, c)) return Reason::kOnePosition;
  if (shortened) return Reason::kShortenedByMapFunction;
  return backwards ? Reason::kCloseOutOfOrder : Reason::kCloseNeighbours;
}

// The half-sib scan: from the first marker's position while below the last's.
Reason HalfSibReason(const CSourceData& data, int c) {
  if (Position(data, c, 0) < Position(data, c, data.m_markerCounts[c] - 1)) return Reason::kScanned;
  return AtOnePosition(data, c) ? Reason::kOnePosition : Reason::kLastNotBehindFirst;
}

Reason CategoryReason(const CSourceData& data, int c) {
  return CategoryScanFitsAPosition(CategoryMarkerPositions(data, c))
             ? Reason::kScanned
             : Reason::kLastBeforeFirstInWholeCm;
}

Reason ReasonOf(const CSourceData& data, int c, ScanPositionRule rule) {
  if (data.m_markerCounts[c] < 2) return Reason::kSingleMarker;
  switch (rule) {
    case ScanPositionRule::kEngineTestPositions:
      return EngineReason(data, c);
    case ScanPositionRule::kHalfSibWalk:
      return HalfSibReason(data, c);
    case ScanPositionRule::kCategoryWalk:
      return CategoryReason(data, c);
  }
  return Reason::kScanned;
}

std::string WithoutPosition(const CSourceData& data, int c, Reason reason) {
  return ChromosomeListEntry(data, c) + " has no position to scan: " + TextsOf(reason).sentence;
}

std::string WhatAScanNeeds(ScanPositionRule rule) {
  switch (rule) {
    case ScanPositionRule::kEngineTestPositions:
      return "A scan needs a chromosome with a marker more than 0.01 cM behind the one before it: "
             "the first position of a marker interval lies 0.01 cM behind its marker.";
    case ScanPositionRule::kHalfSibWalk:
      return "A scan needs a chromosome whose last marker lies behind its first.";
    case ScanPositionRule::kCategoryWalk:
      break;
  }
  return "A scan needs a chromosome with two markers or more, its last marker not before its "
         "first in whole cM.";
}

// Whether what a scan needs of the map (WhatAScanNeeds) explains the reason:
// not where the map function, not the map, takes the positions away.
bool ExplainedByWhatAScanNeeds(Reason reason) { return reason != Reason::kShortenedByMapFunction; }

// The paragraph behind the reasons of the chromosomes without any position:
// what a scan needs, where that explains every reason; else, where the map
// function takes a parameter, the parameter the data set gives it.
std::string AfterTheReasons(const CSourceData& data, ScanPositionRule rule,
                            const std::vector<Reason>& occurring) {
  if (std::ranges::all_of(occurring, ExplainedByWhatAScanNeeds))
    return "\n\n" + WhatAScanNeeds(rule);
  const std::string given = MapParameterGiven(data.m_mapFunction, data.m_mapParameter);
  return given.empty() ? "" : "\n\n" + given;
}

// "a", "a or b", "a, b or c", ...
std::string ListedWithOr(const std::vector<const char*>& items) {
  std::string text;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k > 0) text += k + 1 == items.size() ? " or " : ", ";
    text += items[k];
  }
  return text;
}

// The chromosomes (from 0) are without a position, reasons[k] for
// chromosomes[k]: the one chromosome's reason, or "<none> has a position to
// scan: each has ..." with each reason that occurs, in a fixed order; then
// what the reasons call for.
std::string WithoutPositions(const CSourceData& data, ScanPositionRule rule,
                             const std::vector<int>& chromosomes,
                             const std::vector<Reason>& reasons, const char* none) {
  std::vector<Reason> occurring = reasons;
  std::ranges::sort(occurring);
  occurring.erase(std::unique(occurring.begin(), occurring.end()), occurring.end());
  const std::string after = AfterTheReasons(data, rule, occurring);
  if (reasons.size() == 1) return WithoutPosition(data, chromosomes[0], reasons[0]) + after;
  std::vector<const char*> listed;
  for (const Reason reason : occurring) listed.push_back(TextsOf(reason).each_has);
  return std::string(none) + " has a position to scan: each has " + ListedWithOr(listed) + "." +
         after;
}

// Every chromosome is without a position (reasons[c] for chromosome c).
std::string NoChromosomeWithPosition(const CSourceData& data, ScanPositionRule rule,
                                     const std::vector<Reason>& reasons) {
  std::vector<int> chromosomes;
  for (int c = 0; c < static_cast<int>(reasons.size()); ++c) chromosomes.push_back(c);
  return WithoutPositions(data, rule, chromosomes, reasons, "No chromosome");
}

// The engine's scans of every chromosome would scan none but the X
// chromosome, which they leave out: the X chromosome named with why it is
// left out, then the other chromosomes with why each has no position;
// empty when another chromosome has one.
std::string NothingScannedBesideLeftOutX(const CSourceData& data) {
  const ScanPositionRule rule = ScanPositionRule::kEngineTestPositions;
  std::vector<int> others;
  std::vector<Reason> reasons;
  for (int c = 0; c < data.m_chromosomeCount; ++c) {
    if (c == data.m_xChromosome) continue;
    const Reason reason = ReasonOf(data, c, rule);
    if (reason == Reason::kScanned) return "";
    others.push_back(c);
    reasons.push_back(reason);
  }
  const std::string others_text =
      others.empty() ? "The data set has no other chromosome to scan."
                     : WithoutPositions(data, rule, others, reasons, "No other chromosome");
  return XChromosomeScanNote(data) + "\n\n" + others_text;
}

}  // namespace

ScanPositionRule MappingScanPositionRule(const CSourceData& data, MappingMethod method) {
  return MapsWithHalfSibModel(data, method) ? ScanPositionRule::kHalfSibWalk
                                            : ScanPositionRule::kEngineTestPositions;
}

std::string ChromosomeListEntry(const CSourceData& data, int c) {
  return FormatText("Chr%d -- %s", c + 1, data.m_chromosomeNames[c].c_str());
}

std::string NoScanPositionMessage(const CSourceData& data, int choice, ScanPositionRule rule) {
  if (choice < 0 || choice > data.m_chromosomeCount) return "";
  // The engine's map is made with the data set's map function: one that
  // lacks its parameter, or has one outside its range, makes no map of
  // any chromosome.
  if (rule == ScanPositionRule::kEngineTestPositions) {
    std::string problem = MapParameterProblem(data.m_mapFunction, data.m_mapParameter);
    if (!problem.empty()) return problem;
  }
  std::vector<Reason> reasons;
  for (int c = 0; c < data.m_chromosomeCount; ++c) reasons.push_back(ReasonOf(data, c, rule));
  if (std::ranges::find(reasons, Reason::kScanned) == reasons.end())
    return NoChromosomeWithPosition(data, rule, reasons);
  if (choice == 0 || reasons[choice - 1] == Reason::kScanned) return "";
  return WithoutPosition(data, choice - 1, reasons[choice - 1]) +
         "\n\nChoose another chromosome or \"All Chromosomes\".";
}

std::string IntervalWithoutDistanceMessage(const CSourceData& data, int choice) {
  if (choice < 0 || choice > data.m_chromosomeCount) return "";
  return MapParameterProblem(data.m_mapFunction, data.m_mapParameter);
}

std::string NoMappingScanPositionMessage(const CSourceData& data, int choice,
                                         MappingMethod method) {
  const ScanPositionRule rule = MappingScanPositionRule(data, method);
  const std::string refusal = NoScanPositionMessage(data, choice, rule);
  if (!refusal.empty() || choice != 0 || rule != ScanPositionRule::kEngineTestPositions ||
      !XChromosomeLeftOut(data)) {
    return refusal;
  }
  return NothingScannedBesideLeftOutX(data);
}
