#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/display_type.h"
#include "engine/core/shared_buffer.h"
#include "engine/scene/byte_reader.h"
#include "engine/scene/folder.h"
#include "engine/scene/pack_entry.h"
#include "engine/scene/resource_id.h"

namespace vosk {
class Animation;
class Composition;
class Font;
class Image;
class UString;
namespace vre {
class Texture;
}
namespace snd {
class Buffer;
}
}  // namespace vosk

namespace vosk::res {

// Makes the object of one entry from its bytes. The libraries that own a resource type register
// theirs at start-up (Manager::setTextureMaker and its siblings). A maker reads only through
// data; when data reports a failure afterwards the manager logs it and drops the object, so a
// maker may simply read on and return what it built. The maker sets the object's id.
template <typename T>
using Maker = std::shared_ptr<T> (*)(const PackEntry& entry, ByteReader& data, Id id);

// What an IMAGE entry names: a rectangle of a texture page.
struct ImageSource {
    std::shared_ptr<vre::Texture> texture;  // empty when not loaded (load false) or unreadable
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    Id id;
};

// The TEXTURE maker the manager starts with: pixel format from the flags' low byte, width and
// height from the entry, default sampling; uploads at once, so a GL context must be current.
std::shared_ptr<vre::Texture> makeTexture(const PackEntry& e, ByteReader& data, Id id);

// The one place resources come from. It opens pack folders on first use and keeps a weak cache
// per shared type: an object is shared while anybody holds it and made again from its pack
// after the last holder let go. Used from one thread at a time.
class Manager {
  public:
    // The newest manager becomes the instance until it is destroyed.
    Manager();
    ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    static Manager& instance() { return *current_; }
    static Manager* current() { return current_; }

    // 0 normal screen, else high-resolution or tablet: "@2x" packs are tried first. The App
    // sets it before any resource is asked for; folders already open keep their file.
    void setDisplayType(int type) { displayType_ = type; }
    int displayType() const { return displayType_; }

    // Folder number, opened on first use; the table grows to number + 1 slots.
    Folder& folder(uint16_t number);
    size_t folderSlots() const { return folders_.size(); }
    // Uses this folder for its number instead of opening its pack (tools, fuzzing).
    void installFolder(std::unique_ptr<Folder> folder);

    // The entry of an id; an all-zero entry (and an ERROR line) when it lies past its pack.
    const PackEntry& entry(Id id);
    // The entry of an id, or null when it lies past its pack; logs nothing.
    const PackEntry* findEntry(Id id);
    // The unpacked bytes of an id's entry.
    SharedBuffer data(Id id);
    // An ERROR line naming the id's pack and entry, written once per pack (Folder::logEntryError).
    void logEntryError(const std::string& message, Id id);

    UString loadText(Id id);
    std::shared_ptr<vre::Texture> loadTexture(Id id, bool load);
    // The image loader's work up to making the Image: type check and texture page.
    ImageSource loadImageSource(Id id, bool load);
    // Defined by the library that defines Image, over loadImageSource.
    Image loadImage(Id id, bool load);
    std::shared_ptr<Composition> loadComposition(Id id, bool load);
    std::shared_ptr<Animation> loadAnimation(Id id, bool load);
    std::shared_ptr<Font> loadFont(Id id, bool load);
    std::shared_ptr<snd::Buffer> loadFile(Id id, bool load);

    // Registration points of the typed makers; safe from static initialisers.
    static void setTextureMaker(Maker<vre::Texture> maker) { textureMaker_ = maker; }
    static void setCompositionMaker(Maker<Composition> maker) { compositionMaker_ = maker; }
    static void setAnimationMaker(Maker<Animation> maker) { animationMaker_ = maker; }
    static void setFontMaker(Maker<Font> maker) { fontMaker_ = maker; }

  private:
    template <typename T>
    using Cache = std::map<Id, std::weak_ptr<T>>;
    struct Kind;

    template <typename T, typename MakeFn>
    std::shared_ptr<T> loadCached(Cache<T>& cache, Id id, bool load, const Kind& kind,
                                  MakeFn makeObject);
    template <typename T>
    std::shared_ptr<T> loadData(Cache<T>& cache, Id id, bool load, const Kind& kind,
                                Maker<T> maker);
    template <typename T>
    std::shared_ptr<T> make(Id id, const PackEntry& e, const Kind& kind, Maker<T> maker);
    void checkType(const PackEntry& e, const Kind& kind, Id id);

    static Manager* current_;
    static Maker<vre::Texture> textureMaker_;
    static Maker<Composition> compositionMaker_;
    static Maker<Animation> animationMaker_;
    static Maker<Font> fontMaker_;

    int displayType_ = kNormalDisplay;
    std::vector<std::unique_ptr<Folder>> folders_;
    Cache<vre::Texture> textures_;
    Cache<Composition> compositions_;
    Cache<Animation> animations_;
    Cache<Font> fonts_;
    Cache<snd::Buffer> files_;
};

// Wrappers over the instance, loading when not in memory.
UString getText(Id id);
std::shared_ptr<Font> getFont(Id id);
// The unpacked bytes of an id's entry (the sound kinds read their files with it).
SharedBuffer getData(Id id);

}  // namespace vosk::res
