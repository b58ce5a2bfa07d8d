/*
 * Streams the XML parts of a zipped workbook through Expat into handlers that the caller supplies.
 * Parse finds a part, checks its declared size, then unpacks it in blocks while the callbacks pass
 * elements and text to the handler, whose refusal text ends the parse and becomes the error.
 * Relationships runs the same path with its own handler to map relationship ids to part names. The
 * zip handle is shared and has one current entry, which Has moves, so parts are read one after
 * another.
 */
#include "import_export/xlsx_package.h"

#include <expat.h>
#include <unzip.h>

#include <vector>

#include "foundation/format_text.h"
#include "import_export/sheet_grid.h"

namespace {

// The parser is created without namespace handling, so names arrive with their prefix: "r:id"
// gives "id", and "row" stays as it is. The view points into the given name and lives no longer
// than it does.
std::string_view LocalName(const char* name) {
  const std::string_view full(name);
  const std::size_t colon = full.rfind(':');
  return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

// The callbacks receive the parser (XML_UseParserAsHandlerArg), so that a
// handler's refusal stops it at once.
XmlPartHandler& HandlerOf(void* parser) {
  return *static_cast<XmlPartHandler*>(XML_GetUserData(static_cast<XML_Parser>(parser)));
}

void StopWhenRefused(void* parser) {
  // XML_FALSE makes the stop final: XML_Parse then returns an error, which ends Parse's loop.
  // Expat may still deliver a callback after the stop, such as the end of an empty element, so a
  // handler must bear calls after it has refused.
  if (!HandlerOf(parser).refusal.empty()) XML_StopParser(static_cast<XML_Parser>(parser), XML_FALSE);
}

void XMLCALL OnStart(void* parser, const XML_Char* name, const XML_Char** attributes) {
  HandlerOf(parser).Start(LocalName(name), attributes);
  StopWhenRefused(parser);
}

void XMLCALL OnEnd(void* parser, const XML_Char* name) {
  HandlerOf(parser).End(LocalName(name));
  StopWhenRefused(parser);
}

// Expat may split one run of text over several calls, for instance at a block's end, so a handler
// has to join the pieces until the element ends.
void XMLCALL OnText(void* parser, const XML_Char* text, int length) {
  HandlerOf(parser).Text(std::string_view(text, static_cast<std::size_t>(length)));
  StopWhenRefused(parser);
}

// The folder of a part, with its closing "/"; "" for a part at the root.
std::string PartFolder(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship's target as a part name: an absolute target from the
// package root, a relative one from the owner's folder, "." and ".." taken.
std::string ResolveTarget(const std::string& folder, const std::string& target) {
  // With folder "xl/worksheets/" and target "../media/a.png", the joined path is
  // "xl/worksheets/../media/a.png"; ".." takes "worksheets" off again and the result is
  // "xl/media/a.png".
  const std::string joined = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
  std::vector<std::string> steps;
  std::size_t start = 0;
  while (start <= joined.size()) {
    std::size_t slash = joined.find('/', start);
    if (slash == std::string::npos) slash = joined.size();
    const std::string step = joined.substr(start, slash - start);
    if (step == "..") {
      // A ".." above the package root is dropped, so the result never climbs out of the package.
      if (!steps.empty()) steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    start = slash + 1;
  }
  std::string part;
  for (const std::string& step : steps) part += (part.empty() ? "" : "/") + step;
  return part;
}

class RelationshipHandler : public XmlPartHandler {
 public:
  RelationshipHandler(std::string folder, PartRelationships& relationships)
      : folder_(std::move(folder)), relationships_(relationships) {}

  void Start(std::string_view name, const char** attributes) override {
    if (name != "Relationship") return;
    const char* id = XmlAttribute(attributes, "Id");
    const char* type = XmlAttribute(attributes, "Type");
    const char* target = XmlAttribute(attributes, "Target");
    const char* mode = XmlAttribute(attributes, "TargetMode");
    if (id == nullptr || target == nullptr) return;
    // An external target lies outside the package and must not be resolved as a part name.
    if (mode != nullptr && std::string_view(mode) == "External") return;
    relationships_[id] = {type != nullptr ? type : "", ResolveTarget(folder_, target)};
  }
  void End(std::string_view) override {}
  void Text(std::string_view) override {}

 private:
  std::string folder_;
  PartRelationships& relationships_;
};

}  // namespace

const char* XmlAttribute(const char** attributes, std::string_view name) {
  // Expat's list alternates names and values and closes with a null name. The first match wins,
  // and the text returned is Expat's, valid only during the callback.
  for (const char** at = attributes; at[0] != nullptr; at += 2)
    if (LocalName(at[0]) == name) return at[1];
  return nullptr;
}

// When the open fails the handle stays null and Has answers false for every part.
XlsxPackage::XlsxPackage(const std::string& path) : zip_(unzOpen64(path.c_str())) {}

XlsxPackage::~XlsxPackage() {
  if (zip_ != nullptr) unzClose(zip_);
}

bool XlsxPackage::Has(const std::string& part) {
  // Part names are compared without letter case (2).
  return zip_ != nullptr && unzLocateFile(zip_, part.c_str(), 2) == UNZ_OK;
}

bool XlsxPackage::Parse(const std::string& part, XmlPartHandler& handler, std::string& error) {
  // Beyond the test, Has makes the part the zip's current entry, on which the calls below work.
  if (!Has(part)) {
    error = FormatText("The workbook has no part %s", part.c_str());
    return false;
  }
  // The unpacking stops at the size the package declares, so the declared
  // size bounds what is read.
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    error = FormatText("The workbook's part %s is damaged", part.c_str());
    return false;
  }
  if (info.uncompressed_size > kMaxWorkbookPartBytes) {
    error = FormatText("The workbook's part %s is larger than the workbench reads (%llu MB unpacked)",
                       part.c_str(), static_cast<unsigned long long>(info.uncompressed_size >> 20));
    return false;
  }
  if (unzOpenCurrentFile(zip_) != UNZ_OK) {
    error = FormatText("The workbook's part %s cannot be unpacked", part.c_str());
    return false;
  }
  XML_Parser parser = XML_ParserCreate(nullptr);
  // The pointer is stored as an XmlPartHandler*, the exact type HandlerOf casts it back to.
  XML_SetUserData(parser, &handler);
  XML_UseParserAsHandlerArg(parser);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  std::vector<char> buffer(1 << 16);
  bool parsed = true;
  int read = 0;
  while (parsed && (read = unzReadCurrentFile(zip_, buffer.data(),
                                              static_cast<unsigned>(buffer.size()))) > 0) {
    parsed = XML_Parse(parser, buffer.data(), read, XML_FALSE) == XML_STATUS_OK;
  }
  // A read of 0 is the part's end, a negative one an unpacking failure. The closing call with
  // XML_TRUE makes Expat report a document that breaks off early.
  if (parsed && read == 0) parsed = XML_Parse(parser, nullptr, 0, XML_TRUE) == XML_STATUS_OK;
  // Closing checks the part's checksum when it was read to its end.
  const bool unpacked = unzCloseCurrentFile(zip_) == UNZ_OK && read >= 0;
  // The refusal comes first because stopping the parser also clears "parsed", and the handler's
  // reason would otherwise be hidden behind a general XML error.
  if (!handler.refusal.empty()) {
    error = handler.refusal;
  } else if (!parsed) {
    error = FormatText("The workbook's part %s is not readable XML (%s, line %lu)", part.c_str(),
                       XML_ErrorString(XML_GetErrorCode(parser)),
                       static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)));
  } else if (!unpacked) {
    error = FormatText("The workbook's part %s is damaged", part.c_str());
  }
  XML_ParserFree(parser);
  return parsed && unpacked && handler.refusal.empty();
}

bool XlsxPackage::Relationships(const std::string& part, PartRelationships& relationships,
                                std::string& error) {
  const std::string folder = PartFolder(part);
  const std::string name = part.substr(folder.size());
  const std::string rels = folder + "_rels/" + name + ".rels";
  // For "xl/workbook.xml" the name is "xl/_rels/workbook.xml.rels". A part without such a file
  // simply has no relationships, so this succeeds and leaves the map as it was.
  if (!Has(rels)) return true;
  RelationshipHandler handler(folder, relationships);
  return Parse(rels, handler, error);
}
