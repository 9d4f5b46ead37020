#include "platform/ios/page_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vosk {
namespace {

TEST(PageTextTest, WhatAPageShows) {
    struct Case {
        const char* name;
        std::string page;
        std::string text;
    } cases[] = {
        {"the head and its title stay out", "<html><head><title>8</title></head><body>Hi</body>",
         "Hi"},
        {"blanks collapse and tags go", "<p>  The   <b>tower</b>\n grows </p>", "The tower grows"},
        {"paragraphs, headings and items end lines",
         "<h1>News</h1><p>One</p><ul><li>a</li><li>b</li></ul>after", "News\nOne\na\nb\nafter"},
        {"br breaks a line", "one<br>two<br/>three", "one\ntwo\nthree"},
        {"scripts, styles and comments show nothing",
         "<style>p{}</style>a<script>x = '<p>';</script>b<!-- c -->d", "abd"},
        {"entities", "&lt;&amp;&gt; &quot;q&quot; &#65;&#x42; &copy;", "<&> \"q\" AB \xC2\xA9"},
        {"unknown or broken entities stay as text", "&nope; & x &#xZZ;", "&nope; & x &#xZZ;"},
        {"a code point that is no character is a question mark", "&#55296;&#1114112;", "??"},
        {"bytes that are not UTF-8 are question marks", "caf\xC3\xA9 \xFF", "caf\xC3\xA9 ?"},
        {"a tag cut at the end ends the text", "words <p", "words"},
        {"an unclosed comment hides the rest", "a<!-- b", "a"},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageText::extract(c.page), c.text) << c.name;
}

TEST(PageTextTest, LongPagesAreCutAtAWholeCharacter) {
    std::string page;
    for (size_t i = 0; i < PageText::kMaxText; ++i)
        page += "\xC3\xA9";
    const std::string text = PageText::extract(page);
    EXPECT_LE(text.size(), PageText::kMaxText);
    EXPECT_EQ(text.size() % 2, 0u);
    EXPECT_EQ(text.substr(0, 2), "\xC3\xA9");
}

}  // namespace
}  // namespace vosk
