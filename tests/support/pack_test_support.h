#pragma once

// Helpers for the resource tests: a bundle folder served through the file-system hook, and
// stand-in makers that record what the manager hands them.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log_message.h"
#include "engine/core/platform_factory.h"
#include "engine/scene/byte_reader.h"
#include "engine/scene/composition.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/manager.h"
#include "engine/scene/sound_buffer.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::res::packtest {

// A temporary bundle directory; while it lives, the file-system hook finds resources in it.
class TempBundle : public FileSystem {
  public:
    TempBundle() {
        char pattern[] = "/tmp/vosk-bundle-XXXXXX";
        dir_ = mkdtemp(pattern);
        previous_ = PlatformFactory::fileSystem;
        current_ = this;
        PlatformFactory::fileSystem = &TempBundle::hook;
    }
    ~TempBundle() override {
        for (const std::string& f : written_) {
            std::remove(f.c_str());
        }
        ::rmdir(dir_.c_str());
        PlatformFactory::fileSystem = previous_;
        current_ = nullptr;
    }

    const std::string& dir() const { return dir_; }
    std::string pathOf(const std::string& name, const std::string& ext) const {
        return dir_ + "/" + name + "." + ext;
    }
    // Writes pack "<name>.mp".
    std::string writePack(const std::string& name, const tools::PackWriter& pack) {
        return writeFile(name, "mp", pack.build());
    }
    std::string writeFile(const std::string& name, const std::string& ext,
                          const std::vector<uint8_t>& bytes) {
        const std::string path = pathOf(name, ext);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        written_.push_back(path);
        return path;
    }

    std::string resourcePath(const std::string& name, const std::string& ext) override {
        const std::string path = pathOf(name, ext);
        if (::access(path.c_str(), F_OK) == 0) {
            return path;
        }
        LogMessage(LOG_WARNING) << "Did not find resource '" << name << "." << ext << "'";
        return std::string();
    }
    bool resourceExists(const std::string& name, const std::string& ext) override {
        return ::access(pathOf(name, ext).c_str(), F_OK) == 0;
    }
    std::string bundlePath() override { return dir_; }
    std::string documentsDirectory() override { return dir_; }
    std::string cachesDirectory() override { return dir_; }
    std::string temporaryDirectory() override { return dir_; }
    std::vector<std::string> listDirectory(const std::string&) override { return {}; }
    void copyFile(const std::string&, const std::string&) override {}
    void moveFile(const std::string&, const std::string&) override {}
    void removeFile(const std::string&) override {}
    // Kept in memory, the last save of each path; written to the folder when a test keeps
    // saves.
    void saveAtomically(const std::string& path, const std::vector<uint8_t>& bytes) override {
        saved[path] = bytes;
        if (!keepSaves)
            return;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        written_.push_back(path);
    }
    bool keepSaves = false;
    // The last save whose path ends with name, as text; empty when none was saved.
    std::string savedText(const std::string& name) const {
        for (const auto& [path, bytes] : saved) {
            if (path.size() >= name.size() &&
                path.compare(path.size() - name.size(), name.size(), name) == 0)
                return std::string(bytes.begin(), bytes.end());
        }
        return std::string();
    }
    std::map<std::string, std::vector<uint8_t>> saved;

  private:
    static FileSystem* hook() { return current_; }
    static inline TempBundle* current_ = nullptr;

    std::string dir_;
    std::vector<std::string> written_;
    FileSystem* (*previous_)() = nullptr;
};

// What the stand-in texture maker was given. The manager only stores and hands out the
// pointer, so a stand-in object behind a vre::Texture pointer is never looked into by it.
struct FakeTexture {
    uint16_t width = 0;
    uint16_t height = 0;
    int format = 0;
    std::vector<uint8_t> pixels;
    Id id;
    static inline int made = 0;
};

inline std::shared_ptr<vre::Texture> makeFakeTexture(const PackEntry& e, ByteReader& data, Id id) {
    auto fake = std::make_shared<FakeTexture>();
    fake->width = e.width();
    fake->height = e.height();
    fake->format = e.lowFlags();
    const size_t n = static_cast<size_t>(textureDataSize(e.width(), e.height(), e.lowFlags()));
    fake->pixels.resize(n);
    data.bytes(fake->pixels.data(), n);
    fake->id = id;
    ++FakeTexture::made;
    return std::shared_ptr<vre::Texture>(fake, reinterpret_cast<vre::Texture*>(fake.get()));
}

inline const FakeTexture& fake(const std::shared_ptr<vre::Texture>& t) {
    return *reinterpret_cast<const FakeTexture*>(t.get());
}

// A stand-in composition reader with the record walk a real one does: a count of 8-byte
// element heads, then the heads; kinds above 7 are refused.
struct FakeComposition {
    std::vector<uint16_t> kinds;
    Id id;
};

inline std::shared_ptr<Composition> makeFakeComposition(const PackEntry&, ByteReader& data, Id id) {
    auto fake = std::make_shared<FakeComposition>();
    fake->id = id;
    const uint32_t n = data.count(8);
    for (uint32_t i = 0; i < n && data.ok(); ++i) {
        const uint16_t kind = data.u16();
        data.u16();
        data.u32();
        if (kind > 7) {
            data.fail("Unknown element kind");
        }
        fake->kinds.push_back(kind);
    }
    return std::shared_ptr<Composition>(fake, reinterpret_cast<Composition*>(fake.get()));
}

inline const FakeComposition& fake(const std::shared_ptr<Composition>& c) {
    return *reinterpret_cast<const FakeComposition*>(c.get());
}

// A sound buffer that keeps a copy of its file's bytes.
class FakeSound : public snd::Buffer {
  public:
    explicit FakeSound(Id id) : Buffer(id) {
        const SharedBuffer data = getData(id);
        bytes_.assign(data.begin(), data.end());
        ++made;
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    static snd::Buffer* create(Id id) { return new FakeSound(id); }
    static inline int made = 0;

  private:
    std::vector<uint8_t> bytes_;
};

// The fake texture maker, the fake composition maker when asked, and fake "wav" sounds while
// it lives. The makers are the process's: after it, a later test of the binary loads with the
// program's makers and the earlier sound maker.
class FakeMakers {
  public:
    explicit FakeMakers(bool compositions = false) {
        for (const auto& entry : fileCreators())
            if (entry.first == makeTag3("wav"))
                previousWav_ = entry.second;
        Manager::setTextureMaker(&makeFakeTexture);
        if (compositions)
            Manager::setCompositionMaker(&makeFakeComposition);
        registerFileCreator(makeTag3("wav"), &FakeSound::create);
    }
    ~FakeMakers() {
        Manager::setTextureMaker(&makeTexture);
        Manager::setCompositionMaker(&makeComposition);
        registerFileCreator(makeTag3("wav"), previousWav_);
    }
    FakeMakers(const FakeMakers&) = delete;
    FakeMakers& operator=(const FakeMakers&) = delete;

  private:
    FileCreator previousWav_ = nullptr;
};

// How an ERROR line about an entry of folder ends: " in " and the pack file it was read from.
inline std::string inPack(uint16_t folder) {
    return " in " + Manager::instance().folder(folder).fileName();
}

}  // namespace vosk::res::packtest
