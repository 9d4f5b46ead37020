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

// The one user the server lets in.
struct FtpCredential {
    std::string user;
    std::string password;
    bool empty() const { return user.empty() || password.empty(); }
};

// The hidden temporary file an upload is written into, created inside its target's folder and
// put in place by a rename within that folder. The folder is opened from the served root one
// name at a time without following links, and the file is created new under a name of its own,
// so neither a planted link nor a second upload of the same name can be written through.
// Destroyed before it is placed, it removes its temporary file.
class FtpUpload {
  public:
    // The upload of name into folder, a folder inside root (root itself or below it); none
    // when the folder cannot be opened without leaving root or no temporary can be created.
    static std::unique_ptr<FtpUpload> create(const std::filesystem::path& root,
                                             const std::filesystem::path& folder,
                                             const std::string& name);
    ~FtpUpload();

    // Empties the temporary: a transfer that starts again stores only what it then receives.
    bool restart();
    bool write(const char* bytes, size_t size);
    // Moves the temporary onto the target name; false (and the temporary removed) when it
    // cannot be.
    bool place(std::string& error);
    const std::string& temporaryName() const { return temporary_; }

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

// The data channel of one control connection, kept by the socket side. Transfers wait until
// a data connection exists; each ends with FtpSession::transferEnded.
class FtpDataChannel {
  public:
    virtual ~FtpDataChannel() = default;
    // The control connection's local IPv4 address, dotted.
    virtual std::string localAddress() const = 0;
    // Passive modes: listens for the client on that port (a previous data socket is dropped).
    virtual void listen(uint16_t port) = 0;
    // Active modes: connects to the control connection's peer on that port.
    virtual void connectBack(uint16_t port) = 0;
    virtual void sendText(const std::string& text) = 0;
    // Sends the file in blocks, never loading it whole.
    virtual void sendFile(const std::filesystem::path& file) = 0;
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
    // A transfer could not be completed (an upload not stored or not put in place).
    void transferFailed();
    // True once the connection is to be closed after the replies already sent.
    bool closing() const { return closing_; }
    bool loggedIn() const { return loggedIn_; }

    // What the client sees as its current folder: "/" for the root, "/sub/" below it.
    std::string visibleCurrentDir() const;

    static constexpr size_t kMaxLine = 512;
    static constexpr int kMaxLoginFailures = 3;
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
    // The path a name stands for, inside the root; none when it would leave the root.
    std::optional<std::filesystem::path> resolve(const std::string& name) const;
    bool inside(const std::filesystem::path& path) const;
    bool changeDirectoryTo(const std::string& name);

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
    FtpCredential credential_;
    FtpDataChannel& data_;
    std::function<void(const std::string&)> reply_;
    std::function<uint16_t()> choosePassivePort_;

    std::filesystem::path currentDir_;
    std::string user_;
    bool loggedIn_ = false;
    int loginFailures_ = 0;
    bool closing_ = false;
    std::optional<std::filesystem::path> renameFrom_;
};

// The text LIST sends for a folder: "total N" and CR LF, then one line per entry not starting
// with ".", by name: type and permissions, entry count (width 5), owner and group (width 12),
// size (width 10), the local modification time as "%b %d %H:%M" in the C locale, the name.
std::string ftpListing(const std::filesystem::path& folder);

}  // namespace vosk
