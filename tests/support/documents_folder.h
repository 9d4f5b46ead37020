#pragma once

#include <memory>
#include <string>

#include "engine/core/platform_factory.h"
#include "platform/ios/iphone_file_system.h"
#include "platform/ios/main_thread_queue.h"
#include "platform/ios/save_writer.h"
#include "tests/support/temp_dir.h"

namespace vosk::test {

// A documents folder of its own, made the file system's while the object lives: saves go
// through the platform's atomic writer on the main-thread queue, which file() drains.
class DocumentsFolder {
  public:
    DocumentsFolder() : previous_(PlatformFactory::fileSystem) {
        FileSystemRoots roots = IPhoneFileSystem::instance()->roots();
        roots.documents = dir_.path();
        files_ = std::make_unique<IPhoneFileSystem>(roots);
        current_ = files_.get();
        PlatformFactory::fileSystem = [] { return static_cast<FileSystem*>(current_); };
    }
    ~DocumentsFolder() {
        MainThreadQueue::instance().drain();
        SaveWriter::instance().flush();
        PlatformFactory::fileSystem = previous_;
        current_ = nullptr;
    }
    DocumentsFolder(const DocumentsFolder&) = delete;
    DocumentsFolder& operator=(const DocumentsFolder&) = delete;

    std::string path(const std::string& name = "tavorin.xml") const { return dir_ / name; }
    // The file as it stands once every queued write has run.
    std::string file(const std::string& name = "tavorin.xml") const {
        MainThreadQueue::instance().drain();
        SaveWriter::instance().flush();
        return TempDir::read(path(name));
    }
    // Written after the saves still queued, which would otherwise land over it.
    void write(const std::string& contents, const std::string& name = "tavorin.xml") const {
        SaveWriter::instance().flush();
        dir_.write(name, contents);
    }

  private:
    TempDir dir_;
    std::unique_ptr<IPhoneFileSystem> files_;
    FileSystem* (*previous_)() = nullptr;
    static inline IPhoneFileSystem* current_ = nullptr;
};

}  // namespace vosk::test
