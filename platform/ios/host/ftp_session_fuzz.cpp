// Takes arbitrary bytes as what an FTP client sends on its control connection: cut into lines
// at each line feed and handed to one session, already logged in when the input asks for it
// (a first byte below 128), over a scratch folder beside a sibling folder. Besides the
// sanitizers' findings it stops when anything outside the served folder changed, or a reply
// breaks the protocol's shape (three digits and a space or a dash, no control bytes).
#include <fcntl.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ios/host/ftp_listing.h"
#include "platform/ios/host/ftp_session.h"
#include "tools/democontent/ftp_content.h"

namespace {

namespace fs = std::filesystem;

void check(bool condition) {
    if (!condition)
        std::abort();
}

// Replies and transfers are only recorded.
class NullChannel : public vosk::FtpDataChannel {
  public:
    std::string localAddress() const override { return "127.0.0.1"; }
    bool listen(uint16_t) override { return true; }
    void connectBack(uint16_t port) override { check(port >= 1024); }
    bool transferPending() const override { return false; }
    // The listing is made whole, as the data connection would take it.
    void sendListing(vosk::FtpDescriptor folder) override { vosk::ftpListing(folder.get()); }
    void sendFile(vosk::FtpDescriptor) override {}
    // The upload's temporary goes with it.
    void receiveFile(std::unique_ptr<vosk::FtpUpload>) override {}
};

struct Scratch {
    Scratch() {
        char pattern[] = "/tmp/vosk-ftp-fuzz-XXXXXX";
        outer = mkdtemp(pattern);
        root = outer / "root";
        fs::create_directories(root / "sub");
        fs::create_directories(outer / "root2");
        std::ofstream(outer / "root2" / "secret") << "keep";
        std::ofstream(root / "file") << "data";
        fs::create_symlink(outer / "root2", root / "link");
        const std::string plist = vosk::tools::democontent::ftpCommandsPlist();
        std::ofstream(outer / "commands.plist") << plist;
        table = vosk::loadFtpCommandTable((outer / "commands.plist").string());
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(outer, ignored);
    }
    // The folders and files outside the served one.
    std::vector<std::string> outside() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(outer / "root2"))
            names.push_back(entry.path().string());
        for (const auto& entry : fs::directory_iterator(outer))
            names.push_back(entry.path().string());
        return names;
    }
    fs::path outer, root;
    vosk::FtpCommandTable table;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scratch scratch;
    static const std::vector<std::string> before = scratch.outside();
    NullChannel channel;
    vosk::FtpSession session(
        scratch.table, scratch.root, {"dev", "pw"}, channel,
        [](const std::string& reply) {
            check(reply.size() >= 4 && std::isdigit(static_cast<unsigned char>(reply[0])) &&
                  (reply[3] == ' ' || reply[3] == '-'));
            // One line each: no control byte of an echoed name gets through.
            for (char c : reply)
                check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
        },
        [] { return uint16_t{2121}; });
    session.greet();
    if (size > 0 && data[0] < 128) {
        session.handleLine("USER dev");
        session.handleLine("PASS pw");
    }
    std::string line;
    for (size_t i = size > 0 ? 1 : 0; i < size; ++i) {
        if (data[i] == '\n') {
            session.handleLine(line);
            line.clear();
        } else {
            line += static_cast<char>(data[i]);
        }
    }
    session.handleLine(line);
    // Entries renamed to an upload temporary's name are swept as a start would; nothing
    // beyond the link out of the folder is.
    const vosk::FtpDescriptor root(::open(scratch.root.c_str(), O_RDONLY | O_DIRECTORY));
    vosk::FtpUpload::removeLeftovers(root.get());
    check(scratch.outside() == before);
    return 0;
}
