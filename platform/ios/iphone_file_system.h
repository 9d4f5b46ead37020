#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/platform_factory.h"

namespace vosk {

// Where the game's files live on Linux.
struct FileSystemRoots {
    std::string bundle;     // the game's data: $VOSK_BUNDLE, else "data" beside the program
    std::string documents;  // $XDG_DATA_HOME/inkblade, else ~/.local/share/inkblade
    std::string caches;     // $XDG_CACHE_HOME/inkblade, else ~/.cache/inkblade
    std::string temporary;  // $TMPDIR, else /tmp

    // The roots the environment gives now.
    static FileSystemRoots fromEnvironment();
};

// The one file system. Resources are looked up in the caches folder first, then in the
// bundle, so a file placed in the caches folder overrides the bundle's.
class IPhoneFileSystem : public FileSystem {
  public:
    // Made on first use (roots from the environment); lives until the process ends.
    static IPhoneFileSystem* instance();

    // The host (command-line options) and tests point the roots elsewhere before use.
    void setRoots(const FileSystemRoots& roots);
    void setBundlePath(const std::string& path);
    void setDocumentsDirectory(const std::string& path);
    void setCachesDirectory(const std::string& path);
    void setTemporaryDirectory(const std::string& path);
    FileSystemRoots roots() const;

    std::string bundlePath() override;
    // The documents and caches folders are made when first asked for.
    std::string documentsDirectory() override;
    std::string cachesDirectory() override;
    std::string temporaryDirectory() override;
    bool resourceExists(const std::string& name, const std::string& extension) override;
    std::string resourcePath(const std::string& name, const std::string& extension) override;
    // Entry names, sorted; empty when the folder cannot be read.
    std::vector<std::string> listDirectory(const std::string& path) override;
    void copyFile(const std::string& source, const std::string& target) override;
    void moveFile(const std::string& source, const std::string& target) override;
    void removeFile(const std::string& path) override;
    // Handed to the save writer's thread and written there atomically, in call order.
    void saveAtomically(const std::string& path, const std::vector<uint8_t>& bytes) override;

    // A file name for a resource, or empty when name or extension could leave the folder.
    static std::string resourceFileName(const std::string& name, const std::string& extension);

    IPhoneFileSystem();
    explicit IPhoneFileSystem(const FileSystemRoots& roots);

  private:
    std::string lookUp(const std::string& name, const std::string& extension) const;

    mutable std::mutex mutex_;
    FileSystemRoots roots_;
};

}  // namespace vosk
