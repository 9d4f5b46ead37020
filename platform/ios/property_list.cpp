/*
 * Reads XML property lists into nested maps of strings and dictionaries. readPropertyList() checks
 * the file and loads its bytes, and parsePropertyList() parses the XML and requires a plist root
 * whose first child is a dict. readDictionary() then walks key and value pairs recursively.
 */
#include "platform/ios/property_list.h"

#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/config.h"

namespace vosk {

namespace {

bool named(const TiXmlElement* element, const char* name) {
    return element && element->Value() && std::string(element->Value()) == name;
}

// Children pair up as a key followed by its value. After a pair, key jumps to the value so the
// next turn starts after it. Values other than string and dict, and dicts nested beyond
// kMaxPropertyListDepth, are skipped.
void readDictionary(const TiXmlElement& dict, PropertyDictionary& out, int depth) {
    for (const TiXmlElement* key = dict.FirstChildElement(); key; key = key->NextSiblingElement()) {
        if (!named(key, "key"))
            continue;
        const TiXmlElement* value = key->NextSiblingElement();
        // Here key is not advanced, so a value after an empty key is visited next as a non-key and
        // passed over.
        if (!value || !key->GetText())
            continue;
        const std::string name = key->GetText();
        if (named(value, "string")) {
            // A repeated key overwrites the earlier string. A repeated dict key merges into the
            // same nested dictionary.
            out.strings[name] = value->GetText() ? value->GetText() : "";
        } else if (named(value, "dict") && depth < kMaxPropertyListDepth) {
            readDictionary(*value, out.dictionaries[name], depth + 1);
        } else if (named(value, "key")) {
            // Not advancing lets the next turn treat this key as the start of the next pair.
            continue;  // a key without a value: the next key starts here
        }
        key = value;
    }
}

}  // namespace

const PropertyDictionary& PropertyDictionary::dictionary(const std::string& key) const {
    // The static empty dictionary gives a reference that stays valid, so callers can chain lookups
    // through keys that are absent.
    static const PropertyDictionary empty;
    const auto found = dictionaries.find(key);
    return found == dictionaries.end() ? empty : found->second;
}

PropertyListStatus parsePropertyList(const std::string& text, PropertyDictionary& out) {
    // out is cleared first, so every failure leaves it empty.
    out = PropertyDictionary();
    TiXmlDocument document;
    // A non-empty result from parseXmlText counts as malformed, as does a TinyXML error.
    if (!parseXmlText(text, document).empty() || document.Error())
        return PropertyListStatus::Malformed;
    const TiXmlElement* plist = document.RootElement();
    const TiXmlElement* dict = named(plist, "plist") ? plist->FirstChildElement() : nullptr;
    if (!named(dict, "dict"))
        return PropertyListStatus::Malformed;
    // The top dict counts as depth 1.
    readDictionary(*dict, out, 1);
    return PropertyListStatus::Read;
}

PropertyListStatus readPropertyList(const std::string& path, PropertyDictionary& out) {
    out = PropertyDictionary();
    std::error_code error;
    // The error_code overload makes a failing file status count as missing instead of throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return PropertyListStatus::Missing;
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching end of file is the normal way to stop; any other stream failure means the bytes are
    // incomplete.
    if (!in.good() && !in.eof())
        return PropertyListStatus::Malformed;
    return parsePropertyList(text, out);
}

}  // namespace vosk
