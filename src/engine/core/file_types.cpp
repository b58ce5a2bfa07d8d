/*
 * Maps type codes to words and back through one table, which serves both to tag written files and
 * to recognise files being read. write_output_header puts the tag on the first line by way of
 * write_file_type; detect_file_type finds such a tag word by word and file_type_code turns it into
 * the code again. The round trip works only while the written word matches its table entry
 * exactly.
 */
#include "engine/core/file_types.h"

#include "engine/core/file_access.h"
#include "engine/core/params.h"
#include "engine/core/text_reader.h"

namespace engine {
namespace {

struct FileType {
  int code;
  const char* word;
};

constexpr FileType kFileTypes[] = {
    {0, "unknown"},          {1, "Veltrix.log"},     {2, "veltrix.rc"},
    {3, "veltrix.hlp"},      {4, "veltrix.mcd"},     {10, "Linkgen.out"},
    {11, "map.inp"},         {12, "mapmaker.maps"},  {13, "Chrom.plt"},
    {20, "Locigen.out"},     {21, "qtls.inp"},       {30, "Popugen.out"},
    {31, "cross.inp"},       {32, "mapmaker.raw"},   {33, "RSplus.inp"},
    {34, "veltrix.sas"},     {35, "plabqtl0.qdt"},   {36, "plabqtl1.qdt"},
    {40, "Tallyer.out"},     {50, "Slopescan.out"},  {51, "Stepscan.out"},
    {52, "Binscan.out"},     {60, "Intscan.out"},    {61, "IspermE.out"},
    {62, "IspermC.out"},     {63, "Isboot.out"},     {64, "Isjack.out"},
    {65, "Jointscan.out"},   {66, "Jointscan.zr"},   {67, "Multifit.out"},
    {70, "Estsum.out"},      {71, "Estsum.tex"},     {72, "Estsum.html"},
    {73, "Isboots.out"},     {74, "Isjacks.out"},    {80, "Figprep.plt"},
    {81, "c#t#.?#"},         {90, "Rgscan.out"},     {91, "RgpermE.out"},
    {92, "RgpermC.out"},     {93, "Rgboot.out"},     {100, "Mulscan.out"},
    {110, "Bayscan.out"},
};

constexpr int kLineLimit = 100;

}  // namespace

const char* file_type_word(int code) {
  for (const FileType& type : kFileTypes) {
    if (type.code == code) return type.word;
  }
  return nullptr;
}

// An unlisted word and the listed "unknown" both give 0, so callers cannot tell them apart.
int file_type_code(const std::string& word) {
  if (word == "#FileID") return 4;
  for (const FileType& type : kFileTypes) {
    if (word == type.word) return type.code;
  }
  return 0;
}

// In a line such as "# 12345 -filetype Popugen.out" the words before the tag are passed over, the
// word after it is looked up, and the result is 30. A "#FileID" word has no word after it to read:
// it is looked up itself and gives 4.
int detect_file_type(const std::string& path) {
  if (path.empty()) return -1;
  FILE* stream = std::fopen(path.c_str(), "r");
  if (stream == nullptr) return -1;
  std::string word;
  bool found = false;
  int ended = 0;
  int lines = 0;
  while (!found && lines < kLineLimit) {
    ended = read_token(word, 255, stream);
    if (ended == '\n') {
      ++lines;
      continue;
    }
    if (word == "-filetype") {
      // The return value is not stored in ended, so a type word that runs right up to the end of
      // the file is still accepted below.
      read_token(word, 255, stream);
      found = true;
    } else if (word == "#FileID") {
      found = true;
    }
    if (ended == -1) break;
  }
  std::fclose(stream);
  if (ended == -1 || lines >= kLineLimit) return 0;
  return file_type_code(word);
}

void write_file_type(int code, FILE* stream) {
  const char* word = file_type_word(code);
  std::fprintf(stream, " -filetype %s ", word != nullptr ? word : "");
}

void write_output_header(const std::string& program, const std::string& path,
                         const std::string& start, int append, int code, const params* P) {
  FILE* stream = open_file(path, append == 1 ? "a" : "w");
  if (stream == nullptr) stream = open_file(path, "w");
  if (stream == nullptr) return;
  std::fprintf(stream, "#   %12ld  ", static_cast<long>(P->seed));
  write_file_type(code, stream);
  std::fprintf(stream, "\n#\n#\t%s\n#\tThis output file (%s) was created by %s...", kEngineVersion,
               path.c_str(), program.c_str());
  // The start text must bring its own newline, as text from asctime does; otherwise the "#" that
  // follows would land on the same line.
  std::fprintf(stream, "\n#\n#\tIt is %s#\n#", start.c_str());
  close_file(path, stream);
}

}  // namespace engine
