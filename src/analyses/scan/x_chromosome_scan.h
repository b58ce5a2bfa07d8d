#pragma once
// The X chromosome in the engine's scans. A data set that names an X
// chromosome ("-xchrom") has it scanned with the X chromosome's own cross:
// its engine cross data "tmp.0xc" is "tmp.00c" with the "-cross" line of
// that cross, and its scores in a class that the cross cannot produce
// written as missing (x_chromosome_cross.h); each scan of the X chromosome
// reads it. Where the X chromosome's word names no cross, the scans leave it
// out; a result still holds its block of the X chromosome, empty.

#include <string>

class CSourceData;

// The engine's cross data of the X chromosome.
inline constexpr const char* kXChromosomeCrossFile = "tmp.0xc";

// Writes "tmp.0xc": "tmp.00c" with its "-cross" line giving the cross type
// of the data set's X chromosome and the X chromosome's scores that this
// cross cannot produce as missing (-1), cut before its closing "-e" or "-q"
// line and closed with "-e" and "-q".
void WriteXChromosomeCross(const CSourceData& data);

// The command reading the X chromosome's cross data: its "-i tmp.00c"
// becomes "-i tmp.0xc".
void UseXChromosomeCross(std::string& command);

// Whether the scans leave the data set's X chromosome out: it has one whose
// word names no cross.
bool XChromosomeLeftOut(const CSourceData& data);

// Appends the empty data block of the X chromosome that the scan left out to
// the result file, under a comment line that says so.
void AppendLeftOutXChromosomeBlock(const std::string& result_path);
