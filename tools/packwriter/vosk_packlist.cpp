// Lists the entries of pack files: vosk-packlist <pack.mp>...
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <vector>

#include "tools/packwriter/pack_lister.h"

namespace {

// Lists one pack; false after one line on stderr saying why it cannot.
bool listFile(const char* path) {
    // stat runs before opening so that a missing path and a folder get distinct messages.
    struct stat st;
    if (::stat(path, &st) != 0) {
        std::cerr << path << ": cannot open: " << std::strerror(errno) << "\n";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        std::cerr << path << ": not a file" << (S_ISDIR(st.st_mode) ? " but a folder" : "") << "\n";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    // Reading to the end sets failbit together with eofbit, so only a failure without eof counts
    // as a read error.
    if (!file && !file.eof()) {
        std::cerr << path << ": cannot read\n";
        return false;
    }
    std::ostringstream listing;
    const bool ok = vosk::tools::listPack(bytes.data(), bytes.size(), listing);
    (ok ? std::cout : std::cerr) << path << ": " << listing.str();
    return ok;
}

}  // namespace

// Lists every file even after one fails; the status is 1 if any failed, and 2 on a missing
// argument.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: vosk-packlist <pack.mp>...\n";
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        if (!listFile(argv[i]))
            status = 1;
    }
    return status;
}
