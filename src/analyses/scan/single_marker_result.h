#pragma once
// The single-marker report of all traits turned into a mapping-result file
// (".qrt", result codes 110 and 120), so that the regression statistics
// draw like an interval-mapping profile with one point per marker: the
// title lines and an information block, then for each trait a data block
// with one line per marker: its chromosome, marker, map position in
// Morgans, the likelihood-ratio statistic and the
// slope (with other traits as factors: the p value of the marker-factor
// interaction) in the result's additive-effect column.

#include <ostream>
#include <string>
#include <vector>

#include "analyses/scan/scan_run_control.h"

class CSourceData;

// The title lines and the information block: the traits with their names
// and standard deviations, the map, a threshold of 11.50 for each trait,
// "-mtraits 110" (two genotype classes) or "120", the other traits, the
// cross and, for SNP data, the SNP positions.
void WriteSingleMarkerResultHead(std::ostream& file, const CSourceData& data);

// The data blocks of every trait, from the single-marker report's text or,
// for a data set of more than 320 traits, from the report file. Reports
// "T-<t>" as each trait starts. A report with fewer rows than the map has
// markers gives empty words for the missing rows.
void ConvertSingleMarkerToQrt(std::ostream& file, const CSourceData& data,
                              const std::string& report, bool from_file,
                              const ScanRunControl& control);

// The map positions of the markers of chromosome c, in Morgans.
std::vector<double> MarkerPositionsInMorgans(const CSourceData& data, int c);
