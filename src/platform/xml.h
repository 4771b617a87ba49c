#pragma once
// Reading XML from outside the program.
//
// The reader takes the document as it stands: it fetches nothing, resolves no external or
// declared entity (only the five predefined ones and character references), and a document
// type declaration is skipped, never acted on.

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace platform {

struct XmlResult {
  std::unique_ptr<pugi::xml_document> document;  // null when the text is not well formed
  std::string error;                             // why, with the byte offset
};

XmlResult ParseXml(std::string_view text);

}  // namespace platform
