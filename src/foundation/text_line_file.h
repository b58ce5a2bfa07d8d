#pragma once
// A text file read line by line, as the window side's table and report
// readers read their files.

#include <fstream>
#include <string>

class TextLineFile {
 public:
  // Opens the file for reading; false when it cannot be opened (or is a
  // folder).
  bool Open(const std::string& path);
  bool IsOpen() const { return stream_.is_open(); }
  void Close();

  // Reads the next line without its line end ("\n" or "\r\n"); past the last
  // line the line is empty and the result false.
  bool ReadLine(std::string& line);

  // Goes back to the start of the file.
  void Rewind();

 private:
  std::ifstream stream_;
};
