#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vosk::tools::democontent {

class LayoutPack;
class PicturePack;
class SoundPack;

// The data folder is made of parts, and each part registers itself from its own file with a
// namespace-scope registrar, so content added on two branches touches no shared list:
//
//   const RegisterPart<WriteFiles> kShipPart("ship", &writeShipPacks);
//
// Parts run in the order of their names, so the bytes written do not depend on the link order.

// Writes a part's files into the data folder; false (with a message on stderr) on failure.
using WriteFiles = std::function<bool(const std::string& folder)>;
// Adds a part's pictures to pack 78, the game's loose pictures.
using AddPictures = std::function<void(PicturePack& pack78)>;
// Adds a part's screen layouts to pack 3.
using AddLayouts = std::function<void(LayoutPack& pack3)>;
// Adds a part's sounds to pack 121, the interface sounds.
using AddSounds = std::function<void(SoundPack& pack121)>;

template <typename Fn>
struct ContentPart {
    std::string name;
    Fn run;
};

// Every part of one kind registered so far, in registration order.
template <typename Fn>
std::vector<ContentPart<Fn>>& registeredParts() {
    static std::vector<ContentPart<Fn>> parts;
    return parts;
}

template <typename Fn>
struct RegisterPart {
    RegisterPart(const char* name, Fn run) {
        registeredParts<Fn>().push_back({name, std::move(run)});
    }
};

// The parts of one kind by name.
template <typename Fn>
std::vector<ContentPart<Fn>> partsByName() {
    std::vector<ContentPart<Fn>> parts = registeredParts<Fn>();
    std::stable_sort(
        parts.begin(), parts.end(),
        [](const ContentPart<Fn>& a, const ContentPart<Fn>& b) { return a.name < b.name; });
    return parts;
}

// Writers the parts share; each says on stderr what it could not write.
bool writeFile(const std::string& path, const std::string& bytes);
bool writePack(const std::string& path, const std::vector<uint8_t>& pack);
// The path of pack number in folder: "N.mp", or "N@2x.mp" for its copy drawn at twice the size.
std::string packPath(const std::string& folder, uint16_t number, bool large = false);
// Pack N as "N.mp" and, drawn at twice the size, as "N@2x.mp".
bool writeBothSizes(const std::string& folder, uint16_t number,
                    const std::function<std::vector<uint8_t>(int scale)>& make);

}  // namespace vosk::tools::democontent
