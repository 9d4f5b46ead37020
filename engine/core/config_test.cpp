/*
 * Tests the configuration registry's XML loader and its typed fields. Each test makes its
 * configurations on the stack, so they are registered only for that scope. It captures the log,
 * loads a document through ConfigRegistry::instance().load, and then checks both the logged
 * messages and the field values. Configurations unlink from the registry when destroyed, so each
 * test builds its own before loading and no state carries from one test to the next. Table-driven
 * tests make a fresh configuration and log capture per case, so one case's value or warning never
 * reaches the next.
 */
#include "engine/core/config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/log_capture.h"

namespace vosk {
namespace {

using test::LogCapture;

// Documents reach this through a config element whose name attribute is "fps".
struct FpsCfg : Config {
    FpsCfg() : Config("fps", "Fps") {}
    ConfigField<float> limit{"limit", *this, "Limit", false, 30.0f};
};

// Holds one field of each kind. The hidden secret lets the tests check that a document naming it
// changes nothing and logs nothing.
struct SampleCfg : Config {
    SampleCfg() : Config("sample", "Sample") {}
    ConfigField<float> speed{"speed", *this, "Speed", false, 1.5f};
    ConfigField<int> count{"count", *this, "Count", false, 7};
    ConfigField<std::string> label{"label", *this, "Label", false, "none"};
    ConfigField<int> secret{"secret", *this, "Secret", true, 42};
};

// No file name is given, so log lines carry no file prefix, and the expected messages below depend
// on that.
void load(const std::string& xml) {
    std::istringstream in(xml);
    ConfigRegistry::instance().load(in);
}

std::string sampleDoc(const std::string& field, const std::string& text) {
    return "<root><config name=\"sample\"><field name=\"" + field + "\">" + text +
           "</field></config></root>";
}

TEST(ConfigTest, FpsFieldIsSetFromTheDocument) {
    FpsCfg fps;
    LogCapture log;
    load(
        "<?xml version=\"1.0\"?>\n<conf>\n  <config name=\"fps\">\n"
        "    <field name=\"limit\">60</field>\n  </config>\n</conf>\n");
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(fps.limit.value(), 60.0f);
}

// One row of a table test: what the document sets and what the field and log must show afterwards.
struct ValueCase {
    const char* field;
    const char* text;
    const char* expected;  // the field's value written as text afterwards
    const char* problem;   // the WARNING after the field's name; empty: no line
};

// A failed extraction leaves 0 or the kind's limit in the temporary, and the field tells these
// apart. "abc" leaves 0, so it is not a number. "1e999" leaves the float maximum, so it is beyond
// the range. "12.7" read as an int takes 12 and reports the trailing ".7", but keeps 12.
TEST(ConfigTest, FieldTextIsReadByTheStreamRulesAndFailuresKeepTheValue) {
    const ValueCase cases[] = {
        {"speed", " 60 ", "60", ""},
        {"speed", "60abc", "60", "'60abc' has text after its value; took 60"},
        {"speed", "abc", "1.5", "'abc' is not a number; keeps 1.5"},
        {"speed", "1e999", "1.5", "'1e999' is beyond the range of the field's kind; keeps 1.5"},
        {"speed", "-0.25", "-0.25", ""},
        {"count", "-3", "-3", ""},
        {"count", "12.7", "12", "'12.7' has text after its value; took 12"},
        {"count", "99999999999", "7",
         "'99999999999' is beyond the range of the field's kind; keeps 7"},
        {"count", "-2147483649", "7",
         "'-2147483649' is beyond the range of the field's kind; keeps 7"},
        {"count", "x1", "7", "'x1' is not a number; keeps 7"},
        {"label", "two words", "two", "'two words' has text after its value; took two"},
        {"label", "  padded  ", "padded", ""},
    };
    // A new SampleCfg each pass: the previous one is destroyed at the end of the pass, so the name
    // "sample" is free again and no doubled-name error is logged.
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- '" + c.text + "'");
        SampleCfg sample;
        LogCapture log;
        load(sampleDoc(c.field, c.text));
        // An empty problem means the load must log nothing at all.
        if (c.problem[0] == '\0') {
            EXPECT_TRUE(log.messages().empty()) << log.text();
        } else {
            // Exactly one line, and it carries the position of the field element.
            EXPECT_EQ(log.lines().size(), 1u) << log.text();
            EXPECT_TRUE(log.has("WARNING", "[L:1 C:29] Field '" + std::string(c.field) +
                                               "' of config 'sample': " + c.problem))
                << log.text();
        }
        std::ostringstream out;
        // The value is compared through its text form, so the float 1.5 must come back as "1.5".
        sample.findField(c.field)->write(out);
        EXPECT_EQ(out.str(), c.expected);
    }
}

// Members are initialised before the constructor body runs, so the fields exist when limit is
// called. The bounds are also clamped to each kind's own range.
struct LimitedCfg : Config {
    LimitedCfg() : Config("limited", "") {
        count.limit(0, 100);
        speed.limit(0.5, 1e6);
        // limit has no effect on a non-arithmetic field, so "-5" below is accepted as a word.
        label.limit(0, 1);  // strings take any word
    }
    ConfigField<int> count{"count", *this, "Count", false, 3};
    ConfigField<float> speed{"speed", *this, "Speed", false, 1.0f};
    ConfigField<std::string> label{"label", *this, "Label", false, "x"};
};

// The kind's range is checked before the field's range. "2147483648" fails int extraction
// outright, while "3e38" fits a float and only fails the 0.5 to 1e6 limit. The stream does not
// read "nan" or "-inf", so the test expects them as not a number rather than as outside the range.
TEST(ConfigTest, ValuesOutsideAFieldsRangeAreRefusedWithTheFileKeyAndValue) {
    const ValueCase cases[] = {
        {"count", "0", "0", ""},
        {"count", "100", "100", ""},
        {"count", "-1", "3", "'-1' is outside 0 to 100; keeps 3"},
        {"count", "101", "3", "'101' is outside 0 to 100; keeps 3"},
        {"count", "2147483648", "3",
         "'2147483648' is beyond the range of the field's kind; keeps 3"},
        {"speed", "0.5", "0.5", ""},
        {"speed", "0.25", "1", "'0.25' is outside 0.5 to 1000000; keeps 1"},
        {"speed", "3e38", "1", "'3e38' is outside 0.5 to 1000000; keeps 1"},
        {"speed", "nan", "1", "'nan' is not a number; keeps 1"},
        {"speed", "-inf", "1", "'-inf' is not a number; keeps 1"},
        {"label", "-5", "-5", ""},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- '" + c.text + "'");
        LimitedCfg limited;
        LogCapture log;
        std::istringstream in("<r>\n<config name=\"limited\">\n  <field name=\"" +
                              std::string(c.field) + "\">" + c.text + "</field></config></r>");
        ConfigRegistry::instance().load(in, "tuning.xml");
        if (c.problem[0] == '\0') {
            EXPECT_TRUE(log.messages().empty()) << log.text();
        } else {
            // The whole message list must equal this one line, with the file name as its prefix.
            EXPECT_EQ(log.messages(), std::vector<std::string>{
                                          "tuning.xml: [L:3 C:3] Field '" + std::string(c.field) +
                                          "' of config 'limited': " + c.problem});
        }
        std::ostringstream out;
        limited.findField(c.field)->write(out);
        EXPECT_EQ(out.str(), c.expected);
    }
}

TEST(ConfigTest, EveryLineOfANamedFileStartsWithItsName) {
    SampleCfg sample;
    LogCapture log;
    std::istringstream in(
        "<root>\n<config name=\"nothing\"/>\n<config name=\"sample\">\n"
        "<field name=\"speedy\">1</field>\n<field name=\"count\"/>\n<field>2</field>\n"
        "<field name=\"label\">ok</field>\n<broken");
    ConfigRegistry::instance().load(in, "config_hero.xml");
    const std::vector<std::string> messages = log.messages();
    ASSERT_EQ(messages.size(), 5u) << log.text();
    // rfind with position 0 returning 0 is a prefix check.
    EXPECT_EQ(messages[0].rfind("Config error: config_hero.xml: [L:8 C:2] ", 0), 0u) << messages[0];
    // Warnings for unknown names carry no position; missing text and missing attributes do.
    EXPECT_EQ(std::vector<std::string>(messages.begin() + 1, messages.end()),
              (std::vector<std::string>{
                  "config_hero.xml: Tried to process unknown config 'nothing'",
                  "config_hero.xml: Tried to set unknown field 'speedy' in config 'sample'",
                  "config_hero.xml: [L:5 C:1] Missing text in 'field' tag",
                  "config_hero.xml: [L:6 C:1] Missing 'name' attribute in 'field' tag"}));
    EXPECT_EQ(sample.label.value(), "ok");
}

// A field whose first child is a comment counts as having no text, even though "3" follows the
// comment.
TEST(ConfigTest, FieldWithoutTextIsReportedAndUnchanged) {
    SampleCfg sample;
    LogCapture log;
    load(
        "<root>\n<config name=\"sample\">\n  <field name=\"count\"/>\n"
        "  <field name=\"speed\"><!-- c -->3</field>\n</config>\n</root>");
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"[L:3 C:3] Missing text in 'field' tag",
                                                        "[L:4 C:3] Missing text in 'field' tag"}));
    EXPECT_EQ(sample.count.value(), 7);
    EXPECT_EQ(sample.speed.value(), 1.5f);
}

// Elements apply in document order, so the second "sample" element overwrites count. Fields a
// document does not name keep their current values across loads.
TEST(ConfigTest, LaterConfigElementsOfTheSameNameWin) {
    SampleCfg sample;
    load(
        "<r><config name=\"sample\"><field name=\"count\">1</field>"
        "<field name=\"label\">first</field></config>"
        "<config name=\"sample\"><field name=\"count\">2</field></config></r>");
    EXPECT_EQ(sample.count.value(), 2);
    EXPECT_EQ(sample.label.value(), "first");
    // A second document only changes what it names.
    load(sampleDoc("speed", "4"));
    EXPECT_EQ(sample.count.value(), 2);
    EXPECT_EQ(sample.speed.value(), 4.0f);
}

// Only config elements directly under the root, and field elements directly under a config, are
// read. Nested ones are skipped without a log line.
TEST(ConfigTest, OnlyDirectChildrenAreProcessed) {
    SampleCfg sample;
    LogCapture log;
    load(
        "<r><group><config name=\"sample\"><field name=\"count\">1</field></config></group>"
        "<config name=\"sample\"><group><field name=\"count\">2</field></group>"
        "<field name=\"label\">ok</field></config></r>");
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(sample.count.value(), 7);
    EXPECT_EQ(sample.label.value(), "ok");
}

TEST(ConfigTest, HiddenFieldKeepsItsValueSilently) {
    SampleCfg sample;
    LogCapture log;
    load(sampleDoc("secret", "1"));
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(sample.secret.value(), 42);
}

// A config without a name is an ERROR, and its fields are skipped (count stays 1), but loading
// goes on. The parser counts the tab as four columns, so both reports give C:5.
TEST(ConfigTest, MissingNameAttributesAreReportedWithTheirPosition) {
    SampleCfg sample;
    LogCapture log;
    load(
        "<root>\n"
        "  <config name=\"sample\"><field name=\"count\">1</field></config>\n"
        "    <config><field name=\"count\">2</field></config>\n"
        "  <config name=\"sample\">\n"
        "\t<field>3</field><field name=\"label\">after</field></config>\n"
        "</root>");
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{"[L:3 C:5] Missing 'name' attribute in 'config' tag",
                                        "[L:5 C:5] Missing 'name' attribute in 'field' tag"}));
    // Confirms the severity of the config-name error, which the message list alone does not show.
    EXPECT_TRUE(log.has("ERROR", "[L:3 C:5] Missing 'name' attribute in 'config' tag"));
    EXPECT_EQ(sample.count.value(), 1);
    EXPECT_EQ(sample.label.value(), "after");
}

TEST(ConfigTest, UnknownConfigsAndFieldsAreWarnings) {
    SampleCfg sample;
    LogCapture log;
    load(
        "<r><config name=\"nothing\"><field name=\"count\">1</field></config>"
        "<config name=\"sample\"><field name=\"speedy\">2</field>"
        "<field name=\"count\">3</field></config></r>");
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.has("WARNING", "Tried to process unknown config 'nothing'"));
    EXPECT_TRUE(log.has("WARNING", "Tried to set unknown field 'speedy' in config 'sample'"));
    EXPECT_EQ(sample.count.value(), 3);
}

// The second FpsCfg is never linked into the registry, so the document reaches only the first.
// Destroying the second leaves the first registered.
TEST(ConfigTest, DoubledConfigNameKeepsTheFirst) {
    FpsCfg first;
    LogCapture log;
    {
        FpsCfg second;
        EXPECT_TRUE(log.has("ERROR", "Config with name 'fps' is doubled"));
        EXPECT_FALSE(second.registered());
        load("<c><config name=\"fps\"><field name=\"limit\">45</field></config></c>");
        EXPECT_EQ(second.limit.value(), 30.0f);
    }
    EXPECT_EQ(first.limit.value(), 45.0f);
    EXPECT_EQ(ConfigRegistry::instance().find("fps"), &first);
}

// Both members use the key "a". The second stays out of the field set, so a document can reach
// only the first, and no log line is written.
struct DoubledFieldCfg : Config {
    DoubledFieldCfg() : Config("doubled", "") {}
    ConfigField<int> a{"a", *this, "A", false, 1};
    ConfigField<int> b{"a", *this, "B", false, 2};
};

TEST(ConfigTest, DoubledFieldKeyLeavesTheLaterFieldOut) {
    LogCapture log;
    DoubledFieldCfg cfg;
    load("<c><config name=\"doubled\"><field name=\"a\">9</field></config></c>");
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(cfg.a.value(), 9);
    EXPECT_EQ(cfg.b.value(), 2);
}

// Destroying a field or a configuration removes it from its set, so a later document that names it
// is reported as unknown.
TEST(ConfigTest, DestroyedConfigsAndFieldsLeaveTheirSets) {
    {
        SampleCfg sample;
        EXPECT_EQ(ConfigRegistry::instance().find("sample"), &sample);
        {
            ConfigField<int> extra("extra", sample, "Extra", false, 0);
            EXPECT_EQ(sample.findField("extra"), &extra);
        }
        EXPECT_EQ(sample.findField("extra"), nullptr);
    }
    EXPECT_EQ(ConfigRegistry::instance().find("sample"), nullptr);
    LogCapture log;
    load(sampleDoc("count", "1"));
    EXPECT_TRUE(log.has("WARNING", "Tried to process unknown config 'sample'"));
}

// A float is written through double at the stream's default precision, so 0.1f prints as "0.1".
TEST(ConfigTest, WriteGivesTheValueAsText) {
    SampleCfg sample;
    sample.speed.setValue(0.1f);
    std::ostringstream out;
    sample.speed.write(out);
    out << '|';
    sample.label.write(out);
    EXPECT_EQ(out.str(), "0.1|none");
}

// One broken document and the values the sample must hold after it is loaded.
struct BrokenCase {
    const char* name;
    std::string xml;
    int count;  // the sample's count afterwards
    const char* label;
};

// Broken documents: one parse-error line, the finished elements applied, nothing half-read.
TEST(ConfigTest, BrokenDocumentsApplyOnlyWhatWasReadWhole) {
    // The label field is complete before every break, so "good" shows what was applied before the
    // error.
    const std::string head = "<root><config name=\"sample\"><field name=\"label\">good</field>";
    // The explicit length keeps the bytes after the embedded NUL, which a char-pointer constructor
    // would drop; the parser still stops at the NUL.
    const BrokenCase cases[] = {
        {"empty", "", 7, "none"},
        {"blank", " \n\t ", 7, "none"},
        {"not xml", "count = 3", 7, "none"},
        {"cut in text", head + "<field name=\"count\">12", 7, "good"},
        {"cut in end tag", head + "<field name=\"count\">12</fi", 12, "good"},
        {"cut after field", head + "<field name=\"count\">12</field>", 12, "good"},
        {"cut in start tag", head + "<field name=\"cou", 7, "good"},
        {"mismatched end tag", head + "<field name=\"count\">5</other></config></root>", 5, "good"},
        {"stray '<'", head + "<field name=\"count\">5</field>< </config></root>", 5, "good"},
        {"cut after start tag", head + "<field name=\"count\">", 7, "good"},
        {"nul byte",
         head + std::string("<field name=\"count\">1\0"
                            "2</field>",
                            29),
         7, "good"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        SampleCfg sample;
        LogCapture log;
        load(c.xml);
        std::vector<std::string> messages = log.messages();
        // Each broken document gives exactly one line, a "Config error" at ERROR level.
        ASSERT_EQ(messages.size(), 1u) << log.text();
        EXPECT_EQ(messages[0].rfind("Config error: ", 0), 0u) << messages[0];
        EXPECT_EQ(log.lines()[0].rfind("[ERROR] -- ", 0), 0u);
        EXPECT_EQ(sample.count.value(), c.count);
        EXPECT_EQ(sample.label.value(), c.label);
    }
}

// A stream that never opened reads as an empty document, which gives one parse error and keeps
// every default.
TEST(ConfigTest, MissingFileReadsAsAnEmptyDocument) {
    SampleCfg sample;
    std::ifstream missing("/nonexistent/dir/conf.xml");
    LogCapture log;
    ConfigRegistry::instance().load(missing);
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_EQ(log.messages()[0].rfind("Config error: ", 0), 0u);
    EXPECT_EQ(sample.count.value(), 7);
}

// Declared ahead so that nested can use it before its definition.
std::string repeat(const std::string& piece, int n);

// Nesting depth equals levels; inside the root element the document is one level deeper.
std::string nested(int levels) {
    return repeat("<a>", levels) + repeat("</a>", levels);
}

std::string repeat(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += piece;
    }
    return out;
}

// Gives n distinct attributes, a0 to a(n-1), on one empty element.
std::string attributes(int n) {
    std::string xml = "<e";
    for (int i = 0; i < n; ++i) {
        xml += " a" + std::to_string(i) + "=\"x\"";
    }
    return xml + "/>";
}

// The sample document with extra inside its root, then the field count set to 5.
std::string withinSample(const std::string& extra) {
    return "<root>" + extra +
           "<config name=\"sample\"><field name=\"count\">5</field></config></root>";
}

// The root element counts toward the depth. nested(64) inside root is 65 levels and is refused;
// nested(63) is 64 levels and is accepted. A quoted "/>" closes nothing, so it cannot hide depth.
// Markup inside comments and CDATA is not counted.
TEST(ConfigTest, DocumentsThatWouldHurtTheParserAreRefusedWhole) {
    const struct {
        const char* name;
        std::string xml;
        std::string refusal;  // after "Config error: bad.xml: "; empty: the document loads
    } cases[] = {
        {"deep", withinSample(nested(kMaxConfigDepth)), "elements nested deeper than 64 levels"},
        {"deep at the limit", withinSample(nested(kMaxConfigDepth - 1)), ""},
        {"very deep", withinSample(nested(100000)), "elements nested deeper than 64 levels"},
        {"deep, never closed", withinSample(repeat("<a>", 50000)),
         "elements nested deeper than 64 levels"},
        {"many empty elements", withinSample(repeat("<e/>", 100000)), ""},
        {"quoted markup", withinSample("<b v=\"/>/>/>\" w='>'>" + nested(60) + "</b>"), ""},
        {"quoted markup hides no depth",
         withinSample("<b v=\"/>\">" + nested(kMaxConfigDepth) + "</b>"),
         "elements nested deeper than 64 levels"},
        {"quoted markup in an unknown node",
         withinSample("<1 \">" + nested(kMaxConfigDepth) + "\">"),
         "elements nested deeper than 64 levels"},
        {"comments and CDATA", withinSample("<!--<a><a>--><![CDATA[<a><a>]]>" + nested(62)), ""},
        {"attributes", withinSample(attributes(kMaxConfigAttributes + 1)),
         "an element with more than 256 attributes"},
        {"attributes at the limit", withinSample(attributes(kMaxConfigAttributes)), ""},
        {"100,000 attributes", withinSample(attributes(100000)),
         "an element with more than 256 attributes"},
        {"doctype", "<!DOCTYPE root [ <!ELEMENT root ANY> ]>" + withinSample(""),
         "DOCTYPE declarations are not read"},
        {"large", withinSample(std::string(kMaxConfigBytes, ' ')), "larger than 4194304 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SampleCfg sample;
        LogCapture log;
        std::istringstream in(c.xml);
        ConfigRegistry::instance().load(in, "bad.xml");
        // Refused documents apply nothing, so count keeps its default 7. Accepted ones reach the
        // trailing field and set count to 5.
        if (c.refusal.empty()) {
            EXPECT_TRUE(log.messages().empty()) << log.text();
            EXPECT_EQ(sample.count.value(), 5);
        } else {
            EXPECT_EQ(log.messages(),
                      std::vector<std::string>{"Config error: bad.xml: " + c.refusal});
            EXPECT_EQ(sample.count.value(), 7);
        }
    }
}

// Character references decode to newline and carriage return inside the names. The loader writes
// them as \n and \r, so each report stays on one log line and the forged "[ERROR]" never starts a
// line of its own.
TEST(ConfigTest, NamesFromTheFileCannotForgeLogLines) {
    SampleCfg sample;
    LogCapture log;
    load(
        "<root><config name=\"sample\"><field name=\"x&#10;[ERROR] -- forged\">1</field>"
        "</config><config name=\"y&#13;&#10;z\"/></root>");
    EXPECT_EQ(log.lines().size(), 2u) << log.text();
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{
                  "Tried to set unknown field 'x\\n[ERROR] -- forged' in config 'sample'",
                  "Tried to process unknown config 'y\\r\\nz'"}));
}

}  // namespace
}  // namespace vosk
