// Shared pieces of the fuzz targets: reading the input as a stream of small choices and texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rf::fuzz {

class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    int small(int n) { return n > 0 ? byte() % n : 0; }
    int32_t int32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | byte();
        return static_cast<int32_t>(v);
    }
    // Up to `max` bytes of text, ended early by a 0 byte.
    std::string text(size_t max = 64) {
        std::string s;
        while (!empty() && s.size() < max) {
            const char c = static_cast<char>(byte());
            if (c == 0) break;
            s.push_back(c);
        }
        return s;
    }
    std::string rest() {
        std::string s(reinterpret_cast<const char*>(data_ + at_), size_ - at_);
        at_ = size_;
        return s;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace rf::fuzz
