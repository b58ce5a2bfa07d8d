#pragma once
// Whether a scan finds a position on the chromosomes chosen for it, and the
// message that refuses a run that would scan none. The engine's interval
// scans and the half-sib scan place their positions between a chromosome's
// markers: a chromosome with a single marker, or with all its markers at one
// position, has none there. The category kernel fits a position in an
// interval of two markers, which may sit at one position; a chromosome with
// a single marker has none there.
//
// The working windows' chromosome lists name chromosome c (from 1)
// "Chr%d -- %s" with its name; the messages name it so.

#include <string>

class CSourceData;

enum class ScanPositionRule {
  kBetweenMarkers,     // Intscan, Jointscan and the half-sib scan
  kInMarkerIntervals,  // the category kernel
};

// The chromosome list's entry of chromosome c (from 0): "Chr%d -- %s".
std::string ChromosomeListEntry(const CSourceData& data, int c);

// Empty when a run of the chromosome choice (0 every chromosome, k
// chromosome k) scans at least one position; else the message that refuses
// it: the chosen chromosome named with why it has no position (a single
// marker, or all its markers at one position) and the advice to choose
// another chromosome or "All Chromosomes"; when no chromosome has a position,
// what a scan needs of the map. A choice that names no chromosome of the
// data set is left to the run.
std::string NoScanPositionMessage(const CSourceData& data, int choice, ScanPositionRule rule);
