// Byte streams on file descriptors, and the buffering both modes of the
// program share: output is gathered in blocks and pushed out before every
// read that may wait, so a prompt or an answer is on the screen while the
// program waits, without a write call for each piece.
#pragma once

#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>

namespace shamsi {

// A source of bytes: read() gives the number of bytes read into buf, 0 at
// the end of input, or -1 when the read failed, with errno telling why.
class byte_input {
 public:
  virtual ~byte_input() = default;
  [[nodiscard]] virtual std::ptrdiff_t read(char* buf, std::size_t size) noexcept = 0;
};

// A sink of bytes: write() writes all of data, or gives false with errno
// telling why.
class byte_output {
 public:
  virtual ~byte_output() = default;
  [[nodiscard]] virtual bool write(const char* data, std::size_t size) noexcept = 0;
};

// The line that reports a failed read or write, what being "read" or
// "write" and code the errno of the failure (0 when none was given):
// "shamsi-weekday: read error: Is a directory\n".
[[nodiscard]] std::string failure_line(std::string_view what, int code);

class fd_input final : public byte_input {
 public:
  explicit fd_input(int fd) noexcept : fd_{fd} {}
  [[nodiscard]] std::ptrdiff_t read(char* buf, std::size_t size) noexcept override;

 private:
  int fd_;
};

class fd_output final : public byte_output {
 public:
  explicit fd_output(int fd) noexcept : fd_{fd} {}
  [[nodiscard]] bool write(const char* data, std::size_t size) noexcept override;

 private:
  int fd_;
};

// Output gathered into blocks. The first failed write is kept: from then
// on nothing more is written, every flush fails, and error() gives the
// errno of that write (0 until one fails).
class output_buffer {
 public:
  static constexpr std::size_t capacity = std::size_t{1} << 16;  // 64 KiB

  explicit output_buffer(byte_output& sink) noexcept : sink_{&sink} {}
  output_buffer(const output_buffer&) = delete;
  output_buffer& operator=(const output_buffer&) = delete;
  ~output_buffer() = default;

  void append(std::string_view text) noexcept;
  // Room for at least size bytes (size <= capacity) at the end of the
  // buffer; commit() then takes what was written there.
  [[nodiscard]] char* reserve(std::size_t size) noexcept {
    return size <= capacity - used_ ? data_ + used_ : make_room();
  }
  void commit(std::size_t size) noexcept { used_ += size; }
  // Writes out all that is held; false when this or an earlier write failed.
  bool flush() noexcept;
  [[nodiscard]] int error() const noexcept { return error_; }

 private:
  // Flushes the buffer to make room; on failure the bytes go nowhere, and
  // error() says so.
  char* make_room() noexcept;

  byte_output* sink_;
  std::size_t used_ = 0;
  int error_ = 0;
  char data_[capacity];  // NOLINT(*-avoid-c-arrays): uninitialised on purpose
};

// std::streambuf over an output_buffer, for the dialogue's formatted output.
class output_streambuf final : public std::streambuf {
 public:
  explicit output_streambuf(output_buffer& out) noexcept : out_{&out} {}

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char_type* s, std::streamsize count) override;
  int sync() override;

 private:
  output_buffer* out_;
};

// std::streambuf over a byte_input, read in blocks. Before each read it
// flushes the outputs it is tied to, as that read may wait for a person.
// A failed flush ends the input; a failed read is reported as istream
// expects of a streambuf, by throwing from underflow, which istream turns
// into badbit, leaving errno as the read set it.
class input_streambuf final : public std::streambuf {
 public:
  input_streambuf(byte_input& in, output_buffer& tied, output_buffer* also_tied = nullptr) noexcept
      : in_{&in}, tied_{&tied}, also_tied_{also_tied} {}

 protected:
  int_type underflow() override;

 private:
  static constexpr std::size_t capacity = std::size_t{1} << 16;  // 64 KiB

  byte_input* in_;
  output_buffer* tied_;
  output_buffer* also_tied_;
  char data_[capacity];  // NOLINT(*-avoid-c-arrays): uninitialised on purpose
};

}  // namespace shamsi
