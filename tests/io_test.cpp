#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "cli.hpp"
#include "memory_io.hpp"
#include "output/io.hpp"

namespace {

// Texts of every size around the block's: each comes out whole and in
// order, in few writes.
TEST(OutputBuffer, TextsAroundTheBlockSizeComeOutWhole) {
  constexpr std::size_t block = shamsi::output_buffer::capacity;
  static shamsi::output_buffer::block storage;
  for (const std::size_t size : {block - 1, block, block + 1, 3 * block + 5}) {
    SCOPED_TRACE(size);
    memory::output sink;
    shamsi::output_buffer out{sink, storage};
    const std::string big(size, 'x');
    out.append("<");
    out.append(big);
    out.append(">");
    EXPECT_TRUE(out.flush());
    EXPECT_EQ(sink.text, "<" + big + ">");
    EXPECT_LE(sink.writes, 3);
  }
}

// After a failed write nothing more goes out, and every flush says why;
// the line that reports it still goes out, straight to the sink.
TEST(OutputBuffer, AFailedWriteIsKept) {
  static shamsi::output_buffer::block storage;
  memory::output sink{4, EPIPE};
  shamsi::output_buffer out{sink, storage};
  out.append("12345");
  EXPECT_FALSE(out.flush());
  EXPECT_EQ(out.error(), EPIPE);
  out.append("6");
  errno = 0;
  EXPECT_FALSE(out.flush());
  EXPECT_EQ(errno, EPIPE);
  EXPECT_EQ(sink.text, "");
  EXPECT_EQ(sink.writes, 1);
  EXPECT_TRUE(out.write_last("ok"));
  EXPECT_EQ(sink.text, "ok");
}

// A joined buffer's text goes into the other's block, in order, and out
// through the other's sink; its own sink gets only the last line.
TEST(OutputBuffer, AJoinedBufferWritesInOrderThroughTheOther) {
  static shamsi::output_buffer::block out_storage;
  static shamsi::output_buffer::block err_storage;
  memory::output out_sink;
  memory::output err_sink;
  shamsi::output_buffer out{out_sink, out_storage};
  shamsi::output_buffer err{err_sink, err_storage};
  err.append("a");
  err.join(out);
  out.append("b");
  err.append("c");
  out.append("d");
  EXPECT_TRUE(err.flush());
  EXPECT_EQ(out_sink.text, "abcd");
  EXPECT_EQ(out_sink.writes, 1);
  EXPECT_TRUE(err.write_last("e"));
  EXPECT_EQ(err_sink.text, "e");
}

// ---------------------------------------------------------------------------
// The descriptor streams over system calls played from a script: each call
// of read or write takes the next step, the last one over again once the
// script is done.

struct step {
  int error = 0;         // fail with this errno, or 0 to move bytes
  std::size_t most = 0;  // the most bytes the call moves
};

struct script {
  static inline std::vector<step> steps;
  static inline std::size_t next = 0;
  static inline std::string source;  // what reads give, from its front
  static inline std::string written;
  static inline int calls = 0;  // of read and write
  static inline int polls = 0;
  // What the polls give, one errno a call, in order: 0 for ready; once
  // these are spent, every poll finds the descriptor ready.
  static inline std::vector<int> poll_errors;

  static void play(std::vector<step> s, std::string from = {}) {
    steps = std::move(s);
    next = 0;
    source = std::move(from);
    written.clear();
    calls = 0;
    polls = 0;
    poll_errors.clear();
  }
  static const step& take() {
    // A loop that never ends fails instead, after far more calls than any
    // case makes.
    static const step endless{EIO, 0};
    if (++calls > 1000000) {
      return endless;
    }
    const step& s = steps[std::min(next, steps.size() - 1)];
    ++next;
    return s;
  }
  static ssize_t read(int, void* buf, std::size_t size) {
    const step& s = take();
    if (s.error != 0) {
      errno = s.error;
      return -1;
    }
    const std::size_t n = std::min({size, s.most, source.size()});
    source.copy(static_cast<char*>(buf), n);
    source.erase(0, n);
    errno = EBADF;  // a success leaves errno as it finds it, which may be anything
    return static_cast<ssize_t>(n);
  }
  static ssize_t write(int, const void* data, std::size_t size) {
    const step& s = take();
    if (s.error != 0) {
      errno = s.error;
      return -1;
    }
    const std::size_t n = std::min(size, s.most);
    written.append(static_cast<const char*>(data), n);
    return static_cast<ssize_t>(n);
  }
  static int poll(pollfd* fds, nfds_t, int) {
    const auto at = static_cast<std::size_t>(polls++);
    if (at < poll_errors.size() && poll_errors[at] != 0) {
      errno = poll_errors[at];
      return -1;
    }
    fds[0].revents = fds[0].events;
    errno = EINVAL;  // as unrelated as the errno a success may leave
    return 1;
  }
};
constexpr shamsi::system_calls scripted{script::read, script::write, script::poll};

constexpr std::size_t all = std::string::npos;

struct write_case {
  std::string_view what;
  std::vector<step> steps;
  bool written;  // whether write() writes it all
  int error;     // errno after a failure
  int calls;     // write calls made
  int polls;
  std::size_t taken;  // bytes the descriptor took
};

TEST(FdOutput, WritesToTheLastByteOrSaysWhy) {
  const std::string text = "1405/10/01 Tuesday 2026-12-22\n";  // 30 bytes
  const auto cases = std::to_array<write_case>({
      {"all at once", {{0, all}}, true, 0, 1, 0, 30},
      {"three bytes a call", {{0, 3}}, true, 0, 10, 0, 30},
      {"interrupted, then the rest", {{0, 7}, {EINTR, 0}, {0, all}}, true, 0, 3, 0, 30},
      {"not ready: poll, then on", {{0, 4}, {EAGAIN, 0}, {EAGAIN, 0}, {0, all}}, true, 0, 4, 2, 30},
      {"a failure halfway", {{0, 10}, {EPIPE, 0}}, false, EPIPE, 2, 0, 10},
      {"a call that takes nothing", {{0, 5}, {0, 0}}, false, ENOSPC, 2, 0, 5},
  });
  for (const write_case& c : cases) {
    SCOPED_TRACE(c.what);
    script::play(c.steps);
    shamsi::fd_output out{1, scripted};
    errno = 0;
    const std::size_t done = out.write(text.data(), text.size());
    EXPECT_EQ(done, c.taken);  // what it says it wrote is what the descriptor took
    EXPECT_EQ(done == text.size(), c.written);
    if (!c.written) {
      EXPECT_EQ(errno, c.error);
    }
    EXPECT_EQ(script::calls, c.calls);
    EXPECT_EQ(script::polls, c.polls);
    EXPECT_EQ(script::written, text.substr(0, c.taken));
  }
}

struct read_case {
  std::string_view what;
  std::vector<step> steps;
  std::ptrdiff_t got;  // what read() gives
  int error;           // errno when it gives -1
  int calls;
  int polls;
};

TEST(FdInput, ReadsThroughSignalsAndWaitsOrSaysWhy) {
  const auto cases = std::to_array<read_case>({
      {"at once", {{0, all}}, 10, 0, 1, 0},
      {"interrupted, then read", {{EINTR, 0}, {EINTR, 0}, {0, all}}, 10, 0, 3, 0},
      {"not ready: poll, then read", {{EAGAIN, 0}, {0, 4}}, 4, 0, 2, 1},
      {"a failure", {{EIO, 0}}, -1, EIO, 1, 0},
      {"a failure after a wait", {{EAGAIN, 0}, {EISDIR, 0}}, -1, EISDIR, 2, 1},
  });
  for (const read_case& c : cases) {
    SCOPED_TRACE(c.what);
    script::play(c.steps, "1402/9/12\n");
    shamsi::fd_input in{0, scripted};
    std::array<char, 64> buf{};
    errno = 0;
    EXPECT_EQ(in.read(buf.data(), buf.size()), c.got);
    if (c.got < 0) {
      EXPECT_EQ(errno, c.error);
    }
    EXPECT_EQ(script::calls, c.calls);
    EXPECT_EQ(script::polls, c.polls);
  }
}

// A wait that a signal cuts short (poll fails with EINTR) is waited again,
// as POSIX leaves it to the caller; a poll that fails for any other reason
// ends the read or write with poll's errno.
TEST(FdStreams, AWaitCutShortBySignalIsWaitedAgain) {
  struct wait_case {
    std::string_view what;
    std::vector<int> poll_errors;
    bool done;  // the read or write went through
    int error;  // its errno when not
    int polls;
  };
  const auto cases = std::to_array<wait_case>({
      {"ready at once", {}, true, 0, 1},
      {"two signals, then ready", {EINTR, EINTR}, true, 0, 3},
      {"poll fails", {ENOMEM}, false, ENOMEM, 1},
      {"a signal, then poll fails", {EINTR, EINVAL}, false, EINVAL, 2},
  });
  const std::string text = "1402/9/12\n";
  for (const wait_case& c : cases) {
    SCOPED_TRACE(c.what);
    script::play({{EAGAIN, 0}, {0, all}}, text);
    script::poll_errors = c.poll_errors;
    shamsi::fd_input in{0, scripted};
    std::array<char, 64> buf{};
    errno = 0;
    const std::ptrdiff_t got = in.read(buf.data(), buf.size());
    EXPECT_EQ(got, c.done ? static_cast<std::ptrdiff_t>(text.size()) : -1);
    if (!c.done) {
      EXPECT_EQ(errno, c.error);
    }
    EXPECT_EQ(script::polls, c.polls);

    script::play({{EAGAIN, 0}, {0, all}});
    script::poll_errors = c.poll_errors;
    shamsi::fd_output out{1, scripted};
    errno = 0;
    EXPECT_EQ(out.write(text.data(), text.size()), c.done ? text.size() : 0);
    if (!c.done) {
      EXPECT_EQ(errno, c.error);
    }
    EXPECT_EQ(script::written, c.done ? text : "");
    EXPECT_EQ(script::polls, c.polls);
  }
}

// The whole output of a run of "-" through a descriptor that takes a few
// bytes a call, now and then not ready or interrupted: every byte arrives,
// A follower's texts stand after what its leader had been given: when the
// leader's write stops short at a byte, the texts placed after that byte
// are lost with it, and those placed up to it are written.
TEST(OutputBuffer, AFollowerWritesOnlyWhatStoodBeforeTheLeadersLoss) {
  struct loss_case {
    std::size_t taken;  // bytes of the leader's "a1\na2\n" that were written
    std::string_view followed;
  };
  const auto cases = std::to_array<loss_case>({
      {0, "m0\n"},
      {2, "m0\n"},
      {3, "m0\nm1\nm1'\n"},
      {5, "m0\nm1\nm1'\n"},
      {6, "m0\nm1\nm1'\nm2\n"},
  });
  for (const loss_case& c : cases) {
    SCOPED_TRACE(c.taken);
    // All the leader's bytes at once but for the last case's: the rest of
    // them up to `taken`, then a failure.
    script::play({{0, c.taken}, {c.taken == 6 ? 0 : ENOSPC, c.taken == 6 ? all : 0}});
    shamsi::fd_output leader_sink{1, scripted};
    memory::output follower_sink;
    std::array<char, 64> leader_block{};
    std::array<char, 64> follower_block{};
    static shamsi::output_buffer::placements placements;
    shamsi::output_buffer leader{leader_sink, leader_block};
    shamsi::output_buffer follower{follower_sink, follower_block};
    follower.follow(leader, placements);
    follower.append("m0\n");  // before any answer
    leader.append("a1\n");
    follower.append("m1\n");
    follower.append("m1'\n");  // after the same answer
    leader.append("a2\n");
    follower.append("m2\n");
    EXPECT_EQ(follower.flush(), true);  // its own writes do not fail
    EXPECT_EQ(follower_sink.text, c.followed);
    EXPECT_EQ(script::written, std::string_view{"a1\na2\n"}.substr(0, c.taken));
    // Once the leader has lost output, what follows it is lost too.
    follower.append("m3\n");
    follower.flush();
    EXPECT_EQ(follower_sink.text.ends_with("m3\n"), c.taken == 6);
  }
}

// in order, and the run ends with status 0.
TEST(FdOutput, AnswersArriveWholeThroughShortWrites) {
  std::string input;
  std::string answers;
  for (int i = 0; i < 5000; ++i) {
    input += "1402/9/12\n1403/12/30\n";
    answers += "1402/09/12 Sunday 2023-12-03\n1403/12/30 Thursday 2025-03-20\n";
  }
  // After its sixth call the script takes a byte a call.
  script::play({{0, 5}, {EAGAIN, 0}, {0, 3}, {EINTR, 0}, {0, 7}, {0, 1}});
  shamsi::fd_output out{1, scripted};
  memory::input in{input};
  memory::output err;
  std::string name = "shamsi-weekday";
  std::string dash = "-";
  std::array<char*, 3> argv{name.data(), dash.data(), nullptr};
  EXPECT_EQ(shamsi::run(2, argv.data(), in, out, err), 0);
  EXPECT_TRUE(script::written == answers) << script::written.size() << " of " << answers.size();
  EXPECT_EQ(err.text, "");
}

}  // namespace
