#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vosk {

// The command table of the developer FTP server: lower-case verb -> handler name, as the
// bundle's "ftp_commands.plist" maps them.
using FtpCommandTable = std::map<std::string, std::string>;

// Reads the table from a property list holding one dictionary of strings. A missing file logs
// "ftp_commands.plist missing" and a malformed one a WARNING; both give an empty table, so
// every verb is then not understood.
FtpCommandTable loadFtpCommandTable(const std::string& path);

// A file descriptor closed with its owner; -1 when nothing is open.
class FtpDescriptor {
  public:
    FtpDescriptor() = default;
    explicit FtpDescriptor(int fd) : fd_(fd) {}
    FtpDescriptor(FtpDescriptor&& other) noexcept : fd_(other.release()) {}
    FtpDescriptor& operator=(FtpDescriptor&& other) noexcept;
    ~FtpDescriptor();
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release();

    FtpDescriptor(const FtpDescriptor&) = delete;
    FtpDescriptor& operator=(const FtpDescriptor&) = delete;

  private:
    int fd_ = -1;
};

// Opens relative (a path without "..") below the folder open as dir, resolving it at this
// moment: a symbolic link is followed only while it stays below that folder, wherever it was
// moved since. Where the kernel cannot resolve beneath a folder, or with walkOnly, it walks one
// name at a time and follows no link at all. Nothing open (errno set) when it would leave.
FtpDescriptor openBeneath(int dir, const std::filesystem::path& relative, int flags,
                          bool walkOnly = false);

// The one user the server lets in.
struct FtpCredential {
    std::string user;
    std::string password;
    bool empty() const { return user.empty() || password.empty(); }
};

// The hidden temporary file an upload is written into, created inside its target's folder and
// put in place by a rename within that folder. The folder is held open from the moment the
// upload is accepted, and the file is created new under a name of its own, so neither a planted
// or moved link nor a second upload of the same name can be written through. Destroyed before
// it is placed, it removes its temporary file.
class FtpUpload {
  public:
    // The upload of name into the open folder (which it keeps a descriptor of); none when no
    // temporary can be created there.
    static std::unique_ptr<FtpUpload> create(int folder, const std::string& name);
    ~FtpUpload();

    // Empties the temporary: a transfer that starts again stores only what it then receives.
    bool restart();
    bool write(const char* bytes, size_t size);
    // Moves the temporary onto the target name; false (and the temporary removed) when it
    // cannot be.
    bool place(std::string& error);
    const std::string& temporaryName() const { return temporary_; }

    // True for a name this class gives its temporaries: ".", the target's name (at most 200
    // bytes), ".", 16 lower-case hexadecimal digits, ".upload".
    static bool isTemporaryName(const std::string& name);

    // What removeLeftovers did.
    struct Leftovers {
        size_t removed = 0;
        bool limitReached = false;  // the folders were not all looked at
    };
    // Removes the temporaries that uploads cut off by a crash left behind: regular files of
    // the temporaries' names in the folder open as root and in the folders below it, at most
    // kLeftoverDepth deep. Links are never followed, and the search stops after looking at
    // kLeftoverEntries entries. Nothing else is touched.
    static Leftovers removeLeftovers(int root);
    static constexpr int kLeftoverDepth = 16;
    static constexpr size_t kLeftoverEntries = 100000;

    FtpUpload(const FtpUpload&) = delete;
    FtpUpload& operator=(const FtpUpload&) = delete;

  private:
    FtpUpload(int folder, int file, std::string temporary, std::string target);

    int folder_;
    int file_;
    std::string temporary_;
    std::string target_;
    bool placed_ = false;
};

// The data channel of one control connection, kept by the socket side. It holds one transfer
// at a time, which waits until a data connection exists and ends with
// FtpSession::transferEnded, transferFailed or dataConnectionFailed.
class FtpDataChannel {
  public:
    virtual ~FtpDataChannel() = default;
    // The control connection's local IPv4 address, dotted.
    virtual std::string localAddress() const = 0;
    // Passive modes: listens for the client on that port (a previous data socket is dropped);
    // false when the port cannot be had.
    virtual bool listen(uint16_t port) = 0;
    // Active modes: connects to the control connection's peer on that port.
    virtual void connectBack(uint16_t port) = 0;
    // True while a transfer waits for its data connection or runs: no other may start.
    virtual bool transferPending() const = 0;
    // Sends the listing of the open folder (FtpListing), made as the data connection takes it.
    virtual void sendListing(FtpDescriptor folder) = 0;
    // Sends the file opened when the command was taken, in blocks, never loading it whole.
    virtual void sendFile(FtpDescriptor file) = 0;
    // Writes what arrives into the upload and puts it in place when the client is done.
    virtual void receiveFile(std::unique_ptr<FtpUpload> upload) = 0;
};

// One control connection's commands, without sockets: lines in, replies out through reply
// (each without its CR LF). Paths are resolved with std::filesystem against the served
// folder (the root, shown to the client as "/"), never through the process's current folder,
// and nothing outside the root is reached.
class FtpSession {
  public:
    FtpSession(const FtpCommandTable& table, std::filesystem::path root, FtpCredential credential,
               FtpDataChannel& data, std::function<void(const std::string&)> reply,
               std::function<uint16_t()> choosePassivePort);

    // The greeting, sent first.
    void greet();
    // One command line without its CR LF. True when it was a command the session carried
    // out; lines not understood, refused before login or malformed are false.
    bool handleLine(const std::string& line);
    // True when the line is a password (its verb maps to PASS), without handling it.
    bool isPasswordLine(const std::string& line) const;
    // The data connection ended a transfer: the one "226 Transfer complete." of it.
    void transferEnded();
    // A transfer could not be completed here (a file not read, an upload not stored or not
    // put in place).
    void transferFailed();
    // The data connection broke (reset, or any error but a clean end of an upload's input):
    // nothing of the transfer counts.
    void transferAborted();
    // The data connection of an active mode could not be made: its transfer is dropped.
    void dataConnectionFailed();
    // True once the connection is to be closed after the replies already sent.
    bool closing() const { return closing_; }
    bool loggedIn() const { return loggedIn_; }

    // What the client sees as its current folder: "/" for the root, "/sub/" below it.
    std::string visibleCurrentDir() const;

    static constexpr size_t kMaxLine = 512;
    static constexpr int kMaxLoginFailures = 3;
    // Passive ports drawn before PASV or EPSV gives up with 425.
    static constexpr int kPassivePortTries = 8;
    // SIZE answers only below this many bytes.
    static constexpr uintmax_t kSizeLimit = 10240;

    // A passive port from 1024 to 65535, drawn at random.
    static uint16_t randomPassivePort();

  private:
    using Words = std::vector<std::string>;
    using Handler = void (FtpSession::*)(const Words&);
    struct HandlerName {
        const char* name;
        Handler handler;
        bool needsArgument;
    };
    static const HandlerName kHandlers[];

    // Control characters of echoed names never reach the client: a reply is one line.
    void send(std::string text);
    // The handler a command line's verb maps to; none when the table or the program lacks it.
    const HandlerName* handlerFor(const std::string& verb) const;
    // The words after the verb joined with single spaces (names with spaces survive).
    static std::string argumentText(const Words& words);
    // A name's path relative to the root, worked out by name alone ("" for the root itself);
    // none when its ".." would climb out of the root.
    std::optional<std::filesystem::path> relativePath(const std::string& name) const;
    // Opens a path relative to the root beneath it (see openBeneath).
    FtpDescriptor open(const std::filesystem::path& relative, int flags) const;
    // The folder holding a path relative to the root, opened beneath it, and the path's last
    // name, which is acted on without following it; none for the root itself.
    struct Entry {
        FtpDescriptor folder;
        std::string name;
    };
    std::optional<Entry> entry(const std::string& name) const;
    std::optional<Entry> entry(const std::optional<std::filesystem::path>& relative) const;
    // The current folder relative to the root.
    std::filesystem::path currentRelative() const;
    bool changeDirectoryTo(const std::optional<std::filesystem::path>& relative);
    // Draws passive ports until one can be listened on; false after kPassivePortTries.
    bool listenPassive(uint16_t& port);
    // A transfer command while another transfer is pending is answered at once, nothing
    // opened: a session holds one transfer at a time. True when it was answered so.
    bool transferBusy();

    void doUser(const Words& w);
    void doPass(const Words& w);
    void doQuit(const Words& w);
    void doSyst(const Words& w);
    void doStat(const Words& w);
    void doFeat(const Words& w);
    void doNoop(const Words& w);
    void doOpts(const Words& w);
    void doType(const Words& w);
    void doPwd(const Words& w);
    void doCwd(const Words& w);
    void doCdUp(const Words& w);
    void doMkdir(const Words& w);
    void doList(const Words& w);
    void doMlst(const Words& w);
    void doRetr(const Words& w);
    void doStor(const Words& w);
    void doDele(const Words& w);
    void doSize(const Words& w);
    void doRnfr(const Words& w);
    void doRnto(const Words& w);
    void doPort(const Words& w);
    void doLprt(const Words& w);
    void doEprt(const Words& w);
    void doPasv(const Words& w);
    void doEpsv(const Words& w);
    void activeMode(int port, const char* replyText);

    const FtpCommandTable table_;
    std::filesystem::path root_;  // canonical
    FtpDescriptor rootFolder_;
    FtpCredential credential_;
    FtpDataChannel& data_;
    std::function<void(const std::string&)> reply_;
    std::function<uint16_t()> choosePassivePort_;

    std::filesystem::path currentDir_;
    std::string user_;
    bool loggedIn_ = false;
    int loginFailures_ = 0;
    bool closing_ = false;
    // Relative to the root: resolved again when RNTO comes.
    std::optional<std::filesystem::path> renameFrom_;
};

}  // namespace vosk
