#pragma once
// The result files of the multi-trait scan. The result file name is a stem:
// the joint results go to the file "<stem>0", the results of trait i (its
// number in the data set) to "<stem><i>". Each file gets a header and block
// title at the start of the run, one row per test position and "-e" at the
// end; files that exist already are appended to.

#include <cstdio>
#include <string>
#include <vector>

namespace engine {

struct genome_node;
struct jointscan_workspace;
struct markermap;
struct params;

enum JointHeaderPart : int { kHeaderStart = 1, kHeaderEnd = 0 };

// The name of the result file of trait i (0: the joint file).
std::string joint_result_name(const std::string& stem, int i);

// part kHeaderStart: the output headers and block titles of the joint file
// and of each analysed trait's file (the joint file also lists the cofactors
// of model 6 from the genome flags and the rank matrix). kHeaderEnd: "-e" at
// the end of every file.
void write_joint_headers(const std::string& stem, const params* P, const std::string& program,
                         const std::string& start, const markermap* map, int part,
                         const genome_node* genome, int** rank, const std::vector<int>& traits);

// One row for the test position: the joint row (row 0) into the joint file,
// row k into the file of the k-th analysed trait; each file is opened for
// appending around its line.
void write_joint_rows(const jointscan_workspace& w, const params* P, const std::string& stem,
                      const genome_node* node, double position, const markermap* map,
                      const std::vector<int>& traits);

// " Marker<c>.<m>" for a map without marker names, " Telomere.<c> " for a
// left telomere interval, else the marker's name.
void write_marker_label(FILE* stream, const markermap* map, int chromosome, int marker);

}  // namespace engine
