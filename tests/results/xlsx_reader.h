#pragma once
// A small reader of ".xlsx" workbooks for the export tests: the zip
// container's entries (stored or deflated, inflated with zlib), the sheet
// names of the workbook and the cells of a sheet, as texts by cell
// reference ("A1" -> "Trait"; numbers as written in the sheet XML). It reads
// the plain XML libxlsxwriter writes (every cell with a value).

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

class XlsxReader {
 public:
  explicit XlsxReader(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(file), {});
    ReadCentralDirectory();
  }

  bool Has(const std::string& entry) const { return entries_.contains(entry); }

  // The uncompressed bytes of an entry.
  std::string Entry(const std::string& name) const {
    const Item& item = entries_.at(name);
    const std::size_t local = item.offset;
    const std::size_t data = local + 30 + U16(local + 26) + U16(local + 28);
    const std::string packed = bytes_.substr(data, item.packed);
    if (item.method == 0) return packed;
    std::string out(item.size, '\0');
    z_stream stream{};
    inflateInit2(&stream, -MAX_WBITS);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (status != Z_STREAM_END) throw std::runtime_error("cannot inflate " + name);
    return out;
  }

  // The sheet names in workbook order.
  std::vector<std::string> SheetNames() const {
    std::vector<std::string> names;
    const std::string workbook = Entry("xl/workbook.xml");
    for (std::size_t at = workbook.find("<sheet "); at != std::string::npos;
         at = workbook.find("<sheet ", at + 1))
      names.push_back(Attribute(workbook.substr(at, workbook.find('>', at) - at), "name"));
    return names;
  }

  // The cells of sheet n (from 1): reference -> text.
  std::map<std::string, std::string> Cells(int sheet) const {
    std::vector<std::string> shared;
    if (Has("xl/sharedStrings.xml")) {
      const std::string strings = Entry("xl/sharedStrings.xml");
      for (std::size_t at = strings.find("<t"); at != std::string::npos;
           at = strings.find("<t", at + 1)) {
        if (strings[at + 2] != '>' && strings[at + 2] != ' ') continue;
        const std::size_t start = strings.find('>', at) + 1;
        shared.push_back(strings.substr(start, strings.find("</t>", start) - start));
      }
    }
    std::map<std::string, std::string> cells;
    const std::string xml = Entry("xl/worksheets/sheet" + std::to_string(sheet) + ".xml");
    for (std::size_t at = xml.find("<c "); at != std::string::npos; at = xml.find("<c ", at + 1)) {
      const std::string tag = xml.substr(at, xml.find('>', at) - at);
      const std::size_t start = xml.find("<v>", at) + 3;
      const std::string value = xml.substr(start, xml.find("</v>", start) - start);
      cells[Attribute(tag, "r")] = Attribute(tag, "t") == "s" ? shared.at(std::stoul(value)) : value;
    }
    return cells;
  }

 private:
  struct Item {
    std::size_t offset = 0;
    std::size_t packed = 0;
    std::size_t size = 0;
    int method = 0;
  };

  // The value of an attribute of a tag's text; empty when it has none.
  static std::string Attribute(const std::string& tag, const std::string& name) {
    const std::size_t at = tag.find(" " + name + "=\"");
    if (at == std::string::npos) return {};
    const std::size_t start = at + name.size() + 3;
    return tag.substr(start, tag.find('"', start) - start);
  }

  std::uint32_t U16(std::size_t at) const {
    return static_cast<unsigned char>(bytes_[at]) | static_cast<unsigned char>(bytes_[at + 1]) << 8;
  }
  std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }

  void ReadCentralDirectory() {
    if (bytes_.size() < 22) throw std::runtime_error("not a zip file");
    std::size_t end = bytes_.size() - 22;
    while (end > 0 && U32(end) != 0x06054b50) --end;
    const std::size_t count = U16(end + 10);
    std::size_t at = U32(end + 16);
    for (std::size_t i = 0; i < count; ++i) {
      Item item;
      item.method = static_cast<int>(U16(at + 10));
      item.packed = U32(at + 20);
      item.size = U32(at + 24);
      item.offset = U32(at + 42);
      const std::size_t name_length = U16(at + 28);
      entries_[bytes_.substr(at + 46, name_length)] = item;
      at += 46 + name_length + U16(at + 30) + U16(at + 32);
    }
  }

  std::string bytes_;
  std::map<std::string, Item> entries_;
};
