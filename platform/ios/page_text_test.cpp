/*
 * Checks PageText through its public calls. One table of pages checks extract()'s text, and
 * another checks resolve() on pairs of href and base. A long page checks the cut at kMaxText, and
 * one mixed page checks read()'s links, both their words and their addresses.
 */
#include "platform/ios/page_text.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace vosk {
namespace {

// Each case checks one rule of the text: head, blanks, line breaks, skipped elements, entities,
// bad bytes and cut-off tags. The name goes with any failure.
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
    // The case's name is streamed into the failure message so a failing row can be found.
    for (const Case& c : cases)
        EXPECT_EQ(PageText::extract(c.page), c.text) << c.name;
}

// The page is kMaxText two-byte characters, twice the limit, so the cut must fall on a character
// boundary. An even length proves no character was split.
TEST(PageTextTest, LongPagesAreCutAtAWholeCharacter) {
    std::string page;
    for (size_t i = 0; i < PageText::kMaxText; ++i)
        page += "\xC3\xA9";
    const std::string text = PageText::extract(page);
    EXPECT_LE(text.size(), PageText::kMaxText);
    EXPECT_EQ(text.size() % 2, 0u);
    EXPECT_EQ(text.substr(0, 2), "\xC3\xA9");
}

// The links keep their words' place in the text and their addresses read against the page's.
TEST(PageTextTest, LinksKeepTheirWordsAndAbsoluteAddresses) {
    // A base with a port, a path and a query shows which parts each kind of relative href keeps.
    const std::string base = "https://news.example:8443/news/latest?id=12";
    // The page holds a link in the head, a link with nested tags, an upper-case tag with an entity
    // in its href, relative, fragment, mailto, empty and scheme-relative links, and a link left
    // open.
    const PageText::Read read = PageText::read(
        "<head><a href=/no>head</a></head><p>Read <a href=\"/news/more\">the <b>whole</b> "
        "story</a> or <A HREF='https://games.example/x?a=1&amp;b=2' target=_blank>play</a>.</p>"
        "<a href=page2>next</a> <a href=#top>top</a> <a href=\"mailto:a@b\">mail</a> "
        "<a href=/empty></a><a href=//cdn.example/p>cdn</a> <a href=\"/open\">never closed",
        base);
    // "top" and "mail" still show as words though they make no link, and the empty anchor adds
    // nothing.
    EXPECT_EQ(read.text, "Read the whole story or play.\nnext top mail cdn never closed");
    struct Want {
        const char* words;
        const char* url;
    } wants[] = {
        {"the whole story", "https://news.example:8443/news/more"},
        {"play", "https://games.example/x?a=1&b=2"},
        {"next", "https://news.example:8443/news/page2"},
        {"cdn", "https://cdn.example/p"},
        {"never closed", "https://news.example:8443/open"},
    };
    // Asserting the count first keeps the loop from reading past the end of read.links.
    ASSERT_EQ(read.links.size(), std::size(wants));
    for (size_t i = 0; i < std::size(wants); ++i) {
        const PageLink& link = read.links[i];
        // Each link's byte range must cut exactly its words out of the text.
        EXPECT_EQ(read.text.substr(link.begin, link.end - link.begin), wants[i].words);
        EXPECT_EQ(link.url, wants[i].url);
    }
}

// Covers each resolve() path: absolute http and https (with mixed-case schemes), refused schemes
// and fragments, a blank inside href, a base that does not parse, and an empty href.
TEST(PageTextTest, AddressesReadAgainstThePage) {
    struct Case {
        const char* href;
        const char* base;
        const char* url;  // empty: no link
    } cases[] = {
        {"/a?b=1", "https://h.example/x/y", "https://h.example/a?b=1"},
        {"c", "https://h.example/x/y?q", "https://h.example/x/c"},
        {"?id=13", "https://h.example/news/latest?id=12", "https://h.example/news/latest?id=13"},
        {"http://o.example/", "https://h.example/", "http://o.example/"},
        {"HtTpS://o.example/P", "https://h.example/", "https://o.example/P"},
        {"ftp://o.example/f", "https://h.example/", ""},
        {"javascript:alert(1)", "https://h.example/", ""},
        {"#part", "https://h.example/", ""},
        {"/a b", "https://h.example/", ""},
        {"/relative", "not an address", ""},
        {"", "https://h.example/", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageText::resolve(c.href, c.base), c.url) << c.href << " on " << c.base;
    // One byte over kMaxUrl refuses an href that is otherwise fine.
    EXPECT_EQ(PageText::resolve("/" + std::string(PageText::kMaxUrl, 'a'), "https://h.example/"),
              "");
}

}  // namespace
}  // namespace vosk
