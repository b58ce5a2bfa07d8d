#include "analyses/scan/chromosome_scan_positions.h"

#include "dataset/source_data.h"
#include "foundation/format_text.h"

namespace {

bool HasSingleMarker(const CSourceData& data, int c) { return data.m_markerCounts[c] < 2; }

// Whether chromosome c (from 0) has a position to scan under the rule.
bool HasScanPosition(const CSourceData& data, int c, ScanPositionRule rule) {
  if (HasSingleMarker(data, c)) return false;
  if (rule == ScanPositionRule::kInMarkerIntervals) return true;
  const std::vector<CMarkerInfo>& markers = data.m_markers[c];
  return markers[data.m_markerCounts[c] - 1].m_position > markers[0].m_position;
}

bool AnyScanPosition(const CSourceData& data, ScanPositionRule rule) {
  for (int c = 0; c < data.m_chromosomeCount; ++c)
    if (HasScanPosition(data, c, rule)) return true;
  return false;
}

std::string WithoutPosition(const CSourceData& data, int c) {
  return ChromosomeListEntry(data, c) + " has no position to scan: " +
         (HasSingleMarker(data, c) ? "it has a single marker."
                                   : "all its markers sit at one position.");
}

std::string WhatAScanNeeds(ScanPositionRule rule) {
  return rule == ScanPositionRule::kInMarkerIntervals
             ? "A scan needs a chromosome with two markers or more."
             : "A scan needs a chromosome with markers at two positions or more.";
}

std::string NoChromosomeWithPosition(const CSourceData& data, ScanPositionRule rule) {
  if (data.m_chromosomeCount == 1) return WithoutPosition(data, 0) + "\n\n" + WhatAScanNeeds(rule);
  return std::string("No chromosome has a position to scan: each has a single marker") +
         (rule == ScanPositionRule::kInMarkerIntervals ? "."
                                                       : " or all its markers at one position.") +
         "\n\n" + WhatAScanNeeds(rule);
}

}  // namespace

std::string ChromosomeListEntry(const CSourceData& data, int c) {
  return FormatText("Chr%d -- %s", c + 1, data.m_chromosomeNames[c].c_str());
}

std::string NoScanPositionMessage(const CSourceData& data, int choice, ScanPositionRule rule) {
  if (choice < 0 || choice > data.m_chromosomeCount) return "";
  if (!AnyScanPosition(data, rule)) return NoChromosomeWithPosition(data, rule);
  if (choice == 0 || HasScanPosition(data, choice - 1, rule)) return "";
  return WithoutPosition(data, choice - 1) +
         "\n\nChoose another chromosome or \"All Chromosomes\".";
}
