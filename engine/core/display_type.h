#pragma once

namespace vosk {

// The display types the platform layer decides at launch and the App, the resource packs, the
// canvas and the screens read (an int everywhere).
constexpr int kNormalDisplay = 0;          // logical screen 480 x 320
constexpr int kHighResolutionDisplay = 1;  // 960 x 640
constexpr int kTabletDisplay = 2;          // 1024 x 768

}  // namespace vosk
