// Writes arbitrary bytes as the pack file of folder 0, opens it as the game does (open, size,
// map), hands it to every loader, textures made for real on a headless GL context, builds and
// animates the node trees of its layouts and animations, and lays out every text of the pack
// in every font of it.
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/platform_factory.h"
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
#include "tests/support/gl_context.h"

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

// The packs come from a folder of the run's own.
class PackFolder : public FileSystem {
  public:
    explicit PackFolder(std::string dir) : dir_(std::move(dir)) {}
    std::string bundlePath() override { return dir_; }
    std::string documentsDirectory() override { return dir_; }
    std::string cachesDirectory() override { return dir_; }
    std::string temporaryDirectory() override { return dir_; }
    bool resourceExists(const std::string& name, const std::string& extension) override {
        return std::filesystem::exists(dir_ + "/" + name + "." + extension);
    }
    std::string resourcePath(const std::string& name, const std::string& extension) override {
        return resourceExists(name, extension) ? dir_ + "/" + name + "." + extension
                                               : std::string();
    }
    std::vector<std::string> listDirectory(const std::string&) override { return {}; }
    void copyFile(const std::string&, const std::string&) override {}
    void moveFile(const std::string&, const std::string&) override {}
    void removeFile(const std::string&) override {}
    void saveAtomically(const std::string&, const std::vector<uint8_t>&) override {}

    // A new file each time: a mapping of the one before never sees it change.
    void writePack(const uint8_t* data, size_t size) const {
        const std::string path = dir_ + "/0.mp";
        ::unlink(path.c_str());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

  private:
    std::string dir_;
};

PackFolder* packs = nullptr;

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
    char pattern[] = "/tmp/vosk-pack-fuzz-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    if (dir == nullptr) {
        return false;
    }
    static PackFolder folder(dir);
    packs = &folder;
    PlatformFactory::fileSystem = [] { return static_cast<FileSystem*>(packs); };
    // Textures are uploaded for real: the pack's own formats and sizes reach GL.
    static test::GlContext gl(16, 16);
    if (!gl.ok()) {
        return false;
    }
    static vre::Engine engine;
    // A small node limit: packs that double their nodes stop early and stay fast to run.
    NodeBuildScope::setLimit(1000);
    registerFileCreator(makeTag3("wav"), &Sound::create);
    registerFileCreator(makeTag4("wave"), &Sound::create);
    return true;
}

void loadAll(Manager& manager);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    if (!ready) {
        std::abort();
    }
    packs->writePack(data, size);
    const uint8_t* mapped = nullptr;
    size_t mappedLength = 0;
    {
        Manager manager;
        loadAll(manager);
        mapped = manager.folder(0).base();
        mappedLength = manager.folder(0).length();
    }
    // The game keeps a pack mapped for good; here each input's mapping goes with it, once
    // nothing made from it is left.
    if (mapped != nullptr) {
        ::munmap(const_cast<uint8_t*>(mapped), mappedLength);
    }
    return 0;
}

namespace {

void loadAll(Manager& manager) {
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
}

}  // namespace
