#pragma once
// A small cross simulator for the map-estimation tests: backcross (B1) or F2
// (SF2) individuals from an F1 with the coupling phase, chromosomes of
// evenly spaced markers, recombination by independent crossovers between
// neighbours. It writes the data in the standard data format (marker rows in
// any order, under any names) and maps in the map.inp format.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "haldane.h"

namespace engine::testing {

struct SimulatedMarker {
  std::string name;
  int chromosome;    // 1-based, in the true map
  int position;      // 1-based, in the true map
  std::string scores;  // one of 'A' (AA), 'H' (Aa), 'B' (aa) per individual
};

// Markers in an order: a chromosome's, or one a test arranges.
using MarkerOrder = std::vector<const SimulatedMarker*>;

// The names of the markers, in order.
std::vector<std::string> names_of(const MarkerOrder& order);

// The order read backwards.
MarkerOrder reversed(const MarkerOrder& order);

struct SimulatedCross {
  std::string cross;  // "B1" or "SF2"
  int individuals = 0;
  std::vector<SimulatedMarker> markers;  // in true order, chromosome by chromosome
  std::vector<double> fractions;         // per chromosome: r between neighbours

  // The markers of a chromosome in true order.
  MarkerOrder chromosome(int c) const;
};

// markers_per_chromosome[c - 1] markers named "<letter><k>" (a1, a2, ... on
// chromosome 1, b1, ... on 2) with neighbour fractions fractions[c - 1].
SimulatedCross simulate_cross(const std::string& cross, int individuals,
                              const std::vector<int>& markers_per_chromosome,
                              const std::vector<double>& fractions, std::uint32_t seed);

// The standard data file of the markers in the given order, each written under
// names[k] when names is not empty.
void write_standard_data(const std::string& path, const SimulatedCross& cross,
                         const std::vector<const SimulatedMarker*>& rows,
                         const std::vector<std::string>& names = {});

// A map.inp of the given chromosomes (marker orders), every interval the
// chromosome's true fraction written in Haldane cM.
void write_order_map(const std::string& path, const SimulatedCross& cross,
                     const std::vector<std::vector<const SimulatedMarker*>>& chromosomes);

// The backcross estimate of two markers: differing scores / scored pairs.
double backcross_fraction(const SimulatedMarker& a, const SimulatedMarker& b);

// The marker names of a Linkgen map file, chromosome by chromosome.
std::vector<std::vector<std::string>> linkgen_map_names(const std::string& text);

// The intervals (cM) of a Linkgen map file, chromosome by chromosome, entries
// 0 (left telomere) .. n (right telomere).
std::vector<std::vector<double>> linkgen_map_intervals(const std::string& text);

// The names of an interval map.inp file, chromosome by chromosome.
std::vector<std::vector<std::string>> map_inp_names(const std::string& text);

}  // namespace engine::testing
