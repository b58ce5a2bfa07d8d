#pragma once
// Tallyer: a text report of basic statistics of a data set. For every
// quantitative trait its sample moments, a text histogram with quartiles and a
// table of marker and trait data per marker; then the missing data of every
// individual and the segregation of every marker against the ratios of the
// cross. The workbench runs it as
//   Tallyer -A -V -i tmp.00c -o <report> -m tmp.00m
// Every table is appended to the report file (a name beginning with '-' is
// the engine's standard output).

#include <string>

namespace engine {

struct individual;
struct markermap;
struct params;

// The module entry; returns 0.
int tallyer_main(int argc, char** argv);

// The moments of trait t (trait_moments.h) as a table.
void write_trait_moments(const double* moments, const params* P, int t, const markermap* map);

// A histogram of the values y[1 .. n] in `bins` bins with the quartiles. A
// trait with fewer than 4 values or with all values equal gets neither.
void print_histogram(const double* y, int n, int bins, const std::string& file);

// Per marker: the individuals with a marker genotype and those of them with
// a value of trait t. Marker codes are bit codes.
void write_marker_data_table(const individual* individuals, const markermap* map,
                             const params* P, int t);

// Per individual: scored markers, traits and other traits. Marker codes are
// bit codes.
void write_missing_data_table(const individual* individuals, const markermap* map,
                              const params* P);

// Per marker: the genotype classes against the ratios of the cross, with the
// chi-square and likelihood-ratio statistics. Marker codes are genotype codes.
void write_segregation_summary(const individual* individuals, const markermap* map,
                               const params* P);

}  // namespace engine
