#include "platform/xml.h"

namespace platform {

XmlResult ParseXml(std::string_view text) {
  auto document = std::make_unique<pugi::xml_document>();
  // Without parse_doctype the declaration is consumed without being kept; no flag of the
  // reader ever loads another file.
  unsigned flags = pugi::parse_default & ~pugi::parse_doctype;
  auto result = document->load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
  if (!result) {
    return {nullptr,
            std::string(result.description()) + " at offset " + std::to_string(result.offset)};
  }
  return {std::move(document), {}};
}

}  // namespace platform
