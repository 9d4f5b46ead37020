#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "tools/democontent/demo_content.h"

namespace vosk::tools::democontent {

// A pack of loose pictures at fixed resource numbers. Every picture shares one RGBA texture
// page; a number below the highest that no picture takes gets a one-texel picture, since a
// resource number is its entry's position. The page's entry follows the last picture.
class PicturePack {
  public:
    // Places a picture at resource number res; a second picture for the same number replaces
    // the first.
    void add(uint16_t res, Picture picture);
    bool has(uint16_t res) const { return pictures_.count(res) != 0; }
    std::vector<uint8_t> build(uint16_t folder) const;

  private:
    std::map<uint16_t, Picture> pictures_;
};

}  // namespace vosk::tools::democontent
