#pragma once

namespace vosk {

// 2x3 affine transform: (x, y) -> (a*x + b*y + tx, c*x + d*y + ty). Identity by default.
struct Transform {
    float a = 1;
    float b = 0;
    float tx = 0;
    float c = 0;
    float d = 1;
    float ty = 0;
};

}  // namespace vosk
