/*
 * Runs the program under test as a child process, over pipes or a pseudo-terminal, and gathers
 * what it writes and how it ends. A test either drives the process step by step, from start or
 * start_on_terminal through send, receive and exit_status to stop, or leaves the whole exchange to
 * run, which feeds and drains the pipes in one poll loop under a deadline. A pid or descriptor of
 * -1 means already reaped or closed, so clean-up can be repeated. The shell helper at the end
 * stands apart and uses popen.
 */
#include "child.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace child {
namespace {

using clock = std::chrono::steady_clock;

// Folds a wait status into one number as shells do: an exit with 3 gives 3, death by SIGKILL (9)
// gives 137. An exit with 137 looks the same as that death.
int decode(int raw) {
  if (WIFEXITED(raw)) {
    return WEXITSTATUS(raw);
  }
  return WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
}

// Stops at 0 once the deadline has passed, since poll takes a negative timeout as waiting for
// ever.
int remaining_ms(clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Writing -1 back keeps a second call from closing a descriptor number the system has since
// reused, and poll skips negative entries.
void close_fd(int& fd) {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

// The program's argv and environment for execve, with how's arguments and
// its added variables first, as getenv takes the first of a name. The
// pointers point into the texts here, so it is neither copied nor moved.
struct exec_args {
  std::vector<std::string> argv_text;
  std::vector<std::string> env_text;
  std::vector<char*> argv;
  std::vector<char*> envp;

  explicit exec_args(const options& how) : argv_text{SHAMSI_WEEKDAY_EXE}, env_text{how.env} {
    argv_text.insert(argv_text.end(), how.args.begin(), how.args.end());
    // Pointers are taken only once argv_text is complete: a later insertion could move the strings
    // and leave them dangling.
    argv.reserve(argv_text.size() + 1);
    for (std::string& arg : argv_text) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    for (std::string& e : env_text) {
      envp.push_back(e.data());
    }
    for (char** e = environ; *e != nullptr; ++e) {
      envp.push_back(*e);
    }
    envp.push_back(nullptr);
  }
  exec_args(const exec_args&) = delete;
  exec_args& operator=(const exec_args&) = delete;
  exec_args(exec_args&&) = delete;
  exec_args& operator=(exec_args&&) = delete;
  ~exec_args() = default;
};

}  // namespace

process start(const options& how) {
  // A test must not die of its own write to a program that has ended.
  ::signal(SIGPIPE, SIG_IGN);

  std::array<int, 2> in{-1, -1};
  std::array<int, 2> out{-1, -1};
  std::array<int, 2> err{-1, -1};
  // Close-on-exec leaves the program only the copies dup2 makes on 0, 1 and 2. If it inherited the
  // write end of its own standard input, it would never see end of input.
  if (::pipe2(in.data(), O_CLOEXEC) != 0 || ::pipe2(out.data(), O_CLOEXEC) != 0 ||
      ::pipe2(err.data(), O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2 failed";
    return {};
  }
  if (how.stdout_to == output::dev_full) {
    ::close(out[1]);
    out[1] = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  }
  if (how.stdout_to == output::pipe_without_reader) {
    // Gone before the program starts, so its very first write fails.
    close_fd(out[0]);
  }

  if (how.stdin_from_directory) {
    ::close(in[0]);
    in[0] = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (!how.stdin_file.empty()) {
    ::close(in[0]);
    in[0] = ::open(how.stdin_file.c_str(), O_RDONLY | O_CLOEXEC);
  }
  const rlimit stack{static_cast<rlim_t>(how.stack_kib) * 1024,
                     static_cast<rlim_t>(how.stack_kib) * 1024};
  const exec_args exec{how};  // before the fork: the child only calls what is safe after it

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGPIPE, how.ignore_sigpipe ? SIG_IGN : SIG_DFL);
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(how.stderr_to_stdout ? out[1] : err[1], 2);
    // The flag belongs to the open file description. The two ends of a pipe have separate ones, so
    // the parent's end stays blocking.
    if (how.nonblocking_stdin) {
      ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK);
    }
    if (how.nonblocking_stdout) {
      ::fcntl(1, F_SETFL, ::fcntl(1, F_GETFL) | O_NONBLOCK);
    }
    // With 0 the program keeps the stack limit it inherits.
    if (how.stack_kib > 0) {
      ::setrlimit(RLIMIT_STACK, &stack);
    }
    ::execve(SHAMSI_WEEKDAY_EXE, exec.argv.data(), exec.envp.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  if (pid < 0) {
    ADD_FAILURE() << "fork failed";
  }
  return {pid, in[1], out[0], err[0]};
}

process start_on_terminal(const options& how, bool echo) {
  ::signal(SIGPIPE, SIG_IGN);
  const exec_args exec{how};
  // A new terminal's modes, with echo as asked, in force before anything
  // is typed: echo is applied as the test writes.
  termios mode{};
  // This first pair is opened only to read the default modes, then closed; forkpty makes the real
  // terminal with them.
  int first = -1;
  int second = -1;
  if (::openpty(&first, &second, nullptr, nullptr, nullptr) == 0) {
    ::tcgetattr(second, &mode);
    ::close(first);
    ::close(second);
  }
  if (!echo) {
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  }
  int terminal = -1;
  const pid_t pid = ::forkpty(&terminal, nullptr, &mode, nullptr);
  if (pid == 0) {
    ::signal(SIGPIPE, SIG_DFL);
    ::execve(SHAMSI_WEEKDAY_EXE, exec.argv.data(), exec.envp.data());
    ::_exit(127);
  }
  if (pid < 0) {
    ADD_FAILURE() << "forkpty failed";
    return {};
  }
  ::fcntl(terminal, F_SETFD, FD_CLOEXEC);
  // Input and output are the same terminal, so the descriptor is duplicated to let each be closed
  // on its own. Standard error arrives mixed into the output, hence -1.
  return {pid, terminal, ::fcntl(terminal, F_DUPFD_CLOEXEC, 0), -1};
}

// A write may take only part of the text, so it goes on with the remainder. False means some of
// the text was not accepted.
bool send(const process& p, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(p.in, text.data(), text.size());
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void close_input(process& p) { close_fd(p.in); }

// Returns early with what it has when time runs out, the stream ends or a read fails. It never
// reads past want bytes, so the surplus stays for the next call.
std::string receive(int fd, std::size_t want, milliseconds limit) {
  const auto deadline = clock::now() + limit;
  std::string got;
  std::array<char, 4096> buf{};
  while (got.size() < want) {
    pollfd pfd{fd, POLLIN, 0};
    if (::poll(&pfd, 1, remaining_ms(deadline)) <= 0) {
      break;
    }
    const ssize_t n = ::read(fd, buf.data(), std::min(buf.size(), want - got.size()));
    if (n <= 0) {
      break;
    }
    got.append(buf.data(), static_cast<std::size_t>(n));
  }
  return got;
}

// Polls every 2 ms without blocking, and looks at least once even with a limit of 0. Clearing pid
// after the reaping keeps stop from signalling a number that may by then belong to another
// process.
std::optional<int> exit_status(process& p, milliseconds limit) {
  const auto deadline = clock::now() + limit;
  for (;;) {
    int raw = 0;
    const pid_t r = ::waitpid(p.pid, &raw, WNOHANG);
    if (r == p.pid) {
      p.pid = -1;
      return decode(raw);
    }
    if (r < 0 || clock::now() >= deadline) {
      return std::nullopt;
    }
    ::usleep(2000);
  }
}

// The wait after SIGKILL reaps the child, so no zombie is left behind.
void stop(process& p) {
  if (p.pid > 0) {
    ::kill(p.pid, SIGKILL);
    ::waitpid(p.pid, nullptr, 0);
    p.pid = -1;
  }
  close_fd(p.in);
  close_fd(p.out);
  close_fd(p.err);
}

run_result run(const std::vector<piece>& input, milliseconds limit, const options& how) {
  // At most 1 MiB of standard output is kept, while out_size counts all of it.
  constexpr std::size_t kept = std::size_t{1} << 20;
  process p = start(how);
  ::fcntl(p.in, F_SETFL, O_NONBLOCK);  // never block on a full pipe
  run_result result;
  const auto deadline = clock::now() + limit;
  std::array<char, 65536> buf{};
  auto next = input.begin();
  std::size_t done = 0;      // times the current piece has been sent
  std::string_view pending;  // what is left of the current repetition

  while (p.out >= 0 || p.err >= 0) {
    // Loads the next repetition once the last is fully sent: "ab" with times 3 is loaded three
    // times. Being a loop, it also passes over pieces with empty text or times 0.
    while (pending.empty() && next != input.end()) {
      if (done == next->times) {
        ++next;
        done = 0;
      } else {
        pending = next->text;
        ++done;
      }
    }
    // All input is sent, so closing the pipe gives the program its end of input. Later passes find
    // it closed already.
    if (pending.empty()) {
      close_input(p);
    }
    std::array<pollfd, 3> fds{{{p.out, POLLIN, 0}, {p.err, POLLIN, 0}, {p.in, POLLOUT, 0}}};
    if (::poll(fds.data(), fds.size(), remaining_ms(deadline)) <= 0) {
      break;  // out of time
    }
    for (std::size_t i = 0; i < 2; ++i) {
      // A hang-up without data also sets revents; the read then returns 0 and the stream is
      // closed, which is what ends the outer loop.
      if (fds[i].revents == 0) {
        continue;
      }
      int& fd = i == 0 ? p.out : p.err;
      const ssize_t n = ::read(fd, buf.data(), buf.size());
      if (n <= 0) {
        close_fd(fd);
        continue;
      }
      const auto got = static_cast<std::size_t>(n);
      if (i == 1) {
        result.err.append(buf.data(), got);
        continue;
      }
      result.out_size += got;
      // With 1'048'000 bytes kept and 4096 read, only 576 more are appended.
      result.out.append(buf.data(), std::min(got, kept - std::min(kept, result.out.size())));
    }
    if (fds[2].revents != 0) {
      const ssize_t n = ::write(p.in, pending.data(), pending.size());
      if (n > 0) {
        pending.remove_prefix(static_cast<std::size_t>(n));
      } else if (errno != EAGAIN && errno != EINTR) {
        close_input(p);  // the program has stopped reading
        pending = {};
        next = input.end();
      }
    }
  }
  // A stream still open here means that time ran out or poll failed: the child is killed, and the
  // result holds only the output so far.
  if (p.out >= 0 || p.err >= 0) {
    stop(p);
    return result;
  }
  int raw = 0;
  rusage usage{};
  // wait4 reports the usage of this one child, where getrusage would add up all those reaped
  // before it.
  if (::wait4(p.pid, &raw, 0, &usage) == p.pid) {
    p.pid = -1;
    result.status = decode(raw);
    result.peak_kib = usage.ru_maxrss;
    result.cpu = std::chrono::duration_cast<milliseconds>(
        std::chrono::seconds{usage.ru_utime.tv_sec + usage.ru_stime.tv_sec} +
        std::chrono::microseconds{usage.ru_utime.tv_usec + usage.ru_stime.tv_usec});
  }
  stop(p);
  return result;
}

std::optional<std::string> shell_output(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return std::nullopt;
  }
  std::string text;
  std::array<char, 512> buf{};
  for (std::size_t n = 0; (n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0;) {
    text.append(buf.data(), n);
  }
  // A command that fails yields nothing, even if it had written some output.
  if (::pclose(pipe) != 0) {
    return std::nullopt;
  }
  return text;
}

}  // namespace child
