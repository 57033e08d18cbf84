#include "output/io.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace shamsi {

const system_calls real_system_calls{::read, ::write, ::poll};

namespace {

// Waits until fd is ready for events (POLLIN or POLLOUT), or has hung up
// or failed, which the next read or write then reports. False when poll
// itself fails, errno saying why.
bool wait_for(const system_calls& calls, int fd, short events) noexcept {
  for (;;) {
    pollfd ready{fd, events, 0};
    const int n = calls.poll(&ready, 1, -1);
    if (n > 0) {
      return true;
    }
    if (n < 0 && errno != EINTR) {
      return false;
    }
  }
}

// EWOULDBLOCK is EAGAIN on Linux, and may differ elsewhere.
constexpr bool not_ready(int error) noexcept {
#if EAGAIN == EWOULDBLOCK
  return error == EAGAIN;
#else
  return error == EAGAIN || error == EWOULDBLOCK;
#endif
}

}  // namespace

std::ptrdiff_t fd_input::read(char* buf, std::size_t size) noexcept {
  for (;;) {
    const ssize_t n = calls_->read(fd_, buf, size);
    if (n >= 0) {
      return n;
    }
    const int error = errno;  // before any other call may change it
    if (error == EINTR || (not_ready(error) && wait_for(*calls_, fd_, POLLIN))) {
      continue;
    }
    if (not_ready(error)) {
      return -1;  // poll failed; errno is its reason
    }
    errno = error;
    return -1;
  }
}

std::size_t fd_output::write(const char* data, std::size_t size) noexcept {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = calls_->write(fd_, data + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) {
      errno = ENOSPC;  // no progress, and none to expect from trying again
      return done;
    }
    const int error = errno;  // before any other call may change it
    if (error == EINTR || (not_ready(error) && wait_for(*calls_, fd_, POLLOUT))) {
      continue;
    }
    if (!not_ready(error)) {
      errno = error;
    }
    return done;
  }
  return done;
}

bool fd_output::shares_file_with(const byte_output& other) const noexcept {
  if (this == &other) {
    return true;
  }
  const auto* const that = dynamic_cast<const fd_output*>(&other);
  if (that == nullptr) {
    return false;
  }
  struct stat mine {};
  struct stat theirs {};
  return ::fstat(fd_, &mine) == 0 && ::fstat(that->fd_, &theirs) == 0 &&
         mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

void output_buffer::write_out(const char* data, std::size_t size) noexcept {
  const std::size_t done = sink_->write(data, size);
  written_ += done;
  if (done < size) {
    const int error = errno;
    error_ = error != 0 ? error : EIO;
  }
}

std::size_t output_buffer::held_before_loss() noexcept {
  if (leader_->flush()) {
    return used_;
  }
  for (std::size_t i = 0; i < placed_; ++i) {
    if ((*placements_)[i].leader > leader_->written_) {
      return (*placements_)[i].held;
    }
  }
  return used_;
}

void output_buffer::append(std::string_view text) noexcept {
  if (joined_ != nullptr) {
    joined_->append(text);
    return;
  }
  if (text.empty()) {
    return;  // its data() may be null, which memcpy must not be given
  }
  if (text.size() > size_ - used_) {
    if (!flush() || (leader_ != nullptr && leader_->error_ != 0)) {
      return;
    }
    if (text.size() > size_) {
      write_out(text.data(), text.size());  // after all the leader was given
      return;
    }
  }
  if (leader_ != nullptr && !place_after_leader()) {
    return;
  }
  std::memcpy(data_ + used_, text.data(), text.size());
  used_ += text.size();
}

bool output_buffer::place_after_leader() noexcept {
  if (leader_->error_ != 0) [[unlikely]] {
    return false;  // it stands after the leader's lost output
  }
  if (placed_ == placements_->size()) [[unlikely]] {
    if (!flush() || leader_->error_ != 0) {
      return false;
    }
  }
  (*placements_)[placed_++] = {used_, leader_->written_ + leader_->used_};
  return true;
}

char* output_buffer::make_room() noexcept {
  flush();
  return data_;
}

bool output_buffer::flush() noexcept {
  if (joined_ != nullptr) {
    return joined_->flush();
  }
  const std::size_t due = leader_ != nullptr ? held_before_loss() : used_;
  if (error_ == 0 && due > 0) {
    write_out(data_, due);
  }
  used_ = 0;
  placed_ = 0;
  if (error_ != 0) {
    errno = error_;
    return false;
  }
  return true;
}

void output_buffer::join(output_buffer& other) noexcept {
  if (used_ > 0) {
    other.append({data_, used_});
    used_ = 0;
  }
  joined_ = &other;
}

bool output_buffer::write_last(std::string_view text) noexcept {
  if (joined_ == nullptr) {
    flush();
  }
  return sink_->write(text.data(), text.size()) == text.size();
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
  const bool flushed = tied_->flush();
  if (also_tied_ != nullptr) {
    also_tied_->flush();
  }
  if (!flushed) {
    return traits_type::eof();  // no one would see an answer to more input
  }
  const std::ptrdiff_t n = in_->read(block_.data(), block_.size());
  if (n < 0) {
    setg(block_.data(), block_.data(), block_.data());
    throw read_failure{};  // NOLINT(hicpp-exception-baseclass): istream only sets badbit
  }
  if (n == 0) {
    return traits_type::eof();
  }
  setg(block_.data(), block_.data(), block_.data() + n);
  return traits_type::to_int_type(*gptr());
}

}  // namespace shamsi
