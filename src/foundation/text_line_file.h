#pragma once
// A text file read line by line, as the window side's table and report
// readers read their files.

#include <fstream>
#include <istream>
#include <string>

// Reads the next line of the stream without its line end, which is "\n",
// "\r\n" or a "\r" alone (files made on Windows and on older Macs read as
// those made here); past the last line the line is empty and the result
// false.
bool ReadTextLine(std::istream& stream, std::string& line);

class TextLineFile {
 public:
  // Opens the file for reading; false when it cannot be opened (or is a
  // folder).
  bool Open(const std::string& path);
  bool IsOpen() const { return stream_.is_open(); }
  void Close();

  // Reads the next line as ReadTextLine does.
  bool ReadLine(std::string& line);

  // Goes back to the start of the file.
  void Rewind();

 private:
  std::ifstream stream_;
};
