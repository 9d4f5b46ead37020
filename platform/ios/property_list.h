#pragma once

#include <map>
#include <string>

namespace vosk {

// A property list's top dictionary as far as the platform reads bundles' lists: its string
// values and its dictionaries of them (nested as deep as kMaxDepth). Other values are passed
// over.
struct PropertyDictionary {
    std::map<std::string, std::string> strings;
    std::map<std::string, PropertyDictionary> dictionaries;

    // The dictionary under key; an empty one when there is none.
    const PropertyDictionary& dictionary(const std::string& key) const;
};

enum class PropertyListStatus { Read, Missing, Malformed };

// Reads the XML property list at path (TinyXML) into out; out is left empty unless the file is
// a "plist" whose first element is a "dict". Keys and values alternate; a key whose value is
// neither a string nor a dictionary is skipped. Logs nothing: the caller names the list.
PropertyListStatus readPropertyList(const std::string& path, PropertyDictionary& out);
// The same over bytes held in memory.
PropertyListStatus parsePropertyList(const std::string& text, PropertyDictionary& out);

constexpr int kMaxPropertyListDepth = 8;

}  // namespace vosk
