#pragma once
// The data summary's report: the engine's basic statistics (Tallyer's
// report) followed by the summaries of the marker genotypes and of the
// other traits of the data set.

#include <string>

class CSourceData;

// The report's path for a source file: its folder, its name without the
// extension, then "-tallyer.txt".
std::string DataSummaryReportPath(const std::string& source_path);

// The summary of the marker genotypes: per genotype class (AA, Aa, aa, A-,
// a-, --) its symbol, how many marker genotypes of the data set hold that
// symbol and what fraction of all marker genotypes they are; then the
// total of the fractions. With other traits, the count and fraction of the
// individuals of each category of each other trait follow.
std::string DataSummaryText(const CSourceData& data);
