/*
 * Loads each resource kind from pack folders along one path: find the entry, check its type (a
 * mismatch is logged but does not stop the load), read and unpack its bytes from the folder, then
 * hand them to the registered maker through a ByteReader. Shared kinds go through loadCached,
 * whose weak slots give back a live object as is and make a dead one again. A failure ends as a
 * null object or an empty value, with a line naming the id. Images and texts are built from their
 * entry on every call, with no cache of their own.
 */
#include "engine/scene/manager.h"

#include "engine/core/log_message.h"
#include "engine/render/texture.h"
#include "engine/scene/animation.h"
#include "engine/scene/composition.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/font.h"
#include "engine/scene/load_mark.h"
#include "engine/scene/sound_buffer.h"
#include "engine/scene/ustring.h"

namespace vosk::res {

// The manager has checked that the pixels fit in the data before this runs.
std::shared_ptr<vre::Texture> makeTexture(const PackEntry& e, ByteReader& data, Id id) {
    // Takes every byte left in the reader as pixels, so the buffer's size, not the entry, sets how
    // much is uploaded.
    const size_t size = data.left();
    const uint8_t* pixels = data.take(size);
    return vre::Texture::create(e.lowFlags(), e.width(), e.height(), pixels, size);
}

// The makers of this library are set from the start; the others stay null until their
// libraries register. Constant-initialised before any static constructor runs, so
// registration order does not matter.
Manager* Manager::current_ = nullptr;
Maker<vre::Texture> Manager::textureMaker_ = makeTexture;
Maker<Composition> Manager::compositionMaker_ = makeComposition;
Maker<Animation> Manager::animationMaker_ = makeAnimation;
Maker<Font> Manager::fontMaker_ = makeFont;

// How one cached loader checks and names its type.
struct Manager::Kind {
    // The entry type the id is expected to have.
    uint16_t type;
    // Appended to the mismatch line, as in "Tried to load FILE as font".
    const char* as;  // " as texture"
};

Manager::Manager() {
    // Managers are not stacked: when a newer one is destroyed, current_ becomes null rather than
    // going back to an older one.
    current_ = this;
}

Manager::~Manager() {
    if (current_ == this) {
        current_ = nullptr;
    }
}

Folder& Manager::folder(uint16_t number) {
    // Asking for folder 40 leaves 41 slots; slots added here stay null until their own number is
    // asked for.
    if (number >= folders_.size()) {
        folders_.resize(static_cast<size_t>(number) + 1);
    }
    if (!folders_[number]) {
        // Opened once, with the display type of this moment; a later setDisplayType does not
        // reopen it.
        folders_[number] = std::make_unique<Folder>(number, displayType_);
    }
    return *folders_[number];
}

void Manager::installFolder(std::unique_ptr<Folder> folder) {
    const uint16_t number = folder->number();
    if (number >= folders_.size()) {
        folders_.resize(static_cast<size_t>(number) + 1);
    }
    folders_[number] = std::move(folder);
}

const PackEntry* Manager::findEntry(Id id) {
    return folder(id.folder).entry(id.res);
}

void Manager::logEntryError(const std::string& message, Id id) {
    folder(id.folder).logEntryError(message, id.res);
}

const PackEntry& Manager::entry(Id id) {
    // Value-initialised, so a missing id reads as type 0 and tag 0; every missing id gets this
    // same object by reference.
    static const PackEntry kZero = {};
    const PackEntry* e = findEntry(id);
    if (!e) {
        logEntryError("Missing pack entry", id);
        return kZero;
    }
    return *e;
}

SharedBuffer Manager::data(Id id) {
    return folder(id.folder).read(id.res);
}

void Manager::checkType(const PackEntry& e, const Kind& kind, Id id) {
    if (e.type() == kind.type) {
        return;
    }
    // typeName gives null for a type it does not know, so type 9 is written as "unknown type 9".
    // Only a line is written; the caller goes on reading the entry as the asked kind.
    const char* name = typeName(e.type());
    logEntryError(std::string("Tried to load ") +
                      (name ? std::string(name) : "unknown type " + std::to_string(e.type())) +
                      kind.as,
                  id);
}

template <typename T, typename MakeFn>
std::shared_ptr<T> Manager::loadCached(Cache<T>& cache, Id id, bool load, const Kind& kind,
                                       MakeFn makeObject) {
    // operator[] inserts an empty slot for an id seen for the first time, even when nothing is
    // then loaded; a slot whose object has died locks to null.
    std::weak_ptr<T>& slot = cache[id];
    if (std::shared_ptr<T> live = slot.lock()) {
        return live;
    }
    // With load false, nothing is looked up, read or logged.
    if (!load) {
        return nullptr;
    }
    const PackEntry* e = findEntry(id);
    if (!e) {
        logEntryError("Missing pack entry", id);
        return nullptr;
    }
    checkType(*e, kind, id);
    std::shared_ptr<T> made = makeObject(*e);
    // Stored even when made is null, which leaves the slot expired, so the next request tries
    // again.
    slot = made;
    return made;
}

template <typename T>
std::shared_ptr<T> Manager::loadData(Cache<T>& cache, Id id, bool load, const Kind& kind,
                                     Maker<T> maker) {
    // The lambda refers to id, kind and maker only while loadCached runs.
    return loadCached(cache, id, load, kind,
                      [&](const PackEntry& e) { return make(id, e, kind, maker); });
}

template <typename T>
std::shared_ptr<T> Manager::make(Id id, const PackEntry& e, const Kind& kind, Maker<T> maker) {
    // A maker that was never registered, or was set to null, is reported instead of called.
    if (!maker) {
        logEntryError(std::string("No loader for ") + typeName(kind.type) + " resources", id);
        return nullptr;
    }
    bool readOk = false;
    // A failed read returns null here without writing a line of its own.
    const SharedBuffer bytes = folder(id.folder).read(id.res, e, &readOk);
    if (!readOk) {
        return nullptr;
    }
    // Checked before the maker because makeTexture takes all remaining bytes as pixels and relies
    // on them covering width by height in the entry's format.
    if (kind.type == ENTRY_TEXTURE &&
        bytes.size() < textureDataSize(e.width(), e.height(), e.lowFlags())) {
        logEntryError("Texture pixels run past their data", id);
        return nullptr;
    }
    ByteReader reader(bytes);
    // The maker may read on past a failure; the reader's state is checked afterwards and the
    // object is dropped if it failed.
    std::shared_ptr<T> made = maker(e, reader, id);
    if (!reader.ok()) {
        // Content nested too deep is reported once, by the outermost read.
        if (reader.error() != LoadMark::kTooDeep || LoadMark::depth() == 0) {
            logEntryError(reader.error(), id);
        }
        return nullptr;
    }
    return made;
}

std::shared_ptr<vre::Texture> Manager::loadTexture(Id id, bool load) {
    static const Kind kind = {ENTRY_TEXTURE, " as texture"};
    return loadData(textures_, id, load, kind, textureMaker_);
}

std::shared_ptr<Composition> Manager::loadComposition(Id id, bool load) {
    static const Kind kind = {ENTRY_COMPOSITION, " as composition"};
    return loadData(compositions_, id, load, kind, compositionMaker_);
}

std::shared_ptr<Animation> Manager::loadAnimation(Id id, bool load) {
    static const Kind kind = {ENTRY_ANIMATION, " as animation"};
    return loadData(animations_, id, load, kind, animationMaker_);
}

std::shared_ptr<Font> Manager::loadFont(Id id, bool load) {
    static const Kind kind = {ENTRY_FONT, " as font"};
    return loadData(fonts_, id, load, kind, fontMaker_);
}

std::shared_ptr<snd::Buffer> Manager::loadFile(Id id, bool load) {
    static const Kind kind = {ENTRY_FILE, " as file"};
    // Files use no registered maker: createFileObject builds the object from the id, and a null
    // answer is logged here.
    return loadCached(files_, id, load, kind, [this, id](const PackEntry&) {
        std::shared_ptr<snd::Buffer> made(createFileObject(id));
        if (!made) {
            logEntryError("Tried to load sound file of unknown type", id);
        }
        return made;
    });
}

ImageSource Manager::loadImageSource(Id id, bool load) {
    // The rectangle is read from the entry on each call; load only decides whether loadTexture may
    // read the page or just look it up in the cache.
    static const Kind kind = {ENTRY_IMAGE, " as image"};
    ImageSource image;
    image.id = id;
    const PackEntry* e = findEntry(id);
    if (!e) {
        logEntryError("Missing pack entry", id);
        return image;
    }
    checkType(*e, kind, id);
    image.width = e->imageWidth();
    image.height = e->imageHeight();
    image.x = e->imageX();
    image.y = e->imageY();
    // The page is another entry, named by folder and res numbers stored in this one.
    image.texture = loadTexture(Id(e->imageTextureFolder(), e->imageTextureRes()), load);
    return image;
}

UString Manager::loadText(Id id) {
    const PackEntry* e = findEntry(id);
    if (!e) {
        logEntryError("Missing pack entry", id);
        return UString();
    }
    // The inline length sits in the flags' masked bits, and the text starts 4 bytes into the
    // entry.
    const size_t inlineLength = e->flags() & INLINE_TEXT_MASK;
    // A longer length would reach past the entry's bytes, so it gives the empty string instead.
    if (inlineLength > kMaxInlineText) {
        logEntryError("Inline text longer than its entry", id);
        return UString();
    }
    if (inlineLength > 0) {
        const char* text = reinterpret_cast<const char*>(e->bytes + 4);
        return UString(text, text + inlineLength);
    }
    // Tag 0 with no inline text gives the empty string without a read.
    if (e->tag() == 0) {
        return UString();
    }
    const SharedBuffer bytes = folder(id.folder).read(id.res, *e);
    // An empty buffer gives the empty string, whether the read failed or the data was empty.
    if (bytes.empty()) {
        return UString();
    }
    return UString(reinterpret_cast<const char*>(bytes.begin()),
                   reinterpret_cast<const char*>(bytes.end()));
}

UString getText(Id id) {
    return Manager::instance().loadText(id);
}

std::shared_ptr<Font> getFont(Id id) {
    return Manager::instance().loadFont(id, true);
}

SharedBuffer getData(Id id) {
    return Manager::instance().data(id);
}

}  // namespace vosk::res
