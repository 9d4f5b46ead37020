/*
 * Produces the text of an FTP directory listing for an open folder descriptor, in bounded steps.
 * The constructor reads and sorts the visible names. next() first stats every name through the
 * folder's descriptor and emits nothing until all are looked at, so the "total" header counts only
 * the entries that were found. After that it writes lines from found_, each formatted by line()
 * with owner and group names cached per listing. ftpListing drives next() until done().
 */
#include "platform/ios/host/ftp_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

#include "platform/ios/host/ftp_session.h"

namespace vosk {

namespace {

std::string permissions(mode_t mode) {
    static const mode_t bits[] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP,
                                  S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
    std::string text;
    for (size_t i = 0; i < 9; ++i)
        text += (mode & bits[i]) ? "rwx"[i % 3] : '-';
    return text;
}

std::string modificationTime(time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    std::ostringstream text;
    // The classic locale keeps %b the same whatever the global locale is.
    text.imbue(std::locale::classic());
    text << std::put_time(&local, "%b %d %H:%M");
    return text.str();
}

// The names in the open folder, read through a descriptor of its own.
std::vector<std::string> folderNames(int folder) {
    std::vector<std::string> names;
    // Opening "." gives a descriptor of its own, so closedir closes only that one and the caller's
    // folder stays open.
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        // Until fdopendir succeeds, no DIR owns the descriptor, so it is closed here; the result
        // is then an empty list.
        if (fd >= 0)
            ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// The name of a user or group id as the system's database has it (the id itself when it has
// none), looked up once per listing.
template <typename Id, typename Entry>
const std::string& cachedName(std::map<Id, std::string>& names, Id id,
                              int (*lookUp)(Id, Entry*, char*, size_t, Entry**),
                              char* Entry::*name) {
    // try_emplace inserts only for an unseen id, so each id is looked up at most once per map.
    auto [it, added] = names.try_emplace(id);
    if (added) {
        char buffer[4096];
        Entry entry{};
        Entry* found = nullptr;
        // A lookup that errs or finds no entry falls back to the decimal id; uid 501 with no entry
        // becomes "501".
        it->second = lookUp(id, &entry, buffer, sizeof buffer, &found) == 0 && found
                         ? found->*name
                         : std::to_string(id);
    }
    return it->second;
}

}  // namespace

FtpListing::FtpListing(int folder) : folder_(folder), names_(folderNames(folder)) {
    names_.erase(std::remove_if(names_.begin(), names_.end(),
                                [](const std::string& name) { return name[0] == '.'; }),
                 names_.end());
    std::sort(names_.begin(), names_.end());
    found_.reserve(names_.size());
}

std::string FtpListing::next(size_t entries) {
    // First every entry is looked at, so that the count heading the text is the count listed.
    for (; entries > 0 && looked_ < names_.size(); ++looked_, --entries) {
        // Found keeps a pointer into names_, which stays valid because names_ is not changed after
        // construction.
        Found entry{&names_[looked_], {}};
        // Names that can no longer be stat'ed are skipped, but they still use up the step's
        // budget.
        if (::fstatat(folder_, entry.name->c_str(), &entry.st, AT_SYMLINK_NOFOLLOW) == 0)
            found_.push_back(entry);
    }
    std::string text;
    if (looked_ < names_.size())
        return text;
    if (!totalWritten_) {
        text = "total " + std::to_string(found_.size()) + "\r\n";
        totalWritten_ = true;
    }
    // Looking and writing share one budget. For 10 names with next(4): the first two calls return
    // "", the third looks at 2 more and writes the total plus 2 lines, and the next two calls
    // write 4 lines each.
    for (; entries > 0 && written_ < found_.size(); ++written_, --entries)
        text += line(found_[written_]);
    return text;
}

std::string FtpListing::line(const Found& entry) {
    const bool directory = S_ISDIR(entry.st.st_mode);
    // A file counts 1. A folder counts its entries other than "." and "..", hidden ones included,
    // or 1 if it is empty or cannot be opened.
    long count = 1;
    if (directory) {
        // With O_NOFOLLOW, a name that has become a link since fstatat fails to open and counts 1.
        const FtpDescriptor inner(::openat(folder_, entry.name->c_str(),
                                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        const long inside = inner ? static_cast<long>(folderNames(inner.get()).size()) : 0;
        if (inside > 0)
            count = inside;
    }
    char text[1024];
    std::snprintf(text, sizeof text, "%c%s %5ld %12s %12s %10llu %s %s\n", directory ? 'd' : '-',
                  permissions(entry.st.st_mode).c_str(), count, ownerName(entry.st.st_uid).c_str(),
                  groupName(entry.st.st_gid).c_str(),
                  static_cast<unsigned long long>(entry.st.st_size),
                  modificationTime(entry.st.st_mtime).c_str(), entry.name->c_str());
    return text;
}

const std::string& FtpListing::ownerName(uid_t uid) {
    return cachedName(owners_, uid, &getpwuid_r, &passwd::pw_name);
}

const std::string& FtpListing::groupName(gid_t gid) {
    return cachedName(groups_, gid, &getgrgid_r, &group::gr_name);
}

std::string ftpListing(int folder) {
    FtpListing listing(folder);
    std::string text;
    while (!listing.done())
        text += listing.next(256);
    return text;
}

}  // namespace vosk
