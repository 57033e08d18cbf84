// Standard streams in memory for running the program in the test's own
// process: an input that hands out its text in reads of a chosen size and
// can fail, and outputs that collect what is written and can fail.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "output/io.hpp"

namespace memory {

class input final : public shamsi::byte_input {
 public:
  explicit input(std::string text, std::size_t chunk = std::string::npos, int fail_with = 0)
      : text_{std::move(text)}, chunk_{chunk}, fail_with_{fail_with} {}

  std::ptrdiff_t read(char* buf, std::size_t size) noexcept override {
    if (at_ == text_.size() && fail_with_ != 0) {
      errno = fail_with_;
      return -1;
    }
    const std::size_t n = std::min({size, chunk_, text_.size() - at_});
    std::memcpy(buf, text_.data() + at_, n);
    at_ += n;
    return static_cast<std::ptrdiff_t>(n);
  }
  [[nodiscard]] std::size_t unread() const { return text_.size() - at_; }

 private:
  std::string text_;
  std::size_t chunk_;
  int fail_with_;  // errno of a read after the text, or 0 for its end
  std::size_t at_ = 0;
};

class output final : public shamsi::byte_output {
 public:
  explicit output(std::size_t room = std::string::npos, int fail_with = ENOSPC)
      : room_{room}, fail_with_{fail_with} {}

  std::size_t write(const char* data, std::size_t size) noexcept override {
    ++writes;
    if (size > room_ - std::min(room_, taken)) {
      errno = fail_with_;
      return 0;
    }
    if (size > 0) {
      text.append(data, std::min(size, keep - std::min(keep, text.size())));
      last = data[size - 1];
    }
    taken += size;
    return size;
  }

  // One file with other, as standard output and error on one terminal.
  [[nodiscard]] bool shares_file_with(const shamsi::byte_output& other) const noexcept override {
    return this == &other || &other == same_file;
  }

  // What was written, up to keep bytes of it: a harness that lets a format
  // write gigabytes keeps a bounded part, as the program bounds its blocks.
  std::string text;
  std::size_t keep = std::string::npos;
  std::size_t taken = 0;  // bytes written in all
  char last = '\0';       // the last of them
  int writes = 0;
  const shamsi::byte_output* same_file = nullptr;

 private:
  std::size_t room_;
  int fail_with_;
};

}  // namespace memory
