/*
 * Carries out one FTP control connection's commands against a served folder, opening the names
 * that commands give beneath a descriptor of that folder rather than by path. handleLine trims and
 * splits a line, maps its verb through the loaded command table to a member listed in kHandlers,
 * applies the login and argument checks, then calls that member, which answers through send. Names
 * go from relativePath, worked out by name alone, to open or entry, which resolve by descriptor
 * through openBeneath, so each command finds its names again when it runs. Transfers reach the
 * FtpDataChannel as already open descriptors or as an FtpUpload, whose hidden temporary is renamed
 * onto its target when complete; removeLeftovers clears temporaries that interrupted uploads left
 * behind.
 */
#include "platform/ios/host/ftp_session.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <utility>

#include "engine/core/log_message.h"
#include "platform/ios/property_list.h"

namespace fs = std::filesystem;

namespace vosk {

namespace {

constexpr const char* kNotLoggedIn = "530 Please login with USER and PASS.";
constexpr const char* kSyntaxError = "501 Syntax error in parameters or arguments.";
constexpr const char* kNoDataConnection = "425 Can't open data connection.";

// Lower-cases byte by byte through unsigned char, so bytes above 0x7f reach std::tolower without
// the undefined behaviour of a negative char; both the command table's verbs and incoming verbs
// pass through here, which makes lookups case-insensitive.
std::string lowerCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The line without the CR and LF bytes around it.
std::string trimmed(const std::string& line) {
    const size_t begin = line.find_first_not_of("\r\n");
    const size_t end = line.find_last_not_of("\r\n");
    // Only CR and LF are stripped, and only at the ends: "\r\nUSER x\r\n" gives "USER x". Spaces
    // are kept. When the line holds nothing else, begin and end are both npos and the result is
    // "".
    return begin == std::string::npos ? "" : line.substr(begin, end - begin + 1);
}

// Splits at every separator and keeps empty pieces, so "a,,b" gives "a", "", "b", and an empty
// text gives one empty piece. Callers rely on this: the result always has at least one element,
// and with argumentText each space between words can be rebuilt.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// An upload's temporary: "." + the target's name, cut to kTemporaryNameMax bytes, + "." +
// kTemporaryHexDigits lower-case hexadecimal digits + kTemporarySuffix.
constexpr size_t kTemporaryNameMax = 200;
constexpr size_t kTemporaryHexDigits = 16;
constexpr const char* kTemporarySuffix = ".upload";

// A whole decimal number from 0 to max; -1 for anything else.
long number(const std::string& text, long max) {
    // At most six characters are accepted, so n cannot overflow a long before it is compared with
    // max. Leading zeros are allowed: "000255" with max 255 gives 255, "256" gives -1.
    if (text.empty() || text.size() > 6)
        return -1;
    long n = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return -1;
        n = n * 10 + (c - '0');
    }
    return n <= max ? n : -1;
}

}  // namespace

// Self-assignment is skipped so the descriptor is not closed while it is still held; otherwise the
// held descriptor is closed before the other's is taken over, and the other is left at -1.
FtpDescriptor& FtpDescriptor::operator=(FtpDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

FtpDescriptor::~FtpDescriptor() {
    if (fd_ >= 0)
        ::close(fd_);
}

// Gives up ownership without closing: the caller now owns the returned descriptor, and this
// object's destructor will do nothing.
int FtpDescriptor::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

FtpDescriptor openBeneath(int dir, const fs::path& relative, int flags, bool walkOnly) {
    // Every descriptor opened here, including each intermediate folder of the walk, gets O_CLOEXEC
    // whatever the caller passed.
    flags |= O_CLOEXEC;
    const std::string text = relative.empty() ? "." : relative.string();
    // Shared by every call in the process: once openat2 answers ENOSYS (no such system call) or
    // EPERM (the call is denied), later calls go straight to the name-by-name walk and never try
    // the kernel again.
    static std::atomic<bool> kernelResolves{true};
    if (!walkOnly && kernelResolves) {
        open_how how{};
        how.flags = static_cast<uint64_t>(flags);
        // RESOLVE_BENEATH makes the kernel refuse any resolution that would leave dir, whether by
        // "..", an absolute name or a link; RESOLVE_NO_MAGICLINKS also refuses the /proc style
        // links that point at open files.
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
        for (;;) {
            const long fd = ::syscall(SYS_openat2, dir, text.c_str(), &how, sizeof how);
            if (fd >= 0)
                return FtpDescriptor(static_cast<int>(fd));
            // A rename elsewhere in the tree while resolving: the kernel asks to try again.
            if (errno == EAGAIN || errno == EINTR)
                continue;
            // Any other failure, such as ENOENT or the EXDEV of an escape, is the answer itself:
            // nothing is returned and errno still holds the kernel's reason.
            if (errno != ENOSYS && errno != EPERM)
                return FtpDescriptor();
            break;
        }
        kernelResolves = false;
    }
    // The walk's starting folder is a private copy of dir, so moving later descriptors into
    // current never closes the caller's dir. If the copy fails, current is empty and the loop
    // below does not run.
    FtpDescriptor current(::fcntl(dir, F_DUPFD_CLOEXEC, 0));
    std::vector<std::string> names;
    // Iterating "/a/b/" yields "/", "a", "b", "": the root and empty pieces are dropped, so only
    // "a" and "b" are opened. Any ".." fails with EXDEV, which is also the error openat2 gives for
    // an escape.
    for (const fs::path& part : relative) {
        const std::string name = part.string();
        if (name == "..") {
            errno = EXDEV;
            return FtpDescriptor();
        }
        if (!name.empty() && name != "." && name != "/")
            names.push_back(name);
    }
    if (names.empty())
        return FtpDescriptor(::openat(dir, ".", flags));
    for (size_t i = 0; i < names.size() && current; ++i) {
        const bool last = i + 1 == names.size();
        // Each name is opened inside the folder before it and with O_NOFOLLOW, so no link is
        // followed at any step. Intermediate names must be folders; only the last one gets the
        // caller's flags. A failure leaves current empty, which ends the loop and is returned with
        // errno from openat.
        current = FtpDescriptor(
            ::openat(current.get(), names[i].c_str(),
                     (last ? flags : O_RDONLY | O_DIRECTORY | O_CLOEXEC) | O_NOFOLLOW));
    }
    return current;
}

std::unique_ptr<FtpUpload> FtpUpload::create(int folder, const std::string& name) {
    // The name must be a single entry of folder: empty, ".", ".." or anything containing '/' is
    // refused before anything is opened.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return nullptr;
    // The upload keeps its own copy of the folder descriptor, which it closes in its destructor,
    // so the caller may close folder as soon as create returns.
    const int dir = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (dir < 0)
        return nullptr;
    static std::mt19937_64 generator{std::random_device{}()};
    // Up to 16 random names are tried. Only EEXIST, meaning another temporary already has that
    // name, leads to another draw; any other error ends the attempts.
    for (int attempt = 0; attempt < 16; ++attempt) {
        char digits[kTemporaryHexDigits + 1];
        // The 64-bit draw is printed as exactly 16 zero-padded lower-case hexadecimal digits,
        // which fits the 17-byte buffer with its NUL. For a target "report.txt" the temporary is
        // ".report.txt." followed by those digits and ".upload".
        std::snprintf(digits, sizeof digits, "%0*llx", static_cast<int>(kTemporaryHexDigits),
                      static_cast<unsigned long long>(generator()));
        std::string temporary =
            "." + name.substr(0, kTemporaryNameMax) + "." + digits + kTemporarySuffix;
        // O_CREAT with O_EXCL and O_NOFOLLOW only ever creates a new file: an existing entry of
        // that name, including a planted link, makes the open fail instead of being written
        // through.
        const int file = ::openat(dir, temporary.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (file >= 0)
            return std::unique_ptr<FtpUpload>(new FtpUpload(dir, file, std::move(temporary), name));
        if (errno != EEXIST)
            break;
    }
    ::close(dir);
    return nullptr;
}

FtpUpload::FtpUpload(int folder, int file, std::string temporary, std::string target)
    : folder_(folder), file_(file), temporary_(std::move(temporary)), target_(std::move(target)) {}

// Unless place succeeded, the temporary is unlinked by name in its own folder, so an abandoned or
// failed upload leaves no file behind.
FtpUpload::~FtpUpload() {
    if (file_ >= 0)
        ::close(file_);
    if (!placed_)
        ::unlinkat(folder_, temporary_.c_str(), 0);
    ::close(folder_);
}

bool FtpUpload::restart() {
    // Fails once place has closed the file. Truncating and then rewinding makes the next write
    // start at offset 0 in an empty file.
    return file_ >= 0 && ::ftruncate(file_, 0) == 0 && ::lseek(file_, 0, SEEK_SET) == 0;
}

bool FtpUpload::write(const char* bytes, size_t size) {
    // Short writes are continued from where they stopped, and EINTR retries the same write. An
    // error, or a write of zero bytes, gives false; writing zero bytes returns true only while the
    // file is still open.
    while (size > 0 && file_ >= 0) {
        const ssize_t n = ::write(file_, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return file_ >= 0;
}

bool FtpUpload::place(std::string& error) {
    if (file_ < 0 || placed_) {
        error = "the upload is already closed";
        return false;
    }
    // The file is closed before the rename, and a failing close counts as a failed upload, so an
    // error reported only at close is not renamed over the target. The descriptor is marked closed
    // either way, so a second call answers "already closed".
    const int closed = ::close(file_);
    file_ = -1;
    // The rename happens within the one held folder descriptor, so the target is replaced in a
    // single step. On failure placed_ stays false and the destructor removes the temporary; errno
    // comes from close or renameat, whichever failed.
    if (closed != 0 || ::renameat(folder_, temporary_.c_str(), folder_, target_.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    placed_ = true;
    return true;
}

bool FtpUpload::isTemporaryName(const std::string& name) {
    const std::string suffix = kTemporarySuffix;
    // ".", a name of one byte at least, ".", the digits, the suffix.
    const size_t fixed = 2 + kTemporaryHexDigits + suffix.size();
    // fixed is 2 + 16 + 7 = 25 bytes, so a name is 26 to 225 bytes long: a target of one to 200
    // bytes around the fixed parts.
    if (name.size() < fixed + 1 || name.size() > fixed + kTemporaryNameMax || name[0] != '.' ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    // digits is the index of the first hexadecimal digit. For ".a.0123456789abcdef.upload" (26
    // bytes) it is 26 - 7 - 16 = 3; name[2] must be '.', and the target below is substr(1, 1),
    // that is "a".
    const size_t digits = name.size() - suffix.size() - kTemporaryHexDigits;
    if (name[digits - 1] != '.')
        return false;
    for (size_t i = digits; i < digits + kTemporaryHexDigits; ++i) {
        const char c = name[i];
        if (!(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'f'))
            return false;
    }
    // The same names that create refuses as targets are rejected here, so every name accepted here
    // is one create could have made.
    const std::string target = name.substr(1, digits - 2);
    return target != "." && target != ".." && target.find('/') == std::string::npos;
}

namespace {

// Looks through one folder for leftover temporaries, and through the folders below it.
void removeLeftoversIn(int folder, int depth, FtpUpload::Leftovers& found, size_t& looked) {
    // The listing owns a copy of the descriptor, which closedir closes.
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    // fdopendir takes ownership of the copy, so closedir closes only the copy and the caller's
    // folder descriptor stays open; if fdopendir fails, the copy is closed here instead.
    DIR* dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!dir) {
        if (copy >= 0)
            ::close(copy);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // looked is shared by the whole recursion, so the limit counts entries across every folder
        // visited, not per folder.
        if (++looked > FtpUpload::kLeftoverEntries) {
            found.limitReached = true;
            break;
        }
        unsigned char type = entry->d_type;
        struct stat st {};
        // Some file systems report no type in the listing. fstatat without following links then
        // decides, and anything that is neither a folder nor a regular file, a link included,
        // matches neither branch below.
        if (type == DT_UNKNOWN && ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
        if (type == DT_REG && FtpUpload::isTemporaryName(name)) {
            if (::unlinkat(folder, name.c_str(), 0) == 0)
                ++found.removed;
        } else if (type == DT_DIR && depth < FtpUpload::kLeftoverDepth) {
            // Subfolders are opened with O_NOFOLLOW, so a link to a folder is never descended. The
            // depth starts at 1 for root, so the search reaches root and at most 15 levels below
            // it.
            const FtpDescriptor below(
                ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (below)
                removeLeftoversIn(below.get(), depth + 1, found, looked);
        }
        // Checked after each entry, so a limit reached deep in the recursion also stops every
        // enclosing folder's loop.
        if (found.limitReached)
            break;
    }
    ::closedir(dir);
}

}  // namespace

FtpUpload::Leftovers FtpUpload::removeLeftovers(int root) {
    Leftovers found;
    size_t looked = 0;
    removeLeftoversIn(root, 1, found, looked);
    return found;
}

FtpCommandTable loadFtpCommandTable(const std::string& path) {
    FtpCommandTable table;
    PropertyDictionary list;
    // Every status ends here: only a successfully read dictionary fills the table, and the other
    // two return it empty after a warning.
    switch (readPropertyList(path, list)) {
        case PropertyListStatus::Missing:
            LogMessage(LOG_WARNING) << "ftp_commands.plist missing";
            return table;
        case PropertyListStatus::Malformed:
            LogMessage(LOG_WARNING) << "The FTP command table " << path
                                    << " is not a property list dictionary; no command is known";
            return table;
        case PropertyListStatus::Read:
            break;
    }
    // Verbs are stored lower-cased to match handlerFor's lookup; two verbs that differ only in
    // case end up as one entry, the one stored last winning.
    for (const auto& [verb, handler] : list.strings)
        table[lowerCase(verb)] = handler;
    return table;
}

uint16_t FtpSession::randomPassivePort() {
    // One generator shared by all sessions, seeded once from std::random_device; each draw is
    // uniform over 1024 to 65535 inclusive.
    static std::mt19937 generator{std::random_device{}()};
    return static_cast<uint16_t>(std::uniform_int_distribution<int>(1024, 65535)(generator));
}

// Handler names from the command table are matched against these strings; needsArgument makes
// handleLine answer 501 when nothing follows the verb. "doNlst" and "doList" both run doList.
const FtpSession::HandlerName FtpSession::kHandlers[] = {
    {"doUser", &FtpSession::doUser, true},   {"doPass", &FtpSession::doPass, false},
    {"doQuit", &FtpSession::doQuit, false},  {"doSyst", &FtpSession::doSyst, false},
    {"doStat", &FtpSession::doStat, false},  {"doFeat", &FtpSession::doFeat, false},
    {"doNoop", &FtpSession::doNoop, false},  {"doOpts", &FtpSession::doOpts, true},
    {"doType", &FtpSession::doType, true},   {"doPwd", &FtpSession::doPwd, false},
    {"doCwd", &FtpSession::doCwd, true},     {"doCdUp", &FtpSession::doCdUp, false},
    {"doMkdir", &FtpSession::doMkdir, true}, {"doList", &FtpSession::doList, false},
    {"doNlst", &FtpSession::doList, false},  {"doMlst", &FtpSession::doMlst, false},
    {"doRetr", &FtpSession::doRetr, true},   {"doStor", &FtpSession::doStor, true},
    {"doDele", &FtpSession::doDele, true},   {"doSize", &FtpSession::doSize, true},
    {"doRnfr", &FtpSession::doRnfr, true},   {"doRnto", &FtpSession::doRnto, true},
    {"doPort", &FtpSession::doPort, true},   {"doLprt", &FtpSession::doLprt, true},
    {"doEprt", &FtpSession::doEprt, true},   {"doPasv", &FtpSession::doPasv, false},
    {"doEpsv", &FtpSession::doEpsv, false},
};

FtpSession::FtpSession(const FtpCommandTable& table, fs::path root, FtpCredential credential,
                       FtpDataChannel& data, std::function<void(const std::string&)> reply,
                       std::function<uint16_t()> choosePassivePort)
    : table_(table),
      credential_(std::move(credential)),
      data_(data),
      reply_(std::move(reply)),
      choosePassivePort_(choosePassivePort ? std::move(choosePassivePort)
                                           : std::function<uint16_t()>(&randomPassivePort)) {
    // canonical resolves links and needs the root to exist. If it fails, the absolute, lexically
    // normalized path is used instead, and the open below may then fail, leaving every later open
    // inside the root empty.
    std::error_code error;
    root_ = fs::canonical(root, error);
    if (error)
        root_ = fs::absolute(root, error).lexically_normal();
    rootFolder_ = FtpDescriptor(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The current folder is kept as an absolute path under root_; commands turn it back into a
    // relative path and open it again each time.
    currentDir_ = root_;
}

void FtpSession::greet() {
    send("220 DevFTP server ready.");
}

void FtpSession::send(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    reply_(text);
}

const FtpSession::HandlerName* FtpSession::handlerFor(const std::string& verb) const {
    // A verb gets a handler only when the table maps it and the mapped name is also in kHandlers;
    // either lookup failing gives nullptr.
    const auto entry = table_.find(lowerCase(verb));
    if (entry == table_.end())
        return nullptr;
    for (const HandlerName& h : kHandlers) {
        if (entry->second == h.name)
            return &h;
    }
    return nullptr;
}

bool FtpSession::isPasswordLine(const std::string& line) const {
    const std::string text = trimmed(line);
    const HandlerName* handler =
        text.size() <= kMaxLine ? handlerFor(text.substr(0, text.find(' '))) : nullptr;
    return handler && handler->handler == &FtpSession::doPass;
}

bool FtpSession::handleLine(const std::string& line) {
    // After QUIT or too many failed logins, no line is handled, not even answered.
    if (closing_)
        return false;
    const std::string text = trimmed(line);
    if (text.size() > kMaxLine) {
        send("500 Command line too long.");
        return false;
    }
    const Words words = split(text, ' ');
    // split always returns at least one word; an empty first word, from an empty line or one
    // starting with a space, gets no reply.
    if (words[0].empty())
        return false;
    const HandlerName* handler = handlerFor(words[0]);
    // Nothing a client sends before it logs in reaches the log, so a stranger cannot fill it;
    // the password never does.
    if (loggedIn_)
        LogMessage(LOG_DEBUG) << "<"
                              << (handler && handler->handler == &FtpSession::doPass
                                      ? std::string("PASS")
                                      : text);
    // A verb the table maps to a handler name this program does not have is logged this way, once
    // logged in, besides the 500 reply below.
    if (!handler && loggedIn_ && table_.count(lowerCase(words[0])) > 0)
        LogMessage(LOG_DEBUG) << "DONT UNDERSTAND";
    if (!handler) {
        send("500 '" + words[0] + "': command not understood.");
        return false;
    }
    // The only commands allowed before login; any other verb then gets 530 without its handler
    // running.
    static const Handler kOpen[] = {&FtpSession::doUser, &FtpSession::doPass, &FtpSession::doQuit,
                                    &FtpSession::doSyst, &FtpSession::doFeat, &FtpSession::doNoop};
    if (!loggedIn_ &&
        std::find(std::begin(kOpen), std::end(kOpen), handler->handler) == std::end(kOpen)) {
        send(kNotLoggedIn);
        return false;
    }
    // "USER " splits into "USER" and "", so its argument text is empty and it gets 501 like a bare
    // "USER".
    if (handler->needsArgument && (words.size() < 2 || argumentText(words).empty())) {
        send(kSyntaxError);
        return false;
    }
    (this->*handler->handler)(words);
    return true;
}

void FtpSession::transferEnded() {
    send("226 Transfer complete.");
}

void FtpSession::transferFailed() {
    send("451 Requested action aborted: local error in processing.");
}

void FtpSession::transferAborted() {
    send("426 Connection closed; transfer aborted.");
}

void FtpSession::dataConnectionFailed() {
    send(kNoDataConnection);
}

bool FtpSession::transferBusy() {
    if (!data_.transferPending())
        return false;
    send("425 A transfer is already under way.");
    return true;
}

std::string FtpSession::argumentText(const Words& words) {
    std::string text;
    for (size_t i = 1; i < words.size(); ++i)
        text += (i > 1 ? " " : "") + words[i];
    return text;
}

std::optional<fs::path> FtpSession::relativePath(const std::string& name) const {
    // A NUL would cut the name short once it is passed as a C string, so such a name is refused.
    if (name.find('\0') != std::string::npos)
        return std::nullopt;
    const fs::path given(name);
    // A name starting with '/' is taken from the root; any other from the current folder. With the
    // current folder "docs", "../x" becomes "docs/../x", normalized to "x".
    const fs::path base = (!name.empty() && name[0] == '/') ? fs::path() : currentRelative();
    fs::path relative = (base / given.relative_path()).lexically_normal();
    // A trailing separator normalizes to an empty last name ("sub/" stays "sub/"), so it is
    // dropped to give "sub"; "/" and "docs/.." come out as the root's empty path.
    if (!relative.empty() && !relative.has_filename())
        relative = relative.parent_path();
    if (relative == ".")
        return fs::path();
    // ".." that climbs out is refused before anything is looked at.
    if (!relative.empty() && *relative.begin() == "..")
        return std::nullopt;
    return relative;
}

FtpDescriptor FtpSession::open(const fs::path& relative, int flags) const {
    if (!rootFolder_)
        return FtpDescriptor();
    return openBeneath(rootFolder_.get(), relative, flags);
}

std::optional<FtpSession::Entry> FtpSession::entry(const std::string& name) const {
    return entry(relativePath(name));
}

std::optional<FtpSession::Entry> FtpSession::entry(const std::optional<fs::path>& relative) const {
    // The root itself has no folder holding it, so the commands that act through entry never act
    // on the root.
    if (!relative || relative->empty())
        return std::nullopt;
    // "a/b.txt" gives the folder "a" and the name "b.txt"; "b.txt" opens the root through the
    // empty path, which openBeneath opens as ".".
    Entry found{open(relative->parent_path(), O_RDONLY | O_DIRECTORY), relative->filename()};
    if (!found.folder)
        return std::nullopt;
    return found;
}

fs::path FtpSession::currentRelative() const {
    // lexically_relative gives "." for the root itself, which is turned into the empty path that
    // relativePath and open use for the root.
    const fs::path relative = currentDir_.lexically_relative(root_);
    return relative == "." ? fs::path() : relative;
}

bool FtpSession::changeDirectoryTo(const std::optional<fs::path>& relative) {
    if (!relative)
        return false;
    const FtpDescriptor folder = open(*relative, O_RDONLY | O_DIRECTORY);
    if (!folder)
        return false;
    // Through a link that stays inside, the folder shown is where the link leads.
    std::error_code error;
    // The link under /proc/self/fd names where the opened folder really is. When it cannot be read
    // or lies outside root_, the path is instead built by name from root_ and relative.
    fs::path real = fs::read_symlink("/proc/self/fd/" + std::to_string(folder.get()), error);
    const fs::path inRoot = real.lexically_relative(root_);
    if (error || inRoot.empty() || *inRoot.begin() == "..")
        real = root_ / *relative;
    currentDir_ = real.lexically_normal();
    // A trailing separator is dropped so visibleCurrentDir and currentRelative see a plain folder
    // path; the root itself is left as it is.
    if (!currentDir_.has_filename() && currentDir_ != root_)
        currentDir_ = currentDir_.parent_path();
    return true;
}

std::string FtpSession::visibleCurrentDir() const {
    const fs::path relative = currentDir_.lexically_relative(root_);
    if (relative.empty() || relative == ".")
        return "/";
    // root_/sub/deep is shown as "/sub/deep/", always with a closing '/'.
    return "/" + relative.string() + "/";
}

void FtpSession::doUser(const Words& w) {
    // Only the first word is the user name ("USER a b" gives "a"), and any USER logs the session
    // out until PASS succeeds again.
    user_ = w[1];
    loggedIn_ = false;
    send("331 Password required for " + user_);
}

void FtpSession::doPass(const Words& w) {
    const std::string password = argumentText(w);
    // With an empty user or password configured, no one can log in; the user must match exactly,
    // case included, and the password is the whole argument text, spaces kept.
    if (!credential_.empty() && !user_.empty() && user_ == credential_.user &&
        password == credential_.password) {
        loggedIn_ = true;
        // Failures count only since the last success, so three consecutive failed PASS commands
        // close the session.
        loginFailures_ = 0;
        send("230 User " + user_ + " logged in.");
        return;
    }
    loggedIn_ = false;
    send(kNotLoggedIn);
    // The server logs failed logins, once per burst: a guesser's many connections do not
    // each add a line.
    if (++loginFailures_ >= kMaxLoginFailures)
        closing_ = true;
}

void FtpSession::doQuit(const Words&) {
    LogMessage(LOG_DEBUG) << "Quit : " << user_;
    send("221- Data traffic for this session was 0 bytes in 0 files");
    send("221 Thank you for using the FTP service on localhost.");
    closing_ = true;
}

void FtpSession::doSyst(const Words&) {
    send("215 UNIX Type: L8 Version: devftp 1.0");
}

void FtpSession::doStat(const Words&) {
    send("211-localhost FTP server status:");
    send("211 End of Status");
}

void FtpSession::doFeat(const Words&) {
    send("211-Features supported");
    send("211 End");
}

void FtpSession::doNoop(const Words&) {
    send("200 NOOP command successful.");
}

void FtpSession::doOpts(const Words& w) {
    send("502 Unknown command '" + w[1] + "'");
}

void FtpSession::doType(const Words& w) {
    // Transfers are always byte for byte: nothing is stored.
    send("200 Type set to  " + w[1] + ".");
}

void FtpSession::doPwd(const Words&) {
    send("257 \"" + visibleCurrentDir() + "\" is the current directory.");
}

void FtpSession::doCwd(const Words& w) {
    if (changeDirectoryTo(relativePath(argumentText(w))))
        send("250 OK. Current directory is " + visibleCurrentDir());
    else
        send("550 CWD failed.");
}

void FtpSession::doCdUp(const Words&) {
    // At the root, currentRelative is empty and so is its parent, so CDUP opens the root again,
    // succeeds and stays there.
    if (changeDirectoryTo(currentRelative().parent_path())) {
        send("250 CDUP command successful.");
    } else {
        send("550 CDUP command failed.");
    }
}

void FtpSession::doMkdir(const Words& w) {
    const std::string name = argumentText(w);
    const std::optional<fs::path> relative = relativePath(name);
    // entry is worked out before relative is checked; it is simply empty when relative is empty or
    // missing.
    const std::optional<Entry> place = entry(relative);
    struct stat st {};
    if (!relative) {
        send("550 " + name + ": Permission denied.");
        return;
    }
    // Any existing entry counts as existing, a link included, since it is not followed; the root's
    // empty path always does.
    if (relative->empty() || (place && ::fstatat(place->folder.get(), place->name.c_str(), &st,
                                                 AT_SYMLINK_NOFOLLOW) == 0)) {
        send("550 " + name + ": File exists.");
        return;
    }
    // Each missing folder on the way is made inside the one before it, found beneath the root.
    FtpDescriptor folder = open(fs::path(), O_RDONLY | O_DIRECTORY);
    fs::path reached;
    for (const fs::path& part : *relative) {
        reached /= part;
        FtpDescriptor next = open(reached, O_RDONLY | O_DIRECTORY);
        // Only a missing name is created, inside the folder reached just before it; EEXIST means
        // it appeared meanwhile and is then opened like one that already existed. For "a/b/c" with
        // only "a" there, "b" is made in "a", then "c" in "a/b". A name that exists but is not a
        // folder fails to open and ends the loop with 550.
        if (!next && errno == ENOENT && folder &&
            (::mkdirat(folder.get(), part.c_str(), 0777) == 0 || errno == EEXIST))
            next = open(reached, O_RDONLY | O_DIRECTORY);
        folder = std::move(next);
        if (!folder)
            break;
    }
    if (folder)
        send("250 MKD command successful.");
    else
        send("550 " + name + ": Permission denied.");
}

void FtpSession::doList(const Words&) {
    if (transferBusy())
        return;
    // The current folder is found again now: it may have been moved since CWD.
    FtpDescriptor folder = open(currentRelative(), O_RDONLY | O_DIRECTORY);
    if (!folder) {
        send("550 The current directory cannot be listed.");
        return;
    }
    // The 150 reply goes out before the data channel takes the folder, so it comes ahead of the
    // 226 or failure reply that transferEnded and its siblings send.
    send("150 Opening ASCII mode data connection for '/bin/ls'.");
    data_.sendListing(std::move(folder));
}

void FtpSession::doMlst(const Words&) {
    send("502 Command not implemented.");
}

void FtpSession::doRetr(const Words& w) {
    if (transferBusy())
        return;
    const std::string name = argumentText(w);
    const std::optional<fs::path> relative = relativePath(name);
    // Opened now and sent from this descriptor, whatever happens to the name before the
    // data connection comes.
    FtpDescriptor file =
        relative ? open(*relative, O_RDONLY | O_NONBLOCK | O_NOCTTY) : FtpDescriptor();
    struct stat st {};
    if (!file || ::fstat(file.get(), &st) != 0) {
        LogMessage(LOG_DEBUG) << "FTP RETR: file " << name << " does not exist";
        send("550 " + name + " No such file or directory.");
    } else if (!S_ISREG(st.st_mode)) {
        send("550 " + name + ": Not a plain file.");
    } else {
        send("150 Opening BINARY mode data connection for '" + name + "'.");
        data_.sendFile(std::move(file));
    }
}

void FtpSession::doStor(const Words& w) {
    if (transferBusy())
        return;
    const std::string name = argumentText(w);
    const std::optional<Entry> place = entry(name);
    // The upload goes to a hidden file of its own beside its target and replaces the target
    // once complete.
    std::unique_ptr<FtpUpload> upload;
    struct stat st {};
    // fstatat with no flags follows a link, so a target that is a folder, or a link to one, is
    // refused; a target that does not exist yet fails the stat and the upload is created.
    if (place &&
        !(::fstatat(place->folder.get(), place->name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode)))
        upload = FtpUpload::create(place->folder.get(), place->name);
    if (!upload) {
        send("553 " + name + ": Permission denied.");
        return;
    }
    send("150 Opening BINARY mode data connection for '" + name + "'.");
    data_.receiveFile(std::move(upload));
}

void FtpSession::doDele(const Words& w) {
    const std::string name = argumentText(w);
    const std::optional<Entry> place = entry(name);
    struct stat st {};
    // The entry is examined without following links, so a link is removed itself and never its
    // target.
    if (!place ||
        ::fstatat(place->folder.get(), place->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        send("550 " + name + " No such file or directory.");
    } else if (S_ISDIR(st.st_mode) || ::unlinkat(place->folder.get(), place->name.c_str(), 0)) {
        // Folders are not deleted, let alone whole trees.
        send("550 DELE command unsuccessful.");
    } else {
        send("250 DELE command successful.");
    }
}

void FtpSession::doSize(const Words& w) {
    const std::string name = argumentText(w);
    const std::optional<fs::path> relative = relativePath(name);
    // O_PATH opens without needing read permission; the stat then looks at what the name resolves
    // to, and only regular files get a size.
    const FtpDescriptor file = relative ? open(*relative, O_PATH) : FtpDescriptor();
    struct stat st {};
    if (!file || ::fstat(file.get(), &st) != 0) {
        send("550 " + name + " No such file or directory.");
    } else if (!S_ISREG(st.st_mode)) {
        send("550 " + name + ": Not a plain file.");
    } else if (static_cast<uintmax_t>(st.st_size) >= kSizeLimit) {
        send("550 " + name + " file too large for SIZE.");
    } else {
        send("213 " + std::to_string(st.st_size));
    }
}

void FtpSession::doRnfr(const Words& w) {
    const std::optional<fs::path> relative = relativePath(argumentText(w));
    const std::optional<Entry> place = entry(relative);
    struct stat st {};
    if (place &&
        ::fstatat(place->folder.get(), place->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        // Only the path is kept, not a descriptor, and a failed RNFR clears it so a later RNTO
        // fails.
        renameFrom_ = relative;
        send("350 RNFR command successful.");
    } else {
        renameFrom_.reset();
        send("550 RNFR command failed.");
    }
}

void FtpSession::doRnto(const Words& w) {
    // Both names are found again now, beneath the root: the folders may have moved since RNFR.
    const std::optional<Entry> from = renameFrom_ ? entry(renameFrom_) : std::nullopt;
    const std::optional<Entry> to = entry(argumentText(w));
    if (!renameFrom_ || !to) {
        send("550 RNTO command failed.");
        return;
    }
    // A source whose folder can no longer be opened counts as ENOENT. renameFrom_ is cleared only
    // after a successful rename, so after a failure another RNTO can try again with the same
    // source.
    const int failure = !from ? ENOENT
                        : ::renameat(from->folder.get(), from->name.c_str(), to->folder.get(),
                                     to->name.c_str()) != 0
                            ? errno
                            : 0;
    if (failure != 0) {
        LogMessage(LOG_DEBUG) << "RNTO failed " << std::strerror(failure);
        send("550 RNTO command failed.");
        return;
    }
    renameFrom_.reset();
    send("250 RNTO command successful.");
}

void FtpSession::activeMode(int port, const char* replyText) {
    // The client's given address is ignored: data goes back to the control connection's peer
    // only, and never to a privileged port.
    if (port < 1024) {
        send(kSyntaxError);
        return;
    }
    data_.connectBack(static_cast<uint16_t>(port));
    send(replyText);
}

void FtpSession::doPort(const Words& w) {
    const std::vector<std::string> parts = split(w[1], ',');
    long bytes[6] = {};
    for (size_t i = 0; i < 6; ++i) {
        // The size check sits inside the loop so that no part is read unless there are exactly
        // six. The four address numbers are checked but unused; "127,0,0,1,31,64" gives port 31 *
        // 256 + 64 = 8000.
        if (parts.size() != 6 || (bytes[i] = number(parts[i], 255)) < 0) {
            send(kSyntaxError);
            return;
        }
    }
    activeMode(static_cast<int>(bytes[4] * 256 + bytes[5]), "200 PORT command successful.");
}

void FtpSession::doLprt(const Words& w) {
    const std::vector<std::string> parts = split(w[1], ',');
    // Only lists of at least 21 numbers are accepted, with parts 19 and 20 taken as the port's
    // high and low bytes; fewer gives 501.
    const long high = parts.size() >= 21 ? number(parts[19], 255) : -1;
    const long low = parts.size() >= 21 ? number(parts[20], 255) : -1;
    if (high < 0 || low < 0) {
        send(kSyntaxError);
        return;
    }
    activeMode(static_cast<int>(high * 256 + low), "200 LPRT command successful.");
}

void FtpSession::doEprt(const Words& w) {
    const std::vector<std::string> parts = split(w[1], '|');
    // "|2|::1|8000|" splits into "", "2", "::1", "8000", "", so parts[3] is the port, accepted
    // from 0 to 65535 here and limited further by activeMode.
    const long port = parts.size() >= 4 ? number(parts[3], 65535) : -1;
    if (port < 0) {
        send(kSyntaxError);
        return;
    }
    activeMode(static_cast<int>(port), "200 EPRT command successful.");
}

bool FtpSession::listenPassive(uint16_t& port) {
    // Each try draws a new port, so a busy port costs one attempt; after kPassivePortTries
    // failures the 425 reply is sent here, and the callers send nothing more.
    for (int attempt = 0; attempt < kPassivePortTries; ++attempt) {
        port = choosePassivePort_();
        if (data_.listen(port))
            return true;
    }
    LogMessage(LOG_WARNING) << "No passive data port could be listened on after "
                            << kPassivePortTries << " tries";
    send(kNoDataConnection);
    return false;
}

void FtpSession::doPasv(const Words&) {
    uint16_t port = 0;
    if (!listenPassive(port))
        return;
    std::string address = data_.localAddress();
    std::replace(address.begin(), address.end(), '.', ',');
    send("227 Entering Passive Mode (" + address + "," + std::to_string(port / 256) + "," +
         std::to_string(port % 256) + ")");
}

void FtpSession::doEpsv(const Words&) {
    uint16_t port = 0;
    if (!listenPassive(port))
        return;
    // Only the port is given, in the "|||port|" form, so the client connects back to the address
    // of the control connection.
    send("229 Entering Extended Passive Mode (|||" + std::to_string(port) + "|)");
}

}  // namespace vosk
