/*
 * Turns raw page bytes into the plain text the page shows, plus the places and absolute addresses
 * of its links. read() scans the first kMaxScan bytes once, left to right, and splits them into
 * comments, tags, text runs and entities. Tags only change state: skipped script or style, the
 * head, the open link and line breaks. Text and decoded entities go into a Collector, which
 * collapses blanks and records each link's byte range. At the end, wellFormed() swaps each bad
 * byte for one '?', the text is cut at a whole character, and link ranges are clamped to it.
 */
#include "platform/ios/page_text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/ios/link_policy.h"

namespace vosk {

namespace {

// Only these six ASCII bytes count as blanks; no byte of a multi-byte UTF-8 character is among
// them, so such characters pass through untouched.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values.
std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Elements whose end starts a new line.
bool breaksLine(const std::string& name) {
    // read() breaks a line only at the closing tag of these elements, except br, hr and li, which
    // also break at their opening tag.
    static const char* const names[] = {"p",  "br", "div", "li",    "h1",         "h2",
                                        "h3", "h4", "h5",  "h6",    "tr",         "ul",
                                        "ol", "hr", "pre", "table", "blockquote", "title"};
    for (const char* n : names) {
        if (name == n)
            return true;
    }
    return false;
}

// The UTF-8 bytes of a code point; '?' for one that is no character.
std::string utf8(uint32_t cp) {
    // Zero, values past the last code point and the surrogate range all become '?'. For example,
    // 0xE9 takes the two-byte branch and gives 0xC3 0xA9.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return "?";
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// The entity at text[i] ('&'): its text and length read; "&" and 1 when it is none.
std::string entity(const std::string& text, size_t i, size_t& used) {
    // used stays 1 on every refusal, so the caller copies just the '&' and reads on from the next
    // byte.
    used = 1;
    const size_t semi = text.find(';', i);
    // The name between '&' and ';' may be at most 9 bytes long. In "& x &#xZZ;", the ';' is 9
    // bytes past the '&', so " x &#xZZ" is tried as a name and refused.
    if (semi == std::string::npos || semi - i > 10)
        return "&";
    const std::string name = text.substr(i + 1, semi - i - 1);
    static const std::pair<const char*, const char*> named[] = {{"amp", "&"},
                                                                {"lt", "<"},
                                                                {"gt", ">"},
                                                                {"quot", "\""},
                                                                {"apos", "'"},
                                                                {"nbsp", " "},
                                                                {"hellip", "\xE2\x80\xA6"},
                                                                {"mdash", "\xE2\x80\x94"},
                                                                {"ndash", "\xE2\x80\x93"},
                                                                {"copy", "\xC2\xA9"}};
    for (const auto& [n, value] : named) {
        if (name == n) {
            used = semi - i + 1;
            return value;
        }
    }
    // Numeric forms are "&#65;" in decimal and "&#x42;" in hex. A lone "&#;" or "&#x;" has no
    // digits and stays text.
    if (name.size() < 2 || name[0] != '#')
        return "&";
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const size_t first = hex ? 2 : 1;
    if (first >= name.size())
        return "&";
    uint32_t cp = 0;
    for (size_t k = first; k < name.size(); ++k) {
        const int c = static_cast<unsigned char>(name[k]);
        int digit = -1;
        if (std::isdigit(c))
            digit = c - '0';
        else if (hex && std::isxdigit(c))
            digit = std::tolower(c) - 'a' + 10;
        if (digit < 0)
            return "&";
        cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
        // Saturating stops a long run of digits from wrapping back into range. "&#1114112;"
        // reaches 0x110000, which utf8() turns into '?'.
        if (cp > 0x10FFFF)
            cp = 0x110000;  // stays out of range
    }
    // For a numeric entity, used covers everything from '&' through ';'. "&#x42;" gives "B" with
    // used 6.
    used = semi - i + 1;
    return utf8(cp);
}

// Text with every byte that starts no whole UTF-8 character replaced by '?'.
std::string wellFormed(const std::string& text) {
    // Each rejected byte becomes exactly one '?' and each accepted sequence is copied whole, so
    // the output is as long as the input and byte offsets stay valid.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // Leads C0, C1 and F5 to FF, and stray continuation bytes, start no sequence (n is 0).
        size_t n = lead < 0x80                    ? 1
                   : lead >= 0xC2 && lead <= 0xDF ? 2
                   : lead >= 0xE0 && lead <= 0xEF ? 3
                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                  : 0;
        // A sequence that would run past the end is refused one byte at a time: "\xC3" alone at
        // the end gives "?".
        bool ok = n > 0 && i + n <= text.size();
        for (size_t k = 1; ok && k < n; ++k)
            ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        out.append(text, i, n);
        i += n;
    }
    return out;
}

// Appends text, collapsing blanks; a line break replaces the blanks before it. Keeps where
// each link's words begin and end.
class Collector {
  public:
    // A run of blanks becomes at most one space, and it is written only when a visible byte
    // follows. Blanks at the start of the text or of a line vanish: "  The   tower" becomes "The
    // tower".
    void word(const std::string& text) {
        for (char c : text) {
            if (isBlank(c)) {
                pendingBlank_ = !out_.empty() && out_.back() != '\n';
                continue;
            }
            if (pendingBlank_)
                out_ += ' ';
            pendingBlank_ = false;
            // The link starts at its first visible byte, so the space written just before it stays
            // outside the link's range.
            if (linkOpen_ && linkBegin_ == std::string::npos)
                linkBegin_ = out_.size();
            out_ += c;
        }
    }
    void beginLink(std::string url) {
        // An unclosed link ends where the next one opens.
        endLink();
        // An empty url, as resolve() gives for a refused href, records no link, but its words
        // still show.
        linkOpen_ = !url.empty();
        linkUrl_ = std::move(url);
        linkBegin_ = std::string::npos;
    }
    void endLink() {
        // A link whose words were all blank, or one past the kMaxLinks cap, is dropped.
        if (linkOpen_ && linkBegin_ != std::string::npos && links_.size() < PageText::kMaxLinks)
            links_.push_back(PageLink{linkUrl_, linkBegin_, out_.size()});
        linkOpen_ = false;
    }
    std::vector<PageLink>& links() { return links_; }
    // The pending blank is dropped, so "a <br>b" gives "a\nb". A break never doubles and never
    // leads the text.
    void lineBreak() {
        pendingBlank_ = false;
        if (!out_.empty() && out_.back() != '\n')
            out_ += '\n';
    }
    // full() is checked only between steps, so one long run can push past kMaxText. read() trims
    // the excess afterwards.
    bool full() const { return out_.size() >= PageText::kMaxText; }
    // Trailing line breaks are stripped. Link ends past the new length are clamped by read().
    std::string take() {
        while (!out_.empty() && out_.back() == '\n')
            out_.pop_back();
        return out_;
    }

  private:
    std::string out_;
    bool pendingBlank_ = false;
    bool linkOpen_ = false;
    std::string linkUrl_;
    size_t linkBegin_ = std::string::npos;
    std::vector<PageLink> links_;
};

// The value of attribute name in a tag's text (after its name); empty without one.
std::string attribute(const std::string& tag, const std::string& name) {
    // Matching runs on a lower-cased copy so "HREF" matches. The value is then cut from the
    // original tag at the same positions, since lower() keeps the length.
    const std::string low = lower(tag);
    for (size_t at = low.find(name); at != std::string::npos; at = low.find(name, at + 1)) {
        // The name must follow a blank, so "data-href" does not match.
        if (at == 0 || !isBlank(low[at - 1]))
            continue;
        size_t i = at + name.size();
        while (i < low.size() && isBlank(low[i]))
            ++i;
        // Skips matches such as "hreflang", where no '=' follows the name.
        if (i >= low.size() || low[i] != '=')
            continue;
        ++i;
        while (i < low.size() && isBlank(low[i]))
            ++i;
        if (i >= tag.size())
            return std::string();
        const char quote = tag[i];
        // A quoted value runs to the matching quote, or to the end of the tag when it is unclosed.
        // An unquoted one runs to the next blank, so "href=/no" gives "/no".
        if (quote == '"' || quote == '\'') {
            const size_t end = tag.find(quote, i + 1);
            return tag.substr(i + 1, (end == std::string::npos ? tag.size() : end) - i - 1);
        }
        size_t end = i;
        while (end < tag.size() && !isBlank(tag[end]))
            ++end;
        return tag.substr(i, end - i);
    }
    return std::string();
}

// Entities read in an attribute's value.
std::string decoded(const std::string& value) {
    // Turns "a=1&amp;b=2" into "a=1&b=2". Broken entities stay as they are.
    std::string out;
    for (size_t i = 0; i < value.size();) {
        if (value[i] != '&') {
            out += value[i++];
            continue;
        }
        size_t used = 1;
        out += entity(value, i, used);
        i += used;
    }
    return out;
}

}  // namespace

std::string PageText::extract(const std::string& page) {
    // An empty base makes every relative href fail to resolve. The links are discarded anyway.
    return read(page, std::string()).text;
}

std::string PageText::resolve(const std::string& href, const std::string& base) {
    // Any control byte, space or DEL anywhere in href refuses the link; the test's "/a b" is an
    // example.
    for (const char c : href) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f)
            return std::string();
    }
    if (href.empty() || href[0] == '#' || href.size() > kMaxUrl)
        return std::string();
    WebAddress address;
    if (href.find("://") != std::string::npos && WebAddress::parse(href, address))
        // The scheme comes out in lower case ("HTTPS://x" leads where "https://x" does).
        return address.scheme == "http" || address.scheme == "https"
                   ? address.scheme + href.substr(href.find(':'))
                   : std::string();
    // Any other scheme ("mailto:", "javascript:") leads nowhere the game goes.
    const size_t colon = href.find(':');
    // A colon before any '/', '?' or '#' marks a scheme. Without any of those three, any colon
    // refuses the link.
    if (colon != std::string::npos && colon < href.find_first_of("/?#"))
        return std::string();
    WebAddress from;
    // Relative links need an http or https page to resolve against.
    if (!WebAddress::parse(base, from) || (from.scheme != "http" && from.scheme != "https"))
        return std::string();
    const std::string origin =
        from.scheme + "://" + from.host + (from.port.empty() ? "" : ":" + from.port);
    std::string url;
    if (href.compare(0, 2, "//") == 0)
        url = from.scheme + ":" + href;
    else if (href[0] == '/')
        url = origin + href;
    else if (href[0] == '?')
        url = origin + (from.path.empty() ? "/" : from.path) + href;
    else
        url = origin + from.path.substr(0, from.path.rfind('/')) + "/" + href;
    // The joined address must still fit kMaxUrl and parse as a whole.
    return url.size() <= kMaxUrl && WebAddress::parse(url, address) ? url : std::string();
}

PageText::Read PageText::read(const std::string& page, const std::string& base) {
    // Anything past kMaxScan bytes is never looked at.
    const std::string text = page.substr(0, kMaxScan);
    Collector out;
    // Inside these nothing shows.
    std::string skipUntil;
    bool inHead = false;
    for (size_t i = 0; i < text.size() && !out.full();) {
        if (text[i] == '<') {
            // An unclosed comment hides the rest of the page.
            if (text.compare(i, 4, "<!--") == 0) {
                const size_t end = text.find("-->", i + 4);
                i = end == std::string::npos ? text.size() : end + 3;
                continue;
            }
            const size_t close = text.find('>', i + 1);
            // A '<' with no '>' after it ends the text: "words <p" gives "words".
            if (close == std::string::npos)
                break;
            std::string tag = text.substr(i + 1, close - i - 1);
            i = close + 1;
            const bool ending = !tag.empty() && tag[0] == '/';
            // The element name is the run of letters and digits after an optional '/', so "br/"
            // names "br" and "h1 class=x" names "h1".
            size_t start = ending ? 1 : 0;
            size_t stop = start;
            while (stop < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[stop]))))
                ++stop;
            const std::string name = lower(tag.substr(start, stop - start));
            // Inside script or style, only the matching closing tag counts; a "<p>" inside a
            // script's string is ignored.
            if (!skipUntil.empty()) {
                if (ending && name == skipUntil)
                    skipUntil.clear();
                continue;
            }
            if (!ending && (name == "script" || name == "style")) {
                skipUntil = name;
                continue;
            }
            // Anchors in the head make no link. The href is searched only in the text after the
            // element name.
            if (name == "a" && !inHead) {
                if (ending)
                    out.endLink();
                else
                    out.beginLink(resolve(decoded(attribute(tag.substr(stop), "href")), base));
                continue;
            }
            // The head ends with </head> or with an opening <body>, whichever comes first.
            if (name == "head")
                inHead = !ending;
            if (name == "body" && !ending)
                inHead = false;
            if (breaksLine(name) && (ending || name == "br" || name == "hr" || name == "li"))
                out.lineBreak();
            continue;
        }
        // A text run stops at the next '<' or '&', so entities are decoded between runs.
        const size_t next = text.find_first_of("<&", i);
        const size_t end = next == std::string::npos ? text.size() : next;
        if (skipUntil.empty() && !inHead)
            out.word(text.substr(i, end - i));
        i = end;
        // An entity is consumed even while output is suppressed, so its bytes are never read as
        // text.
        if (i < text.size() && text[i] == '&') {
            size_t used = 1;
            const std::string value = entity(text, i, used);
            if (skipUntil.empty() && !inHead)
                out.word(value);
            i += used;
        }
    }
    // Closes a link still open at the end, as in the test's "never closed".
    out.endLink();
    Read result;
    // One '?' stands for each bad byte, so the links' places hold.
    result.text = wellFormed(out.take());
    if (result.text.size() > kMaxText) {
        size_t cut = kMaxText;
        // The text steps back over continuation bytes so the cut falls before a lead byte. With
        // two-byte characters only, byte kMaxText is a lead and the cut stays there.
        while (cut > 0 && (static_cast<unsigned char>(result.text[cut]) & 0xC0) == 0x80)
            --cut;
        result.text.resize(cut);
    }
    for (PageLink& link : out.links()) {
        // A link cut short by the trim keeps its part that remains; one wholly past the cut ends
        // up empty and is dropped.
        link.end = std::min(link.end, result.text.size());
        if (link.begin < link.end)
            result.links.push_back(std::move(link));
    }
    return result;
}

}  // namespace vosk
