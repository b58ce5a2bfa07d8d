#pragma once
// Writers of a data set in the output formats of the data-set module, chosen
// by P->gout: 0 old Popugen text, 1 standard data, 2 MapMaker raw, 3 R script,
// 4 SAS program with PROC GLM, 5 PLABQTL variant 0, 6 PLABQTL variant 1
// (MapMaker raw with a map), 7 combined map-and-data file, 8 SAS program with
// PROC ANOVA.
//
// Each writer takes the block, the individuals [1..n], n and the file name (a
// name beginning with '-' is the engine's standard output). Only individuals
// in use ('y') are written; genotypes are bit codes; a trait value is written
// as missing unless it is above -1000000.0. The standard, MapMaker and PLABQTL
// writers first give the map default names; when the marker names were
// missing, their table is appended to P's map file so that map and data
// agree.

#include <string>

namespace engine {

struct individual;
struct params;

// Writes the individuals with the writer that P->gout chooses; any other
// value writes nothing.
void write_cross(params* P, individual* individuals, int n, const std::string& path);

// Flag 0 (appends): 1 when written, 0 when the file cannot be opened.
int write_popugen_data(params* P, individual* individuals, int n, const std::string& path);
// Flag 1 (appends): 1 when written, 0 when the file cannot be opened.
int write_cross_inp(params* P, individual* individuals, int n, const std::string& path);
// Flag 7: the "#FileID" line, the positions map and the standard data.
void write_mcd_file(params* P, individual* individuals, int n, const std::string& path);
// Flags 2 and 6.
void write_mapmaker_raw(params* P, individual* individuals, int n, const std::string& path);
// Flag 5.
void write_plabqtl_data(params* P, individual* individuals, int n, const std::string& path);
// Flag 3 (appends).
void write_rsplus_data(params* P, individual* individuals, int n, const std::string& path);
// Flags 4 and 8.
void write_sas_data(params* P, individual* individuals, int n, const std::string& path);

}  // namespace engine
