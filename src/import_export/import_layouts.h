#pragma once
// What each import route expects, for the messages that refuse a file not in
// its layout: each names the layout and the section of the user's guide
// (Help > User's Manual, "Import layouts") that shows it with an example.

inline constexpr const char* kCsvLayoutHint =
    "A CSV file to import begins with a line #START#, the counts and settings one a line, and a "
    "line #END#, and the table of each population follows; \"CSV files\" in the user's guide "
    "(Help > User's Manual) shows the layout. ";

inline constexpr const char* kExcelLayoutHint =
    "A workbook to import holds the sheets BasDat, ChrDat and CroDat, as File > Save As writes "
    "them; \"Excel workbooks\" in the user's guide (Help > User's Manual) shows the layout. ";

inline constexpr const char* kMapMakerLayoutHint =
    "MapMaker files to import are a maps file (with its *OrderInfo:, *Classes: and *Chromosomes: "
    "lines) and a raw data file (data type, counts, a *name line per marker and trait); "
    "\"MapMaker files\" in the user's guide (Help > User's Manual) shows the layout. ";

inline constexpr const char* kInpLayoutHint =
    "INP files to import are the map part of a source data file (#bychromosome, -chromosomes, "
    "-maximum, the chromosomes) and its cross part (#bycross, -SampleSize, ...); \"INP files\" in "
    "the user's guide (Help > User's Manual) shows the layout. ";

inline constexpr const char* kEngineLayoutHint =
    "The engine's files to import are its map (-filetype Linkgen.out, with the lines -f, -u, -c, "
    "-l and -Number) and its cross (-filetype Popugen.out, with the lines -n, -cross, -traits and "
    "-s); \"The analysis engine's map and cross files\" in the user's guide (Help > User's "
    "Manual) shows the layout. ";
