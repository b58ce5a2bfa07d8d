#pragma once
// The package of an ".xlsx" workbook: a zip file of XML parts that name each
// other through relationship parts. Parts are looked up without letter case,
// as the package format names them, and streamed through an XML handler, so
// a large sheet is never held as text.

#include <map>
#include <string>
#include <string_view>

// Receives the elements of a part. Names come without their namespace
// prefix ("x:row" arrives as "row"). A handler that meets what it cannot
// take sets its refusal: the parse stops at once and fails with that text.
class XmlPartHandler {
 public:
  virtual ~XmlPartHandler() = default;
  virtual void Start(std::string_view name, const char** attributes) = 0;
  virtual void End(std::string_view name) = 0;
  virtual void Text(std::string_view text) = 0;

  std::string refusal;
};

// The value of the attribute with this name (prefix ignored); null when the
// element has none.
const char* XmlAttribute(const char** attributes, std::string_view name);

// A relationship part: each relationship's id and type with the part it
// points to, resolved against the folder of the part that owns it.
struct PartRelationship {
  std::string type;
  std::string target;
};
using PartRelationships = std::map<std::string, PartRelationship>;

class XlsxPackage {
 public:
  explicit XlsxPackage(const std::string& path);
  ~XlsxPackage();
  XlsxPackage(const XlsxPackage&) = delete;
  XlsxPackage& operator=(const XlsxPackage&) = delete;

  bool IsOpen() const { return zip_ != nullptr; }
  bool Has(const std::string& part);

  // Streams the part through the handler. False, with the reason in `error`,
  // when the part is missing, damaged, unpacks to more than
  // kMaxWorkbookPartBytes (refused before it is unpacked), is not
  // well-formed XML or the handler refused it.
  bool Parse(const std::string& part, XmlPartHandler& handler, std::string& error);

  // The relationships of a part ("xl/workbook.xml" reads
  // "xl/_rels/workbook.xml.rels"; "" reads the package's "_rels/.rels").
  // External targets are left out; a part without relationships gives none.
  bool Relationships(const std::string& part, PartRelationships& relationships,
                     std::string& error);

 private:
  void* zip_ = nullptr;
};
