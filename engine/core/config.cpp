#include "engine/core/config.h"

#include <tinyxml.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log_message.h"

namespace vosk {

ConfigFieldBase::ConfigFieldBase(const std::string& name, Config& owner, const std::string& desc,
                                 bool hidden)
    : name_(name), desc_(desc), hide_(hidden) {
    owner.fieldMap_.insert_unique(*this);
}

ConfigFieldBase::~ConfigFieldBase() {
    if (is_linked()) {
        unlink();
    }
}

void ConfigFieldBase::write(std::ostream&) const {}

std::string ConfigFieldBase::read(std::istream&) {
    return std::string();
}

void ConfigFieldBase::limit(double, double) {}

namespace config_detail {

namespace {

// A text is quoted in a log line up to this many bytes.
constexpr size_t kQuotedBytes = 40;

}  // namespace

std::string quoted(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return "''";
    }
    const size_t last = text.find_last_not_of(" \t\r\n");
    const std::string trimmed = text.substr(first, last - first + 1);
    return "'" +
           (trimmed.size() <= kQuotedBytes ? trimmed : trimmed.substr(0, kQuotedBytes) + "...") +
           "'";
}

std::string valueText(const ConfigFieldBase& field) {
    std::ostringstream out;
    field.write(out);
    return out.str();
}

std::string boundText(double bound) {
    std::ostringstream out;
    out.precision(10);
    out << bound;
    return out.str();
}

}  // namespace config_detail

Config::Config(const std::string& name, const std::string& desc) : name_(name), desc_(desc) {
    if (!ConfigRegistry::instance().add(*this)) {
        LogMessage(LOG_ERROR) << "Config with name '" << name_ << "' is doubled";
    }
}

Config::~Config() {
    fieldMap_.clear();
    if (is_linked()) {
        unlink();
    }
}

ConfigFieldBase* Config::findField(const std::string& key) {
    auto it = fieldMap_.find(key, KeyComp());
    return it == fieldMap_.end() ? nullptr : &*it;
}

void Config::setField(const std::string& key, std::istream& in) {
    ConfigFieldBase* field = findField(key);
    if (field == nullptr) {
        LogMessage(LOG_WARNING) << "Tried to set unknown field '" << key << "' in config '" << name_
                                << "'";
        return;
    }
    if (!field->hidden()) {
        const std::string problem = field->read(in);
        if (!problem.empty()) {
            LogMessage(LOG_WARNING)
                << "Field '" << key << "' of config '" << name_ << "': " << problem;
        }
    }
}

ConfigRegistry& ConfigRegistry::instance() {
    static ConfigRegistry registry;
    return registry;
}

ConfigRegistry::~ConfigRegistry() {
    // Unlinks the nodes only; the configurations belong to their makers.
    configs_.clear();
}

bool ConfigRegistry::add(Config& config) {
    return configs_.insert_unique(config).second;
}

Config* ConfigRegistry::find(const std::string& name) {
    auto it = configs_.find(name, KeyComp());
    return it == configs_.end() ? nullptr : &*it;
}

namespace {

// What a loader's log line starts with: the file's name, when it has one.
std::string filePrefix(const std::string& fileName) {
    return fileName.empty() ? std::string() : fileName + ": ";
}

std::string place(const TiXmlElement& element) {
    return "[L:" + std::to_string(element.Row()) + " C:" + std::to_string(element.Column()) + "]";
}

// The lines of one document, in document order, with its WARNING lines folded: a warning
// whose fold key came before only adds to that line's count, so a fault repeated over many
// records reads as one line with the number of times it came ("N times in all"), as the
// tables say theirs. ERROR lines are never folded.
class DocumentLines {
  public:
    void warn(const std::string& key, const std::string& message) {
        for (Line& line : lines_) {
            if (line.level == LOG_WARNING && line.key == key) {
                ++line.count;
                return;
            }
        }
        lines_.push_back({LOG_WARNING, key, message, 1});
    }
    void error(const std::string& message) { lines_.push_back({LOG_ERROR, "", message, 1}); }

    ~DocumentLines() {
        for (const Line& line : lines_) {
            LogMessage message(line.level);
            message << line.message;
            if (line.count > 1) {
                message << " (" << line.count << " times in all)";
            }
        }
    }

  private:
    struct Line {
        int level;
        std::string key;
        std::string message;
        int count;
    };
    std::vector<Line> lines_;
};

const char* checkAttribute(const TiXmlElement& element, const char* attribute,
                           const std::string& prefix, DocumentLines& lines) {
    const char* value = element.Attribute(attribute);
    if (value == nullptr) {
        lines.error(prefix + place(element) + " Missing '" + attribute + "' attribute in '" +
                    element.Value() + "' tag");
    }
    return value;
}

const TiXmlText* checkText(const TiXmlElement& element, const std::string& prefix,
                           DocumentLines& lines) {
    const TiXmlNode* first = element.FirstChild();
    const TiXmlText* text = first != nullptr ? first->ToText() : nullptr;
    if (text == nullptr) {
        lines.error(prefix + place(element) + " Missing text in '" + element.Value() + "' tag");
    }
    return text;
}

// After a parse error, the element the parser was still reading when the input ran out or
// broke: the last node it made (or that node's element, for text), with no end tag after it.
// Its name or text may be cut short, so it is not applied. Null when there is none.
const TiXmlElement* unfinishedElement(const TiXmlDocument& doc, const std::string& source) {
    if (!doc.Error()) {
        return nullptr;
    }
    const TiXmlNode* last = &doc;
    while (last->LastChild() != nullptr) {
        last = last->LastChild();
    }
    if (last->ToText() != nullptr) {
        last = last->Parent();
    }
    const TiXmlElement* element = last != nullptr ? last->ToElement() : nullptr;
    if (element == nullptr) {
        return nullptr;
    }
    // Text stops at '<' and end tags make no node: an end tag after the element's start is
    // the last '<' of the input.
    size_t lastOpen = source.rfind('<');
    bool endTagFollows = lastOpen != std::string::npos && lastOpen + 1 < source.size() &&
                         source[lastOpen + 1] == '/';
    return endTagFollows ? nullptr : element;
}

// Reads the whole stream into out; false when it holds more than kMaxConfigBytes.
bool readLimited(std::istream& in, std::string& out) {
    char chunk[16384];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        out.append(chunk, static_cast<size_t>(in.gcount()));
        if (out.size() > kMaxConfigBytes) {
            return false;
        }
    }
    return true;
}

size_t skipPast(const std::string& s, size_t from, const char* end) {
    const size_t found = s.find(end, from);
    return found == std::string::npos ? s.size() : found + std::char_traits<char>::length(end);
}

// Whether the byte after a '<' starts an element name for the parser: a letter, '_', or any
// byte from 127 on.
bool startsElement(const std::string& s, size_t at) {
    if (at >= s.size()) {
        return false;
    }
    const unsigned char c = static_cast<unsigned char>(s[at]);
    return c >= 127 || c == '_' || std::isalpha(c);
}

}  // namespace

// TinyXML parses nested elements by recursion and adds each attribute after a search of the
// ones before it, and it stops without an error at a DOCTYPE's internal subset. A cheap pass
// over the bytes, reading tags, comments, CDATA sections and declarations as the parser does,
// refuses such documents before they reach it. Empty when the document may be parsed.
std::string unreadableXmlShape(const std::string& s) {
    int depth = 0;
    size_t i = 0;
    while ((i = s.find('<', i)) != std::string::npos) {
        if (s.compare(i, 4, "<!--") == 0) {
            i = skipPast(s, i + 4, "-->");
        } else if (s.compare(i, 9, "<![CDATA[") == 0) {
            i = skipPast(s, i + 9, "]]>");
        } else if (s.compare(i, 9, "<!DOCTYPE") == 0) {
            return "DOCTYPE declarations are not read";
        } else if (s.compare(i, 2, "</") == 0) {
            depth = depth > 0 ? depth - 1 : 0;
            i = skipPast(s, i + 2, ">");
        } else if (!startsElement(s, i + 1)) {
            // Declarations and whatever else the parser keeps as an unknown node, up to '>'.
            i = skipPast(s, i + 1, ">");
        } else {
            // A start tag, up to its '>'; quoted values may hold '>', '=' and "/>".
            int attributes = 0;
            char quote = 0;
            size_t j = i + 1;
            for (; j < s.size() && (quote != 0 || s[j] != '>'); ++j) {
                if (quote != 0) {
                    quote = s[j] == quote ? 0 : quote;
                } else if (s[j] == '"' || s[j] == '\'') {
                    quote = s[j];
                } else if (s[j] == '=') {
                    ++attributes;
                }
            }
            if (attributes > kMaxConfigAttributes) {
                return "an element with more than " + std::to_string(kMaxConfigAttributes) +
                       " attributes";
            }
            const bool empty = j < s.size() && s[j - 1] == '/';
            if (!empty && ++depth > kMaxConfigDepth) {
                return "elements nested deeper than " + std::to_string(kMaxConfigDepth) + " levels";
            }
            i = j;
        }
    }
    return std::string();
}

std::string parseXmlText(const std::string& text, TiXmlDocument& doc) {
    // NUL bytes after the text: more than the longest UTF-8 sequence.
    constexpr size_t kParserSlack = 8;
    const std::string read(text.c_str());
    std::string reason = unreadableXmlShape(read);
    if (reason.empty())
        doc.Parse((read + std::string(kParserSlack, '\0')).c_str(), nullptr,
                  TIXML_DEFAULT_ENCODING);
    return reason;
}

namespace {

void logRefusal(const std::string& fileName, const std::string& reason) {
    LogMessage(LOG_ERROR) << "Config error: " << filePrefix(fileName) << reason;
}

// Sets one field from its element: the missing text is reported, the field not read.
void applyField(Config& config, const TiXmlElement& element, const std::string& prefix,
                std::stringstream& values, DocumentLines& lines) {
    const char* key = checkAttribute(element, "name", prefix, lines);
    if (key == nullptr) {
        return;
    }
    const TiXmlText* text = checkText(element, prefix, lines);
    ConfigFieldBase* field = config.findField(key);
    if (field == nullptr) {
        lines.warn(
            std::string("unknown field ") + key,
            prefix + "Tried to set unknown field '" + key + "' in config '" + config.name() + "'");
        return;
    }
    if (text == nullptr || field->hidden()) {
        return;
    }
    values.str(text->Value());
    values.clear();
    const std::string problem = field->read(values);
    if (!problem.empty()) {
        lines.warn(std::string("field ") + key, prefix + place(element) + " Field '" + key +
                                                    "' of config '" + config.name() +
                                                    "': " + problem);
    }
}

}  // namespace

void ConfigRegistry::load(std::istream& in, const std::string& fileName) {
    std::string source;
    if (!readLimited(in, source)) {
        logRefusal(fileName, "larger than " + std::to_string(kMaxConfigBytes) + " bytes");
        return;
    }
    // The parser reads up to the first NUL byte; look at the same text.
    source.resize(std::char_traits<char>::length(source.c_str()));
    TiXmlDocument doc;
    const std::string reason = parseXmlText(source, doc);
    if (!reason.empty()) {
        logRefusal(fileName, reason);
        return;
    }
    const std::string prefix = filePrefix(fileName);
    if (doc.Error()) {
        LogMessage(LOG_ERROR) << "Config error: " << prefix << "[L:" << doc.ErrorRow()
                              << " C:" << doc.ErrorCol() << "] " << doc.ErrorDesc();
    }
    const TiXmlElement* root = doc.RootElement();
    if (root == nullptr) {
        return;
    }
    const TiXmlElement* unfinished = unfinishedElement(doc, source);

    std::stringstream values;
    DocumentLines lines;
    for (const TiXmlElement* configElement = root->FirstChildElement("config");
         configElement != nullptr; configElement = configElement->NextSiblingElement("config")) {
        const char* configName = checkAttribute(*configElement, "name", prefix, lines);
        if (configName == nullptr) {
            continue;
        }
        Config* config = find(configName);
        if (config == nullptr) {
            lines.warn(std::string("unknown config ") + configName,
                       prefix + "Tried to process unknown config '" + configName + "'");
            continue;
        }
        for (const TiXmlElement* field = configElement->FirstChildElement("field");
             field != nullptr; field = field->NextSiblingElement("field")) {
            if (field != unfinished) {
                applyField(*config, *field, prefix, values, lines);
            }
        }
    }
}

}  // namespace vosk
