#pragma once
// Popugen: creates or translates a data set.
//
// With an input data file ("-i") it reads the individuals in any data format
// the readers know and writes them in the output format chosen by "-g"
// (write_cross); the workbench runs it after Linkgen as
//   Popugen -A -V -i temp.00c -o tmp.00c
// and it reads the map "tmp.00m" that the resource file names. Without an
// input file it simulates a cross on the map ("-m") with the QTL model
// ("-q"): founder lines, an F1, the cross of the cross code and generation,
// and a test cross, and writes the last line; "-I 1" adds the interactive
// loop of further crosses.

namespace engine {

// The module entry; returns 1.
int popugen_main(int argc, char** argv);

}  // namespace engine
