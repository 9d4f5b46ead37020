// Feeds arbitrary bytes, taken as pack 0, to the pack reader and every loader, builds and
// animates the node trees of its layouts and animations, and lays out every text of the pack
// in every font of it.
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "engine/render/engine.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/animation_queue.h"
#include "engine/scene/composition.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/folder.h"
#include "engine/scene/font.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "engine/scene/node_build_scope.h"
#include "engine/scene/preload_list.h"
#include "engine/scene/sound_buffer.h"
#include "engine/scene/text_layout.h"
#include "engine/scene/ustring.h"

using namespace vosk;
using namespace vosk::res;

namespace {

volatile unsigned sink;

void touch(const uint8_t* begin, const uint8_t* end) {
    unsigned sum = 0;
    for (const uint8_t* p = begin; p < end; ++p) {
        sum += *p;
    }
    sink = sum;
}

// Reads what an upload would read and makes nothing: without a GL context there is no texture
// to make, and pictures without a texture are a case the layouts must take anyway (their
// sprites draw untextured).
std::shared_ptr<vre::Texture> makeTexture(const PackEntry& e, ByteReader& data, Id) {
    const uint64_t n = textureDataSize(e.width(), e.height(), e.lowFlags());
    const uint8_t* pixels = data.take(static_cast<size_t>(n));
    if (pixels) {
        touch(pixels, pixels + n);
    }
    return nullptr;
}

// Builds the node tree of a layout twice: with its drawables, and with every part bare.
void buildNodes(const Composition& composition) {
    Placement nearest;
    nearest.filter = 1;
    nearest.nearest = 1;
    std::unique_ptr<Node> drawn = createNode(composition, nearest);
    Node bare(-1);
    composition.apply(bare, std::vector<bool>(composition.elements.size(), true), Placement());
    drawn->update(0.5f);
    sink = static_cast<unsigned>(drawn->childCount() + bare.childCount());
}

// Places an animation with its drawables, so that every keyframe track writes its kind (colour,
// polygon, picture, nested content), and runs its tracks through wraps, ends, jumps and a time
// so large that its float no longer changes by a length; then plays it bare from the queue.
void playAnimation(const std::shared_ptr<Animation>& animation) {
    const std::vector<bool> bare(animation->tracks.size(), true);
    Node root(-1);
    animation->applyAt(root, 0.75f, std::vector<bool>(), Placement());
    AnimationControl control(&root);
    for (float dt : {0.25f, 0.5f, 1.5f, -0.75f}) {
        root.update(dt);
    }
    control.setTime(1e30f);
    control.setSpeed(-2);
    root.update(0.5f);
    Node queued(-1);
    {
        AnimationQueue queue(&queued);
        queue.pushMasked(animation, bare, 2, 1);
        queue.pushMasked(animation, std::vector<bool>(), 1, 3);
        for (int i = 0; i < 4; ++i) {
            queued.update(animation->length * 0.75f);
        }
    }
    sink = static_cast<unsigned>(root.childCount() + queued.childCount());
}

class Sound : public snd::Buffer {
  public:
    explicit Sound(Id id) : Buffer(id) {
        const SharedBuffer b = getData(id);
        touch(b.begin(), b.end());
    }
    snd::Player* createPlayer(snd::Manager*, std::shared_ptr<Buffer>, bool) override {
        return nullptr;
    }
    static snd::Buffer* create(Id id) { return new Sound(id); }
};

// Measures, lays out and walks the glyph quads of a text as a text drawable would.
void layOut(const std::shared_ptr<Font>& font, const UString& text) {
    static const float kWidths[] = {std::numeric_limits<float>::infinity(), 20.0f, 0.0f};
    for (float width : kWidths) {
        const TextLayout layout(font, text, width, width != 0.0f);
        float sum = 0.0f;
        for (size_t i = 0; i < layout.lines().size(); ++i) {
            sum += layout.lineWidth(i);
            const char* p = layout.lineBegin(i);
            const char* end = layout.lineEnd(i);
            while (p < end) {
                vre::TexturedVertex first[4];
                vre::TexturedVertex second[4];
                const unsigned code = UString::next(p, end);
                sum += (font->kind() == 1
                            ? static_cast<const LayeredFont&>(*font).glyphQuads(code, 0, 0, first,
                                                                                second)
                            : static_cast<const BitmapFont&>(*font).glyphQuad(code, 0, 0, first));
            }
        }
        sink = sum > 0.0f;
    }
}

bool setUp() {
    // Log lines are the expected outcome of bad packs; writing them only slows the run.
    if (!std::freopen("/dev/null", "w", stdout)) {
        return false;
    }
    // Drawables take their render contexts from an engine; nothing is drawn, so no GL context
    // is needed.
    static vre::Engine engine;
    // A small node limit: packs that double their nodes stop early and stay fast to run.
    NodeBuildScope::setLimit(1000);
    Manager::setTextureMaker(&makeTexture);
    registerFileCreator(makeTag3("wav"), &Sound::create);
    registerFileCreator(makeTag4("wave"), &Sound::create);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    (void)ready;
    Manager manager;
    manager.installFolder(std::make_unique<Folder>(0, data, size));
    const size_t entries = manager.folder(0).entryCapacity();
    const uint16_t last = static_cast<uint16_t>(entries < 64 ? entries + 1 : 64);
    PreloadList list;
    std::vector<UString> texts;
    std::vector<std::shared_ptr<Font>> fonts;
    for (uint16_t res = 0; res <= last; ++res) {
        const Id id(0, res);
        const UString text = manager.loadText(id);
        texts.push_back(text);
        touch(reinterpret_cast<const uint8_t*>(text.bytes().data()),
              reinterpret_cast<const uint8_t*>(text.bytes().data() + text.size()));
        const SharedBuffer bytes = manager.data(id);
        touch(bytes.begin(), bytes.end());
        manager.loadTexture(id, true);
        manager.loadImageSource(id, true);
        if (std::shared_ptr<Composition> c = manager.loadComposition(id, true)) {
            buildNodes(*c);
        }
        if (std::shared_ptr<Animation> a = manager.loadAnimation(id, true)) {
            playAnimation(a);
        }
        std::shared_ptr<Font> font = manager.loadFont(id, true);
        if (font && fonts.size() < 4) {
            fonts.push_back(font);
        }
        manager.loadFile(id, true);
        list.add(id, res % 2 == 0);
    }
    for (const std::shared_ptr<Font>& font : fonts) {
        for (const UString& text : texts) {
            layOut(font, text);
        }
    }
    return 0;
}
