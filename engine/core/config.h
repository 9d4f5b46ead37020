#pragma once

#include <algorithm>
#include <boost/intrusive/set.hpp>
#include <cmath>
#include <iosfwd>
#include <istream>
#include <iterator>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>

class TiXmlDocument;

namespace vosk {

class Config;

// Plain byte-wise order of names (shorter first on a common prefix); compares fields,
// configurations and bare names with each other.
struct KeyComp {
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
        return key(a) < key(b);
    }

    static const std::string& key(const std::string& name) { return name; }
    template <typename T>
    static const std::string& key(const T& node) {
        return node.name();
    }
};

// Three pointers, the colour kept in the parent's lowest bit; a node unlinks itself when it
// dies, so the sets never hold dangling fields or configurations.
using ConfigSetHook =
    boost::intrusive::set_base_hook<boost::intrusive::link_mode<boost::intrusive::auto_unlink>,
                                    boost::intrusive::optimize_size<true>>;

// One named, described value of a configuration, set from text by the XML loader.
class ConfigFieldBase : public ConfigSetHook {
  public:
    // Joins the owner's fields; a second field of the same name stays out of the set.
    ConfigFieldBase(const std::string& name, Config& owner, const std::string& desc, bool hidden);
    virtual ~ConfigFieldBase();

    // The value as text.
    virtual void write(std::ostream& out) const;
    // Takes the value from the whole text of the stream. Returns what was wrong with it, empty
    // when nothing was: a text that holds no value of the field's kind, or one outside the
    // field's range, leaves the field as it was; text after a good value is ignored.
    virtual std::string read(std::istream& in);
    // Narrows the values a number field takes to lowest..highest; string fields take any word.
    virtual void limit(double lowest, double highest);

    const std::string& name() const { return name_; }
    const std::string& desc() const { return desc_; }
    bool hidden() const { return hide_; }

    ConfigFieldBase(const ConfigFieldBase&) = delete;
    ConfigFieldBase& operator=(const ConfigFieldBase&) = delete;

  private:
    std::string name_;
    std::string desc_;
    bool hide_;
};

namespace config_detail {

// The text of a field as a log line quotes it: trimmed, and cut short when long.
std::string quoted(const std::string& text);
// The field's value as text.
std::string valueText(const ConfigFieldBase& field);
// A bound as a log line gives it, 1000000 rather than 1e+06.
std::string boundText(double bound);

}  // namespace config_detail

template <typename T>
class ConfigField : public ConfigFieldBase {
  public:
    ConfigField(const std::string& name, Config& owner, const std::string& desc, bool hidden,
                const T& value)
        : ConfigFieldBase(name, owner, desc, hidden), value_(value) {}

    void write(std::ostream& out) const override { out << value_; }

    std::string read(std::istream& in) override {
        using config_detail::quoted;
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        std::istringstream words(text);
        // Extraction stores 0 (or the limit) when it fails, so only a success may reach the
        // field.
        T parsed{};
        if (!(words >> parsed)) {
            return quoted(text) + " " + failure(parsed) + "; keeps " +
                   config_detail::valueText(*this);
        }
        if constexpr (std::is_arithmetic_v<T>) {
            const double v = static_cast<double>(parsed);
            if (!std::isfinite(v) || v < lowest_ || v > highest_) {
                return quoted(text) + " is outside " + config_detail::boundText(lowest_) + " to " +
                       config_detail::boundText(highest_) + "; keeps " +
                       config_detail::valueText(*this);
            }
        }
        value_ = parsed;
        if (!(words >> std::ws).eof()) {
            return quoted(text) + " has text after its value; took " +
                   config_detail::valueText(*this);
        }
        return std::string();
    }

    void limit(double lowest, double highest) override {
        if constexpr (std::is_arithmetic_v<T>) {
            lowest_ = std::max(lowest, kLowest);
            highest_ = std::min(highest, kHighest);
        }
    }

    const T& value() const { return value_; }
    void setValue(const T& value) { value_ = value; }
    operator const T&() const { return value_; }

  private:
    // The kind's own range: every int, every finite float.
    static constexpr double kindBound(bool low) {
        if constexpr (std::is_arithmetic_v<T>) {
            return static_cast<double>(low ? std::numeric_limits<T>::lowest()
                                           : std::numeric_limits<T>::max());
        } else {
            return 0.0;
        }
    }
    static constexpr double kLowest = kindBound(true);
    static constexpr double kHighest = kindBound(false);

    // Why extraction failed: a number too large for the kind comes back as its limit.
    static std::string failure(const T& parsed) {
        if constexpr (std::is_arithmetic_v<T>) {
            return parsed != T{} ? "is beyond the range of the field's kind" : "is not a number";
        } else {
            return "holds no value";
        }
    }

    T value_;
    double lowest_ = kLowest;
    double highest_ = kHighest;
};

template <>
inline void ConfigField<float>::write(std::ostream& out) const {
    out << static_cast<double>(value_);
}

// A named group of fields, registered by name when it is made. Derived classes add
// ConfigField members.
class Config : public ConfigSetHook {
  public:
    using FieldMap = boost::intrusive::set<ConfigFieldBase, boost::intrusive::compare<KeyComp>,
                                           boost::intrusive::constant_time_size<false>>;

    // A second configuration of an already registered name is reported and left out.
    Config(const std::string& name, const std::string& desc);
    ~Config();

    // Sets the field called key from the stream: unknown keys and refused values are reported,
    // hidden fields are left alone.
    void setField(const std::string& key, std::istream& in);

    // The field of that key, or null.
    ConfigFieldBase* findField(const std::string& key);
    // Every field, ordered by key.
    const FieldMap& fields() const { return fieldMap_; }
    FieldMap& fields() { return fieldMap_; }

    const std::string& name() const { return name_; }
    const std::string& desc() const { return desc_; }
    // False for a configuration left out because its name was taken.
    bool registered() const { return is_linked(); }

    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

  private:
    friend class ConfigFieldBase;

    std::string name_;
    std::string desc_;
    FieldMap fieldMap_;
};

// Limits of a configuration document, far above real ones (a few KB, three levels, one
// attribute per element).
constexpr size_t kMaxConfigBytes = 4 << 20;
constexpr int kMaxConfigDepth = 64;
constexpr int kMaxConfigAttributes = 256;

// Why TinyXML should not be given this document (nesting deeper than kMaxConfigDepth, an
// element with more than kMaxConfigAttributes attributes, a DOCTYPE), or empty when it may be
// parsed. Other readers of outside XML use it too.
std::string unreadableXmlShape(const std::string& document);

// Parses text, up to its first NUL byte as the parser reads it, into doc: a text that
// unreadableXmlShape refuses is not parsed and its reason returned; otherwise the result is
// empty and doc.Error() tells whether the parse failed. In UTF-8 documents the parser steps over
// a whole multi-byte character even when the text ends inside one, past the terminating NUL: it
// reads a copy with room for that step.
std::string parseXmlText(const std::string& text, TiXmlDocument& doc);

// Every configuration by name, and the XML loader that fills them.
class ConfigRegistry {
  public:
    static ConfigRegistry& instance();

    // Applies one XML configuration document; every problem is logged and skipped, in lines
    // that start with fileName when it is given. A document that could hurt the parser (see
    // the limits below) is refused whole, with one ERROR line. A value a field refuses (see
    // ConfigFieldBase::read) gets a WARNING line naming the file, the place, the
    // configuration, the key and the text; the warnings of one file are folded, one line per
    // field (or unknown name) at its first place, "(N times in all)" when it came more often.
    void load(std::istream& in, const std::string& fileName = "");

    // The registered configuration of that name, or null.
    Config* find(const std::string& name);

    ConfigRegistry(const ConfigRegistry&) = delete;
    ConfigRegistry& operator=(const ConfigRegistry&) = delete;

  private:
    friend class Config;
    using ConfigSet = boost::intrusive::set<Config, boost::intrusive::compare<KeyComp>,
                                            boost::intrusive::constant_time_size<false>>;

    ConfigRegistry() = default;
    ~ConfigRegistry();

    bool add(Config& config);

    ConfigSet configs_;
};

}  // namespace vosk
