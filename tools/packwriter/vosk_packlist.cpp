// Lists the entries of pack files: vosk-packlist <pack.mp>...
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "tools/packwriter/pack_lister.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: vosk-packlist <pack.mp>...\n";
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) {
            std::cerr << argv[i] << ": cannot open\n";
            status = 1;
            continue;
        }
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
        std::cout << argv[i] << ": ";
        vosk::tools::listPack(bytes.data(), bytes.size(), std::cout);
    }
    return status;
}
