#pragma once

#include <tinyxml.h>

#include <cstring>
#include <string>

#include "tests/support/documents_folder.h"
#include "tests/support/temp_dir.h"

namespace vosk::test {

#ifdef VOSK_GAME_APP_SOURCE_DIR
// The first-start file kept with the tests.
inline std::string firstStartFile() {
    return TempDir::read(std::string(VOSK_GAME_APP_SOURCE_DIR) +
                         "/testdata/tavorin_first_start.xml");
}
#endif

// The text with the first occurrence of from replaced by to; unchanged when from is absent.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The document with one attribute's text replaced: of the root (element "") or of the first
// element of that name. Unchanged when there is no such attribute.
inline std::string withValue(std::string document, const std::string& element,
                             const std::string& attribute, const std::string& text) {
    const size_t at =
        document.find("<" + (element.empty() ? std::string("Tavorin") : element) + " ");
    if (at == std::string::npos)
        return document;
    const size_t name = document.find(" " + attribute + "=\"", at);
    if (name == std::string::npos || name > document.find('>', at))
        return document;
    const size_t value = name + attribute.size() + 3;
    document.replace(value, document.find('"', value) - value, text);
    return document;
}

// The named attribute of the element, or "(none)".
inline std::string attributeOf(const std::string& document, const std::string& element,
                               const char* name) {
    TiXmlDocument doc;
    doc.Parse(document.c_str());
    const TiXmlElement* root = doc.RootElement();
    if (root == nullptr)
        return "(no document)";
    const TiXmlElement* e = element.empty() ? root : root->FirstChildElement(element);
    const char* value = e != nullptr ? e->Attribute(name) : nullptr;
    return value != nullptr ? value : "(none)";
}

}  // namespace vosk::test
