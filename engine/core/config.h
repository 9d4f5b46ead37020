#pragma once

#include <boost/intrusive/set.hpp>
#include <iosfwd>
#include <istream>
#include <ostream>
#include <string>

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
    // Takes the value from text; a value that does not parse leaves the field as it was.
    virtual void read(std::istream& in);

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

template <typename T>
class ConfigField : public ConfigFieldBase {
  public:
    ConfigField(const std::string& name, Config& owner, const std::string& desc, bool hidden,
                const T& value)
        : ConfigFieldBase(name, owner, desc, hidden), value_(value) {}

    void write(std::ostream& out) const override { out << value_; }

    void read(std::istream& in) override {
        // Extraction stores 0 (or the limit) when it fails, so only a success may reach
        // the field.
        T parsed{};
        if (in >> parsed) {
            value_ = parsed;
        }
    }

    const T& value() const { return value_; }
    void setValue(const T& value) { value_ = value; }
    operator const T&() const { return value_; }

  private:
    T value_;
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

    // Sets the field called key from the stream: unknown keys are reported, hidden fields
    // are left alone.
    void setField(const std::string& key, std::istream& in);

    // The field of that key, or null.
    ConfigFieldBase* findField(const std::string& key);
    // Every field, ordered by key.
    const FieldMap& fields() const { return fieldMap_; }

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

// Every configuration by name, and the XML loader that fills them.
class ConfigRegistry {
  public:
    static ConfigRegistry& instance();

    // Applies one XML configuration document; every problem is logged and skipped. A document
    // that could hurt the parser (see the limits below) is refused whole, with one ERROR line
    // naming fileName.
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
