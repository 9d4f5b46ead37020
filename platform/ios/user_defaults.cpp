/*
 * Keeps string settings in a map loaded once from an XML file and written back whole. The
 * constructor reads the file, up to a size limit, through parse, which checks the root, collects
 * keyed value elements and drops entries that are not well-formed UTF-8; synchronize turns the map
 * into text with format and hands it to writeFileAtomically. Lookups and setters touch only the
 * map.
 */
#include "platform/ios/user_defaults.h"

#include <tinyxml.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/core/config.h"
#include "engine/core/log_message.h"
#include "platform/ios/atomic_file.h"
#include "platform/ios/iphone_file_system.h"

namespace vosk {

namespace {
// Far more than a few addresses need; a larger file is not read.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
}  // namespace

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults(IPhoneFileSystem::instance()->documentsDirectory() + "/" +
                                 kFileName);
    return defaults;
}

// A path that is not a regular file (missing, or a folder) leaves the map empty with no warning.
UserDefaults::UserDefaults(std::string path) : path_(std::move(path)) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path_, error))
        return;
    const std::uintmax_t size = std::filesystem::file_size(path_, error);
    std::string text;
    // 1 << 20 is 1,048,576 bytes; a file one byte longer is not opened and counts as damaged.
    if (!error && size <= kMaxFileBytes) {
        std::ifstream in(path_, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A size that could not be read, an oversize file and a failed parse all end here with one
    // warning.
    if (error || size > kMaxFileBytes || !parse(text, values_)) {
        values_.clear();
        LogMessage(LOG_WARNING) << "User defaults '" << path_ << "' are unreadable; starting empty";
    }
}

std::string UserDefaults::string(const std::string& key) const {
    const auto found = values_.find(key);
    // find rather than operator[], so a lookup never adds an entry.
    return found == values_.end() ? std::string() : found->second;
}

void UserDefaults::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
}

void UserDefaults::remove(const std::string& key) {
    // Removing an absent key does nothing.
    values_.erase(key);
}

bool UserDefaults::synchronize() {
    const std::string text = format(values_);
    if (!writeFileAtomically(path_, reinterpret_cast<const uint8_t*>(text.data()), text.size())) {
        LogMessage(LOG_WARNING) << "User defaults '" << path_ << "' could not be written";
        return false;
    }
    return true;
}

namespace {

// The file is written as UTF-8, so only an entry whose key and value are well-formed UTF-8 can
// be written back and read again: a document without a proper declaration may hand over other
// bytes.
bool wellFormedUtf8(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const unsigned char c = *p;
        int more = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            ++p;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        ++p;
        for (int i = 0; i < more; ++i, ++p) {
            // A text cut inside a character meets its terminating NUL here, which fails this test,
            // so reading stops at the end.
            if ((*p & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (*p & 0x3F);
        }
        // For example 0xE0 0x80 0x80 builds code 0, under 0x800, and is refused; 0xF4 0x90 0x80
        // 0x80 builds 0x110000, above 0x10FFFF.
        const bool overlong = (more == 2 && code < 0x800) || (more == 3 && code < 0x10000);
        if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
    }
    return true;
}

}  // namespace

bool UserDefaults::parse(const std::string& text, std::map<std::string, std::string>& out) {
    // Cleared first, so a refused text leaves out empty.
    out.clear();
    TiXmlDocument document;
    if (!parseXmlText(text, document).empty() || document.Error())
        return false;
    const TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != "defaults")
        return false;
    // Only value children of the root are read; other elements are passed over.
    for (const TiXmlElement* value = root->FirstChildElement("value"); value;
         value = value->NextSiblingElement("value")) {
        const char* key = value->Attribute("key");
        if (!key)
            continue;
        const char* content = value->GetText();
        if (!content)
            content = "";
        if (!wellFormedUtf8(key) || !wellFormedUtf8(content)) {
            LogMessage(LOG_WARNING) << "User defaults: an entry that is not UTF-8 is left out";
            continue;
        }
        // A key given twice keeps its last value.
        out[key] = content;
    }
    return true;
}

std::string UserDefaults::format(const std::map<std::string, std::string>& values) {
    TiXmlDocument document;
    // Each node linked into the document is owned and freed by it.
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* root = new TiXmlElement("defaults");
    document.LinkEndChild(root);
    for (const auto& [key, text] : values) {
        auto* value = new TiXmlElement("value");
        value->SetAttribute("key", key.c_str());
        value->LinkEndChild(new TiXmlText(text));
        root->LinkEndChild(value);
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}

}  // namespace vosk
