// Writes the seed packs of the pack reader's fuzz target: vosk-pack-corpus <directory>
#include <iostream>
#include <string>
#include <vector>

#include "tools/packwriter/hostile_packs.h"
#include "tools/packwriter/pack_writer.h"

using vosk::res::Id;
using vosk::tools::PackWriter;
using vosk::tools::RecordBuilder;
using vosk::tools::Storage;

namespace {

// Every entry type, with references inside folder 0 so that images find their page.
PackWriter everyType(Storage storage) {
    // Resulting indices: 0–2 files, 3–5 texts, 6 the 2×2 page, 7 its image, 8–14 one texture per
    // format, then the composition, animation, two fonts and the non-inline text.
    PackWriter p;
    p.addFile("wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0}, storage);
    p.addFile("wave", {1, 2, 3}, storage);
    // An empty file, so the entry's data has size zero.
    p.addFile("mp3", {}, storage);
    p.addText("short", storage);
    p.addText("a text longer than sixteen bytes", storage);
    // No storage argument: the empty text is an entry with neither inline bytes nor data, whatever
    // the storage of this pack.
    p.addText("");
    // Format 1 takes four bytes per pixel, so a 2×2 page needs 16 bytes.
    const uint16_t page = p.addTexture(1, 2, 2, std::vector<uint8_t>(16, 0x80), storage);
    p.addImage(Id(0, page), 0, 0, 2, 2);
    for (int format = 0; format < 7; ++format) {
        // 24 bytes is the size of 3×2 four-byte pixels, given unchanged for every format code.
        p.addTexture(format, 3, 2, std::vector<uint8_t>(3 * 2 * 4, 0x11), storage);
    }
    RecordBuilder comp;
    // The leading u32 counts the elements that follow; here there are three.
    comp.u32(3);
    // Id(0, 7) is the image added just above, since the page took index 6.
    comp.element(0, 0, 0x10)
        .f32(1)
        .f32(2)
        .f32(0)
        .f32(1)
        .f32(1)
        .id(Id(0, 7))
        .f32(1)
        .f32(1)
        .f32(1)
        .f32(1);
    comp.element(5, 0, 0).f32(0.5f);
    comp.element(7, 0, 7 | 8).u32(2).f32(0).f32(0).f32(1).f32(1);
    p.addComposition(320, 480, comp, storage);
    RecordBuilder anim;
    // The u32 after the leading f32 counts the tracks; each track header ends in a key count (2
    // here), and each key is an f32 time followed by an element.
    anim.f32(1).u32(1);
    anim.u16(0).u16(1).u32(2);
    anim.f32(0).element(4, 0, 0).i32(0);
    anim.f32(1).element(4, 0, 0).i32(10);
    p.addAnimation(64, 64, true, anim, storage);
    // Glyph codes are given in increasing order, as fontData expects.
    std::vector<vosk::tools::FontGlyph> glyphs(4);
    glyphs[0].code = 32;
    glyphs[0].advance = 4;
    glyphs[1].code = 63;
    glyphs[1].advance = 8;
    glyphs[1].xOffset = -1;
    glyphs[1].width = 2;
    glyphs[1].height = 2;
    glyphs[2].code = 97;
    glyphs[2].advance = 9;
    glyphs[3].code = 0x20AC;
    glyphs[3].advance = 12;
    // Kind 0 takes only the first page; kind 1 reuses the same page as its second page.
    p.addFont(0, 16, 12, vosk::tools::fontData(0, glyphs, Id(0, page)), storage);
    p.addFont(1, 16, 12, vosk::tools::fontData(1, glyphs, Id(0, page), Id(0, page)), storage);
    // Lines, blanks, multi-byte characters and broken sequences for the text layout.
    p.addText("ab cd\r\n\tef\v\fg \xC3\xA9\xE2\x82\xAC \x80\xFF gh\xF0\x9F", storage, false);
    return p;
}

// Layouts in folder 0 that nest each other: every element kind, overrides of a nested layout,
// and a layout that contains itself.
PackWriter layouts() {
    PackWriter p;
    const uint16_t page = p.addTexture(1, 2, 2, std::vector<uint8_t>(16, 0x80));
    const uint16_t picture = p.addImage(Id(0, page), 0, 0, 2, 2);
    RecordBuilder inner;
    // Five elements follow.
    inner.u32(5);
    inner.element(0, 0, 7 | 0x10).id(Id(0, picture)).f32s({1, 0.5f, 0.25f, 1});
    inner.element(3, 1, 0).f32s({1, 2, 45, 3, 4, 0, 1, 0, 0.5f}).u32(11);
    inner.element(4, 0, 0).i32(-3);
    inner.element(6, 0, 0).u32(2);
    inner.element(7, 0, 7).f32s({1, 1, 1, 1}).u32(3).f32s({0, 0, 4, 0, 0, 4});
    const uint16_t innerRes = p.addComposition(16, 16, inner);
    RecordBuilder outer;
    outer.u32(3);
    // The u32 that ends this nested-layout element is 0, so no override records follow it.
    outer.element(1, 0, 7).id(Id(0, innerRes)).u32(0);
    // This element ends with a count of 2, and the two u16/u16/value groups on the next line
    // follow it.
    outer.element(1, 0, 6).f32s({5, 5}).id(Id(0, innerRes)).u32(2);
    outer.u16(0).u16(2).i32(9).u16(0).u16(3).u32(1);
    outer.element(5, 0, 0).f32(0.75f);
    p.addComposition(32, 32, outer);
    // Taking entryCount before the add gives the index this composition will get, so its element
    // refers to itself.
    const uint16_t self = static_cast<uint16_t>(p.entryCount());
    p.addComposition(1, 1, RecordBuilder().u32(1).element(1, 0, 7).id(Id(0, self)).u32(0));
    return p;
}

// Animations in folder 0: a track of every kind that moves, stepped and smooth, nested layouts
// and animations, a track whose first key comes late, one that nests itself, and a loop through
// a layout back to its animation.
PackWriter animations() {
    PackWriter p;
    const uint16_t page = p.addTexture(1, 2, 2, std::vector<uint8_t>(16, 0x80));
    const uint16_t picture = p.addImage(Id(0, page), 0, 0, 2, 2);
    const uint16_t layout =
        p.addComposition(4, 4, RecordBuilder().u32(2).element(4, 0, 0).i32(1).element(3, 0, 0x1F));
    RecordBuilder inner;
    inner.f32(0.5f).u32(1);
    inner.u16(0).u16(1).u32(2);
    inner.f32(0).element(7, 0, 6).f32s({0, 0, 1, 1, 1, 1}).u32(3).f32s({0, 0, 4, 0, 0, 4});
    inner.f32(0.5f).element(7, 0, 6).f32s({3, 3, 1, 0, 0, 1}).u32(1).f32s({1, 1});
    const uint16_t innerRes = p.addAnimation(8, 8, true, inner);
    RecordBuilder outer;
    // Five tracks follow, each with its own header and keys.
    outer.f32(2).u32(5);
    outer.u16(0).u16(1).u32(2);
    outer.f32(0).element(0, 0, 6 | 0x10).f32s({0, 0}).id(Id(0, picture)).f32s({1, 1, 1, 1});
    outer.f32(1.5f).element(0, 0, 6).f32s({4, 4}).id(Id(0, picture)).f32s({1, 0, 0, 1}).u32(1);
    outer.u16(0).u16(0).u32(2);
    outer.f32(0).element(3, 1, 7 | 0x10).f32s({0, 1, 0, 1});
    outer.f32(1).element(3, 0, 7).f32s({1, 1, 0, 0.5f}).u32(2);
    outer.u16(0).u16(1).u32(2);
    outer.f32(0).element(1, 0, 7).id(Id(0, layout)).u32(0);
    // A nested layout inside a key, followed by one override group.
    outer.f32(1).element(1, 0, 6).f32s({2, 2}).id(Id(0, layout)).u32(1).u16(0).u16(0).i32(5);
    outer.u16(0).u16(0).u32(2);
    outer.f32(0).element(2, 0, 7).id(Id(0, innerRes)).f32(0.25f);
    outer.f32(1).element(2, 0, 7 | 8).id(Id(0, innerRes));
    outer.u16(0).u16(1).u32(1);
    outer.f32(0.5f).element(5, 0, 0).f32(3);
    p.addAnimation(64, 64, false, outer);
    // Same trick as in the layouts pack: the animation about to be added nests itself.
    const uint16_t self = static_cast<uint16_t>(p.entryCount());
    p.addAnimation(1, 1, true,
                   RecordBuilder()
                       .f32(1)
                       .u32(1)
                       .u16(0)
                       .u16(1)
                       .u32(1)
                       .f32(0)
                       .element(2, 0, 7)
                       .id(Id(0, self))
                       .f32(0));
    // loopAnim is this animation's index; it refers to loopAnim + 1, the composition added below,
    // which refers back to loopAnim and closes the loop.
    const uint16_t loopAnim = static_cast<uint16_t>(p.entryCount());
    p.addAnimation(1, 1, false,
                   RecordBuilder()
                       .f32(0)
                       .u32(1)
                       .u16(0)
                       .u16(0)
                       .u32(1)
                       .f32(0)
                       .element(1, 0, 7)
                       .id(Id(0, loopAnim + 1))
                       .u32(0));
    p.addComposition(1, 1, RecordBuilder().u32(1).element(2, 0, 7 | 8).id(Id(0, loopAnim)));
    return p;
}

}  // namespace

// Exits 2 on a wrong argument count, 1 if any pack failed to write, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vosk-pack-corpus <directory>\n";
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = everyType(Storage::Plain).write(dir + "/every_type_plain.mp");
    // write is called before && ok, so every pack is still attempted after an earlier failure.
    ok = everyType(Storage::Compressed).write(dir + "/every_type_compressed.mp") && ok;
    ok = layouts().write(dir + "/layouts.mp") && ok;
    ok = animations().write(dir + "/animations.mp") && ok;
    // A pack with one inline text and no data at all.
    PackWriter small;
    small.addText("hi");
    ok = small.write(dir + "/one_text.mp") && ok;
    // Past the nesting limit, and nodes that double at every level (beyond the node limit).
    ok = vosk::tools::nestedLayouts(100).write(dir + "/nested_layouts.mp") && ok;
    ok = vosk::tools::nestedAnimations(100).write(dir + "/nested_animations.mp") && ok;
    ok = vosk::tools::doublingLayouts(24).write(dir + "/doubling_layouts.mp") && ok;
    return ok ? 0 : 1;
}
