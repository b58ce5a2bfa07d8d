#pragma once
// File types of the engine's files and the standard output header.
//
// Every file an engine module writes begins with a header whose
// "-filetype" tag names its type; every reader finds the kind of file it was
// given from that tag (or from a "#FileID" word) before it parses the rest.

#include <cstdio>
#include <string>

namespace engine {

struct params;

// The version text of every output header.
inline constexpr const char* kEngineVersion = "QTL Veltrixian v. 1.17e, 27 August 2003";

// File-type codes of the map (linkgen) and data (popugen, plus the output
// format) files the modules write.
inline constexpr int kLinkgenMapType = 10;
inline constexpr int kPopugenDataType = 30;

// The word of a file-type code; nullptr for a code not in the table.
const char* file_type_word(int code);

// The code of a file-type word (case matters); 0 for a word not in the table.
// "#FileID" gives 4 like "veltrix.mcd".
int file_type_code(const std::string& word);

// The code of the file's tag within its first 100 lines that hold words; 0
// when none is found; -1 for an empty path or a file that does not open.
int detect_file_type(const std::string& path);

// Writes " -filetype ", the word of the code and " ".
void write_file_type(int code, FILE* stream);

// Opens the file (for appending when append is 1, else for writing; once more
// for writing when that fails) and writes the standard eight-line header. The
// last line is a lone "#" without a newline.
void write_output_header(const std::string& program, const std::string& path,
                         const std::string& start, int append, int code, const params* P);

}  // namespace engine
