#pragma once
// The import wizard's rules, apart from its windows: the source formats in
// the order of the first page's radio buttons, when the second page offers
// Finish, the name it proposes for the new file and where that file goes.

#include <string>

// The source formats by the index of their radio button.
enum class ImportFormat {
  kInp = 0,         // map and cross sections in the source-data grammar (".inp")
  kSuiteOut = 1,    // Linkgen's map and Popugen's cross files
  kMapMaker = 2,    // MapMaker map and raw files
  kExcel = 3,       // a workbook
  kExpression = 4,  // expression and gene tables (offered disabled)
  kCsv = 5,         // the CSV layout with populations and SNP data
};

// The buttons of the second page that choose a file.
enum class ImportFileButton { kFirst, kSecond, kExpress };

// Finish is offered when the first file is chosen and the second too (or
// the format reads one file only: a workbook or a CSV file), or when the
// cross file is chosen and the map is to be inferred from it.
bool ImportFinishEnabled(ImportFormat format, bool has_first_file, bool has_second_file,
                         bool infer_map);

// The word that a file chosen with the button puts into the proposed name:
// "inp", "out", "mps", "xls", "mcd", "csv" for the first file by format;
// "inp" for a second file of the INP, Excel and CSV formats and nothing for
// the others; "gene" for an expression file.
std::string ImportNameWord(ImportFormat format, ImportFileButton button);

// The new file's proposed name after a file was chosen: the file's name
// without its extension, "_", the word and "_In" ("abc_out_In", "abc__In").
std::string ProposedImportName(const std::string& chosen_path, const std::string& word);

// Why the name of the new file cannot be taken: "Please type a name for the
// new file. " when the box holds none (only blanks): the file would be the
// hidden ".mcd". The empty text for any other name.
std::string ImportNameProblem(const std::string& name);

// The new file: directory + "/" + name + ".mcd"; without a directory the
// name alone (the current directory).
std::string ImportTargetPath(const std::string& directory, const std::string& name);
