/*
 * Places the game's files on a Linux host behind the FileSystem interface and registers the single
 * IPhoneFileSystem as the platform's file system at load time. Roots come from environment
 * variables with home-relative fallbacks and can be replaced by setters. Every access copies them
 * under the mutex, so each call works on one consistent snapshot. Resource names are checked so
 * they cannot leave the folder, then sought in the caches folder before the bundle. File
 * operations use std::filesystem with error codes, so failures pass silently rather than throwing.
 */
#include "platform/ios/iphone_file_system.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/log_message.h"
#include "platform/ios/save_writer.h"

namespace fs = std::filesystem;

namespace vosk {

namespace {

const char kGameFolder[] = "inkblade";

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// HOME wins when set and non-empty; otherwise the password entry for the real user id, otherwise
// /tmp.
std::string homeDirectory() {
    std::string home = environment("HOME");
    if (!home.empty()) {
        return home;
    }
    const passwd* entry = getpwuid(getuid());
    return (entry != nullptr && entry->pw_dir != nullptr) ? entry->pw_dir : "/tmp";
}

// A lone "/" is kept as the root: "/a//" becomes "/a", while "/" stays "/".
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// An XDG base folder: the variable when it holds an absolute path, else home + fallback.
std::string xdgFolder(const char* variable, const char* fallback) {
    // A relative value such as "share" is ignored, since XDG base paths must be absolute, and home
    // + fallback is used instead.
    std::string value = environment(variable);
    if (value.empty() || value[0] != '/') {
        value = homeDirectory() + fallback;
    }
    return withoutTrailingSlash(value);
}

// The "data" folder beside the running program, wherever the build folder was moved.
std::string dataBesideProgram() {
    std::error_code error;
    // /proc/self/exe links to the running program on Linux; when it cannot be read, the result is
    // the relative "data", resolved against the working directory.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error || program.empty())
        return "data";
    return (program.parent_path() / "data").string();
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Rejects any slash, any ".." anywhere (so "a..b" too), and embedded NUL bytes, which would cut
// the name short at the C call.
bool leavesFolder(const std::string& part) {
    return part.find('/') != std::string::npos || part.find("..") != std::string::npos ||
           part.find('\0') != std::string::npos;
}

// A failure is ignored; callers get the path whether or not the folder now exists.
void makeFolder(const std::string& path) {
    std::error_code ignored;
    fs::create_directories(path, ignored);
}

}  // namespace

FileSystemRoots FileSystemRoots::fromEnvironment() {
    FileSystemRoots roots;
    roots.bundle = environment("VOSK_BUNDLE");
    if (roots.bundle.empty()) {
        roots.bundle = dataBesideProgram();
    }
    roots.bundle = withoutTrailingSlash(roots.bundle);
    // With neither XDG variable set and HOME of /h, documents is /h/.local/share/inkblade and
    // caches is /h/.cache/inkblade.
    roots.documents = xdgFolder("XDG_DATA_HOME", "/.local/share") + "/" + kGameFolder;
    roots.caches = xdgFolder("XDG_CACHE_HOME", "/.cache") + "/" + kGameFolder;
    roots.temporary = environment("TMPDIR");
    if (roots.temporary.empty()) {
        roots.temporary = "/tmp";
    }
    roots.temporary = withoutTrailingSlash(roots.temporary);
    return roots;
}

IPhoneFileSystem* IPhoneFileSystem::instance() {
    // A function-local static, so construction from the environment happens once, even with
    // concurrent first calls.
    static IPhoneFileSystem fileSystem;
    return &fileSystem;
}

IPhoneFileSystem::IPhoneFileSystem() : roots_(FileSystemRoots::fromEnvironment()) {}

IPhoneFileSystem::IPhoneFileSystem(const FileSystemRoots& roots) : roots_(roots) {}

void IPhoneFileSystem::setRoots(const FileSystemRoots& roots) {
    std::lock_guard<std::mutex> lock(mutex_);
    roots_ = roots;
}

void IPhoneFileSystem::setBundlePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    roots_.bundle = withoutTrailingSlash(path);
}

void IPhoneFileSystem::setDocumentsDirectory(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    roots_.documents = withoutTrailingSlash(path);
}

void IPhoneFileSystem::setCachesDirectory(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    roots_.caches = withoutTrailingSlash(path);
}

void IPhoneFileSystem::setTemporaryDirectory(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    roots_.temporary = withoutTrailingSlash(path);
}

FileSystemRoots IPhoneFileSystem::roots() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return roots_;
}

std::string IPhoneFileSystem::bundlePath() {
    return roots().bundle;
}

std::string IPhoneFileSystem::documentsDirectory() {
    std::string path = roots().documents;
    makeFolder(path);
    return path;
}

std::string IPhoneFileSystem::cachesDirectory() {
    std::string path = roots().caches;
    makeFolder(path);
    return path;
}

std::string IPhoneFileSystem::temporaryDirectory() {
    return roots().temporary;
}

std::string IPhoneFileSystem::resourceFileName(const std::string& name,
                                               const std::string& extension) {
    if (name.empty() || leavesFolder(name) || leavesFolder(extension)) {
        return std::string();
    }
    // ("hero", "png") gives "hero.png"; an empty extension gives the name alone.
    return extension.empty() ? name : name + "." + extension;
}

std::string IPhoneFileSystem::lookUp(const std::string& name, const std::string& extension) const {
    std::string file = resourceFileName(name, extension);
    if (file.empty()) {
        return std::string();
    }
    // Copied once under the lock, so both candidates come from the same roots even if a setter
    // runs in between.
    FileSystemRoots where = roots();
    for (const std::string* folder : {&where.caches, &where.bundle}) {
        std::string candidate = *folder + "/" + file;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return std::string();
}

bool IPhoneFileSystem::resourceExists(const std::string& name, const std::string& extension) {
    return !lookUp(name, extension).empty();
}

std::string IPhoneFileSystem::resourcePath(const std::string& name, const std::string& extension) {
    std::string path = lookUp(name, extension);
    if (path.empty()) {
        LogMessage(LOG_WARNING) << "Did not find resource '" << name << "." << extension << "'";
    }
    return path;
}

std::vector<std::string> IPhoneFileSystem::listDirectory(const std::string& path) {
    std::vector<std::string> names;
    std::error_code error;
    // Stops at the first error and keeps the names read so far; with no folder the list is empty.
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void IPhoneFileSystem::copyFile(const std::string& source, const std::string& target) {
    // symlink_status counts a dangling link as an existing source; with the error_code form,
    // equivalent yields false when the target does not exist, so the copy goes ahead.
    std::error_code ignored;
    // Removing the target first would lose it for nothing when there is no source, and
    // destroy the source when it is the target itself.
    if (!fs::exists(fs::symlink_status(source, ignored)) ||
        fs::equivalent(source, target, ignored)) {
        return;
    }
    fs::remove_all(target, ignored);
    // The recursive option copies a directory source whole; an error here leaves the target
    // partial or missing.
    fs::copy(source, target, fs::copy_options::recursive, ignored);
}

void IPhoneFileSystem::moveFile(const std::string& source, const std::string& target) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(source, error)) || fs::equivalent(source, target, error)) {
        return;
    }
    fs::remove_all(target, error);
    // rename fails across file systems, among other causes; any failure takes the copy path below.
    fs::rename(source, target, error);
    if (error) {
        // Another file system: copy, then remove the source only when the copy is whole.
        error.clear();
        fs::copy(source, target, fs::copy_options::recursive, error);
        if (!error) {
            fs::remove_all(source, error);
        }
    }
}

void IPhoneFileSystem::removeFile(const std::string& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

void IPhoneFileSystem::saveAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    SaveWriter::instance().post(path, bytes);
}

}  // namespace vosk

namespace {
// Runs during static initialisation, so the factory hands out the singleton before main starts.
const bool registered = [] {
    vosk::PlatformFactory::fileSystem = []() -> vosk::FileSystem* {
        return vosk::IPhoneFileSystem::instance();
    };
    return true;
}();
}  // namespace
