#pragma once

#include <functional>
#include <vector>

namespace vosk::test {

// Work that a test helper leaves to the end of every test, such as dropping a shared object
// the helper made on first use. The test main runs the list, in order, after each test (once
// the test object is gone); a program without tests (a fuzz target, a benchmark) never does,
// and keeps the objects.
inline std::vector<std::function<void()>>& afterEachTest() {
    static auto* const work = new std::vector<std::function<void()>>();
    return *work;
}

}  // namespace vosk::test
