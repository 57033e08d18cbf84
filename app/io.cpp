/*
 * Carries bytes between descriptors and iostreams through fixed blocks. Text reaches the sink when
 * the block lacks room, on a flush, or when underflow needs more input. A write error sticks in
 * error_, and the stream adapters turn it into eof, a count of 0 or -1.
 */
#include "io.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace shamsi {

std::string failure_line(std::string_view what, int code) {
  std::string line = "shamsi-weekday: ";
  line += what;
  line += " error: ";
  // A zero code has no errno text, so what picks the wording.
  line += code != 0 ? std::strerror(code)
                    : (what == "read" ? "input stream failed" : "output stream failed");
  line += '\n';
  return line;
}

std::ptrdiff_t fd_input::read(char* buf, std::size_t size) noexcept {
  for (;;) {
    const ssize_t n = ::read(fd_, buf, size);
    if (n >= 0 || errno != EINTR) {
      return n;
    }
  }
}

bool fd_output::write(const char* data, std::size_t size) noexcept {
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    // A short write moves on: if 4 of 10 bytes are taken, the loop offers the other 6.
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void output_buffer::append(std::string_view text) noexcept {
  if (text.empty()) {
    return;  // its data() may be null, which memcpy must not be given
  }
  // With 65530 bytes held, 6 are free, so a 10-byte text flushes first. Text larger than the whole
  // block goes straight to the sink, after the held bytes, which keeps the order.
  if (text.size() > capacity - used_) {
    if (!flush()) {
      return;
    }
    if (text.size() > capacity) {
      if (!sink_->write(text.data(), text.size())) {
        // Zero means no error here, so a failure without errno is stored as EIO.
        error_ = errno != 0 ? errno : EIO;
      }
      return;
    }
  }
  std::memcpy(data_ + used_, text.data(), text.size());
  used_ += text.size();
}

char* output_buffer::make_room() noexcept {
  // The result can be ignored: used_ is 0 either way, so the block's start is free.
  flush();
  return data_;
}

bool output_buffer::flush() noexcept {
  if (error_ != 0) {
    used_ = 0;
    errno = error_;
    return false;
  }
  if (used_ > 0 && !sink_->write(data_, used_)) {
    error_ = errno != 0 ? errno : EIO;
  }
  used_ = 0;
  return error_ == 0;
}

output_streambuf::int_type output_streambuf::overflow(int_type ch) {
  if (traits_type::eq_int_type(ch, traits_type::eof())) {
    return traits_type::not_eof(ch);
  }
  const char c = traits_type::to_char_type(ch);
  out_->append({&c, 1});
  return out_->error() == 0 ? ch : traits_type::eof();
}

std::streamsize output_streambuf::xsputn(const char_type* s, std::streamsize count) {
  out_->append({s, static_cast<std::size_t>(count)});
  return out_->error() == 0 ? count : 0;
}

int output_streambuf::sync() { return out_->flush() ? 0 : -1; }

namespace {
struct read_failure {};
}  // namespace

input_streambuf::int_type input_streambuf::underflow() {
  if (gptr() < egptr()) {
    return traits_type::to_int_type(*gptr());
  }
  // Only tied_ decides whether input ends; a failed flush of also_tied_ does not.
  const bool flushed = tied_->flush();
  if (also_tied_ != nullptr) {
    also_tied_->flush();
  }
  if (!flushed) {
    return traits_type::eof();  // no one would see an answer to more input
  }
  const std::ptrdiff_t n = in_->read(data_, capacity);
  if (n < 0) {
    setg(data_, data_, data_);
    throw read_failure{};  // NOLINT(hicpp-exception-baseclass): istream only sets badbit
  }
  if (n == 0) {
    return traits_type::eof();
  }
  setg(data_, data_, data_ + n);
  return traits_type::to_int_type(*gptr());
}

}  // namespace shamsi
