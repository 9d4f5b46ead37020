#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace vosk {

// N values of a plain type that start as zero bytes, taken from calloc: a large block comes as
// fresh pages the system zeroes on first touch, so the parts never written cost no time and no
// memory (a member array with "= {}" is written whole when its owner is made). T must be a
// plain aggregate whose zero bytes are its empty value. Indexes and iterates like the array.
template <class T, std::size_t N>
class ZeroedArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "only plain values are made of zero bytes");

  public:
    ZeroedArray() : values_(static_cast<T*>(std::calloc(N, sizeof(T)))) {
        if (!values_)
            throw std::bad_alloc();
    }
    ZeroedArray(const ZeroedArray& other) : ZeroedArray() {
        std::memcpy(values_, other.values_, sizeof(T) * N);
    }
    ZeroedArray& operator=(const ZeroedArray& other) {
        if (this != &other)
            std::memcpy(values_, other.values_, sizeof(T) * N);
        return *this;
    }
    ~ZeroedArray() { std::free(values_); }

    // The built-in subscript and the calls that take the first value's address go through this.
    operator T*() { return values_; }
    operator const T*() const { return values_; }
    T* begin() { return values_; }
    T* end() { return values_ + N; }
    const T* begin() const { return values_; }
    const T* end() const { return values_ + N; }
    static constexpr std::size_t size() { return N; }

  private:
    T* values_;
};

}  // namespace vosk
