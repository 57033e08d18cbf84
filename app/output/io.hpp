// Byte streams on file descriptors, and the buffering both modes of the
// program share: output is gathered in blocks and pushed out before every
// read that may wait, so a prompt or an answer is on the screen while the
// program waits, without a write call for each piece.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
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

// A sink of bytes: write() writes all of data and gives size, or gives the
// bytes it wrote before a write failed, errno telling why.
class byte_output {
 public:
  virtual ~byte_output() = default;
  [[nodiscard]] virtual std::size_t write(const char* data, std::size_t size) noexcept = 0;
  // True when what is written here and to other lands in one place, so that
  // a reader sees the two in the order they were written: one terminal, or
  // one file as after `> f 2>&1`.
  [[nodiscard]] virtual bool shares_file_with(const byte_output& other) const noexcept {
    return this == &other;
  }
};

// The system calls the descriptor streams make. Tests and fuzzers put
// their own in, to make a call stop short, fail, be interrupted or find a
// descriptor not ready.
struct system_calls {
  ssize_t (*read)(int fd, void* buf, std::size_t size);
  ssize_t (*write)(int fd, const void* data, std::size_t size);
  int (*poll)(pollfd* fds, nfds_t count, int timeout);
};
extern const system_calls real_system_calls;

// Reads a descriptor, blocking or not: a read interrupted by a signal is
// made again, and one that finds nothing ready yet (EAGAIN, as on a
// descriptor another program left non-blocking) waits in poll(2) for input.
class fd_input final : public byte_input {
 public:
  explicit fd_input(int fd, const system_calls& calls = real_system_calls) noexcept
      : fd_{fd}, calls_{&calls} {}
  [[nodiscard]] std::ptrdiff_t read(char* buf, std::size_t size) noexcept override;

 private:
  int fd_;
  const system_calls* calls_;
};

// Writes a descriptor to the last byte, through short writes, signals and
// EAGAIN (waiting in poll(2) until it takes more). A write that takes
// nothing fails with ENOSPC, as GNU's full_write has it, rather than being
// tried for ever.
class fd_output final : public byte_output {
 public:
  explicit fd_output(int fd, const system_calls& calls = real_system_calls) noexcept
      : fd_{fd}, calls_{&calls} {}
  [[nodiscard]] std::size_t write(const char* data, std::size_t size) noexcept override;
  // The same file: the same device and inode, as for one terminal, pipe or
  // file reached through both descriptors.
  [[nodiscard]] bool shares_file_with(const byte_output& other) const noexcept override;

 private:
  int fd_;
  const system_calls* calls_;
};

// Output gathered into blocks. The first failed write is kept: from then
// on nothing more is written, every flush fails, and error() gives the
// errno of that write (0 until one fails).
//
// The block is the caller's, so that the program keeps its blocks in
// static storage and runs on a small stack.
//
// A buffer may join another (standard error joins standard output when
// both reach one file): what is given to it then goes into the other's
// block, in order among the other's text, and no write call is made for
// the switch between the two.
//
// On two files, a buffer may follow another instead (standard error
// follows standard output): each text given to it stands after what the
// leader had been given by then, as a message stands after the answers to
// the lines before its own. The leader is written out first, and once a
// write of the leader fails, only the texts that stood before its first
// lost byte are written; the rest belonged to output that was lost.
class output_buffer {
 public:
  static constexpr std::size_t capacity = std::size_t{1} << 16;  // 64 KiB
  using block = std::array<char, capacity>;

  // storage is the block, of capacity bytes in the program; tests and
  // fuzzers may give one smaller, though of at least 64 bytes.
  output_buffer(byte_output& sink, std::span<char> storage) noexcept
      : sink_{&sink}, data_{storage.data()}, size_{storage.size()} {}
  output_buffer(const output_buffer&) = delete;
  output_buffer& operator=(const output_buffer&) = delete;
  ~output_buffer() = default;

  void append(std::string_view text) noexcept;
  // Room for size bytes after what the buffer holds, writing that out
  // first when they do not fit; size is at most the block's size, which
  // is 64 bytes at the least. commit() then takes what was written there.
  // After a failed write the room is given all the same, and what goes
  // there is never written. Not for a buffer that has joined another:
  // reserve in that one.
  [[nodiscard]] char* reserve(std::size_t size) noexcept {
    return size <= size_ - used_ ? data_ + used_ : make_room();
  }
  void commit(std::size_t size) noexcept { used_ += size; }
  // The room after what the buffer holds, [room_begin(), room_end()), for
  // a writer that writes many pieces there and commits them at once. Not
  // for a buffer that has joined another.
  [[nodiscard]] char* room_begin() const noexcept { return data_ + used_; }
  [[nodiscard]] char* room_end() const noexcept { return data_ + size_; }
  // Whether reserve(size) would find room without writing out.
  [[nodiscard]] bool has_room(std::size_t size) const noexcept { return size <= size_ - used_; }
  // Writes out all that is held; false when this or an earlier write failed,
  // with errno set to that failure's.
  bool flush() noexcept;
  [[nodiscard]] int error() const noexcept { return joined_ != nullptr ? joined_->error_ : error_; }

  // From now on, what is appended here goes into other, which must outlive
  // this buffer and join none itself; what this one holds goes there first.
  void join(output_buffer& other) noexcept;
  // Where a follower's run of texts begins: at byte `held` of its block,
  // after byte `leader` of what the leader was given.
  struct placement {
    std::size_t held;
    std::uint64_t leader;
  };
  // Room for the placements of a block's worth of short messages, one
  // for each text: 64 KiB of messages of 32 bytes and more. Full, the two
  // buffers are written out before more is placed.
  using placements = std::array<placement, 2048>;

  // From now on, this buffer follows leader, which must outlive it, hold
  // nothing yet, and follow or join no other; room, the caller's as the
  // block is, must outlive it too.
  void follow(output_buffer& leader, placements& room) noexcept {
    leader_ = &leader;
    placements_ = &room;
  }
  // The bytes given to this buffer so far: written out, or held.
  [[nodiscard]] std::uint64_t position() const noexcept { return written_ + used_; }
  // Writes what this buffer holds, unless it has joined another, and then
  // text, straight to its own sink, whatever failed before: the one line
  // that reports a failure. False when it could not be written.
  bool write_last(std::string_view text) noexcept;

 private:
  // Flushes the buffer to make room; on failure the bytes go nowhere, and
  // error() says so.
  char* make_room() noexcept;
  void write_out(const char* data, std::size_t size) noexcept;
  // For a follower: notes where the text about to be appended stands in
  // the leader; false when it stands after the leader's lost output.
  [[gnu::always_inline]] inline bool place_after_leader() noexcept;
  // For a follower: how much of what it holds stood before the leader's
  // first lost byte, after writing the leader out.
  [[nodiscard]] std::size_t held_before_loss() noexcept;

  byte_output* sink_;
  char* data_;  // [0, size_): the caller's block
  std::size_t size_;
  std::size_t used_ = 0;
  std::uint64_t written_ = 0;  // bytes that reached the sink
  int error_ = 0;
  output_buffer* joined_ = nullptr;
  output_buffer* leader_ = nullptr;
  placements* placements_ = nullptr;  // a follower's, for its held texts
  std::size_t placed_ = 0;            // [0, 2048]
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

// std::streambuf over a byte_input, read in blocks of the caller's
// storage. Before each read it flushes the outputs it is tied to, as that
// read may wait for a person. A failed flush ends the input; a failed read
// is reported as istream expects of a streambuf, by throwing from
// underflow, which istream turns into badbit, leaving errno as the read
// set it.
class input_streambuf final : public std::streambuf {
 public:
  input_streambuf(byte_input& in, std::span<char> block, output_buffer& tied,
                  output_buffer* also_tied = nullptr) noexcept
      : in_{&in}, block_{block}, tied_{&tied}, also_tied_{also_tied} {}

 protected:
  int_type underflow() override;

 private:
  byte_input* in_;
  std::span<char> block_;
  output_buffer* tied_;
  output_buffer* also_tied_;
};

}  // namespace shamsi
