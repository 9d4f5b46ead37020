#include "platform/ios/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vosk {

namespace {

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Temporaries are the target's name, a dot and the six letters or digits mkstemp chose.
constexpr size_t kTempLetters = 6;

bool isTemporaryOf(const std::string& name, const std::string& target) {
    if (name.size() != target.size() + 1 + kTempLetters ||
        name.compare(0, target.size(), target) != 0 || name[target.size()] != '.') {
        return false;
    }
    for (size_t i = target.size() + 1; i < name.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) {
            return false;
        }
    }
    return true;
}

// A writer killed mid-save leaves its temporary behind for good. Writers hold theirs locked,
// so a temporary that can be locked belongs to no live writer and is removed.
void removeStaleTemporaries(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string target = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = ::opendir(folderOf(path).c_str());
    if (dir == nullptr) {
        return;
    }
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryOf(entry->d_name, target)) {
            continue;
        }
        const int fd =
            ::openat(dirFd, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) {
            continue;
        }
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlinkat(dirFd, entry->d_name, 0);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

// Makes the rename durable. A file system that cannot sync folders at all (EINVAL) leaves
// nothing more to do.
bool syncFolder(const std::string& path) {
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        return false;
    }
    const bool synced = ::fsync(dir) == 0 || errno == EINVAL;
    ::close(dir);
    return synced;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const uint8_t* data, size_t size) {
    if (path.empty() || path.back() == '/') {
        errno = path.empty() ? ENOENT : EISDIR;
        return false;
    }
    removeStaleTemporaries(path);
    std::string temp = path + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // The first failure's errno is what the caller is told; the clean-up keeps it.
    auto fail = [&](bool open) {
        const int reason = errno;
        if (open) {
            ::close(fd);
        }
        ::unlink(name.data());
        errno = reason;
        return false;
    };
    // Held until the file is closed: the sign that a live writer owns the temporary.
    if (::flock(fd, LOCK_EX) != 0) {
        return fail(true);
    }
    // Keep the mode of the file being replaced; a new file gets rw-r--r--.
    struct stat old;
    mode_t mode = (::stat(path.c_str(), &old) == 0) ? (old.st_mode & 07777) : 0644;
    if (!(::fchmod(fd, mode) == 0 && writeAll(fd, data, size) && ::fsync(fd) == 0)) {
        return fail(true);
    }
    if (::close(fd) != 0 || ::rename(name.data(), path.c_str()) != 0) {
        return fail(false);
    }
    // The rename itself is durable only once the folder is synced.
    return syncFolder(path);
}

}  // namespace vosk
