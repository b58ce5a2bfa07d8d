#pragma once
// Whether a scan finds a position on the chromosomes chosen for it, and the
// message that refuses a run that would scan none. Each scan is asked by its
// own placement of positions:
// - the engine's interval scans (Intscan, Jointscan) test positions from
//   0.01 cM (0.0001 Morgans) into each marker interval of the map that
//   Linkgen makes of the data set's, which holds each interval to four
//   decimals of cM: an interval holds a position only when it is longer
//   than 0.01 cM there. An interval that runs backwards (a marker before the
//   one in front of it) holds none, and neither does one that the map
//   function, with the data set's parameter, shortens to 0.01 cM or less
//   (the arctangent form and Rao's find a fraction by bisection, to within
//   0.001 cM); one whose fraction the function takes to 0.5 or to the bound
//   of its fractions keeps its length there. A map function that lacks its
//   parameter or has one outside its range (MapParameterProblem) makes no
//   map of any chromosome;
// - the half-sib scan walks from a chromosome's first marker's position
//   while below its last marker's: it scans nothing when the last does not
//   lie behind the first;
// - the category kernel walks whole cM from the first marker's to the
//   last's and fits a position in an interval of two markers, which may
//   sit at one position: it fits nothing on a chromosome with a single
//   marker, or whose last marker lies before its first in whole cM.
//
// The working windows' chromosome lists name chromosome c (from 1)
// "Chr%d -- %s" with its name; the messages name it so.

#include <string>

#include "analyses/scan/mapping_runs.h"

class CSourceData;

enum class ScanPositionRule {
  kEngineTestPositions,  // Intscan and Jointscan
  kHalfSibWalk,          // the half-sib scan
  kCategoryWalk,         // the category kernel
};

// The rule of the scan that maps the data set by the method: the half-sib
// scan where the data set is mapped with the half-sib model
// (MapsWithHalfSibModel), the engine's elsewhere.
ScanPositionRule MappingScanPositionRule(const CSourceData& data, MappingMethod method);

// The chromosome list's entry of chromosome c (from 0): "Chr%d -- %s".
std::string ChromosomeListEntry(const CSourceData& data, int c);

// Empty when a run of the chromosome choice (0 every chromosome, k
// chromosome k) scans at least one position under the rule; else the
// message that refuses it: the chosen chromosome named with why it has no
// position (a single marker; all its markers at one position; its
// neighbouring markers at most 0.01 cM apart; ...) and the advice to choose
// another chromosome or "All Chromosomes"; when no chromosome has a
// position, what a scan needs of the map where that explains every reason.
// For the engine's scans the data set's map function comes first: where it
// lacks its parameter or has one outside its range, the message is
// MapParameterProblem's, whatever the choice. A choice that names no
// chromosome of the data set is left to the run.
std::string NoScanPositionMessage(const CSourceData& data, int choice, ScanPositionRule rule);

// Empty when the engine's map gives a distance to every marker interval of
// the chromosome choice (0 every chromosome, k chromosome k), as it does
// under every map function that maps with the data set's parameter (an
// interval whose fraction does not give back its length keeps it); else the
// message that refuses a run which maps every interval of that map (the
// Bayesian chain): the data set's map function without its parameter or
// with one outside its range (MapParameterProblem). A choice that names no
// chromosome of the data set is left to the run.
std::string IntervalWithoutDistanceMessage(const CSourceData& data, int choice);

// NoScanPositionMessage for interval or composite interval mapping by the
// method (under MappingScanPositionRule). The engine's scans of these leave
// out an X chromosome whose word names no cross (XChromosomeLeftOut): a run
// of every chromosome that would scan nothing else is refused as well, and
// the message names the X chromosome left out (XChromosomeScanNote), then
// the other chromosomes with why each has no position and what a scan
// needs, or says that the data set has no other chromosome.
std::string NoMappingScanPositionMessage(const CSourceData& data, int choice, MappingMethod method);
