#include "platform/ios/property_list.h"

#include <gtest/gtest.h>

#include <string>

namespace vosk {
namespace {

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";

TEST(PropertyListTest, ReadsStringsAndNestedDictionaries) {
    PropertyDictionary list;
    ASSERT_EQ(parsePropertyList(kHead + "<dict><key>Name</key><string>ninja</string>"
                                        "<key>Boards</key><dict><key>410016</key>"
                                        "<string>kills</string></dict></dict></plist>",
                                list),
              PropertyListStatus::Read);
    EXPECT_EQ(list.strings.at("Name"), "ninja");
    EXPECT_EQ(list.dictionary("Boards").strings.at("410016"), "kills");
    EXPECT_TRUE(list.dictionary("Missing").strings.empty());
}

// Texts the parser must not be handed as they are: each is refused as malformed, and under the
// address sanitizer none reads past its bytes.
TEST(PropertyListTest, RefusesTextsTheParserCannotTake) {
    const std::string cases[] = {
        // Cut inside a two-byte UTF-8 character in an element's name: the parser steps over the
        // whole character, past the end of the text.
        kHead + "<dict><key>a</key><str\xd7",
        kHead + "<dict><key>a</key><string>b</string><\xd7\xd7\xd7in\xd7",
        // Cut inside a three-byte character.
        kHead + "<dict><\xe2\x82",
        // Nested far deeper than any list, which the parser would follow by recursion.
        kHead + std::string(5000, '<') + "dict>",
        kHead + "<!DOCTYPE plist [<!ENTITY a \"b\">]><dict></dict></plist>",
        "",
    };
    for (const std::string& text : cases) {
        PropertyDictionary list;
        list.strings["stale"] = "x";
        EXPECT_EQ(parsePropertyList(text, list), PropertyListStatus::Malformed) << text;
        EXPECT_TRUE(list.strings.empty() && list.dictionaries.empty());
    }
}

}  // namespace
}  // namespace vosk
