// Runs the program in the test's own process, its standard streams in
// memory, as the command line tests of every mode do.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli.hpp"
#include "memory_io.hpp"

namespace in_process {

struct outcome {
  int status = -1;
  std::string out;
  std::string err;
  int out_writes = 0;      // write calls on standard output
  std::size_t unread = 0;  // bytes of standard input never read
};

// Standard input handed out in reads of chunk bytes, and standard output
// taking room bytes before it fails.
struct streams {
  std::string input{};
  std::size_t chunk = std::string::npos;
  std::size_t room = std::string::npos;
};

// The program's name, then args: the words of its command line. Built
// front to back in room reserved for them, rather than by an insert at the
// front, whose reallocation GCC 12 takes for a null dereference once it
// optimises.
inline std::vector<std::string> command_line(std::vector<std::string> args) {
  std::vector<std::string> words;
  words.reserve(args.size() + 1);
  words.emplace_back("shamsi-weekday");
  std::move(args.begin(), args.end(), std::back_inserter(words));
  return words;
}

// An argv for the strings, which must outlive it.
inline std::vector<char*> argv_of(std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  return argv;
}

// Runs the program on args, after its name.
inline outcome run(std::vector<std::string> args, streams how = {},
                   const shamsi::surroundings& around = {}) {
  std::vector<std::string> words = command_line(std::move(args));
  std::vector<char*> argv = argv_of(words);
  memory::input in{std::move(how.input), how.chunk};
  memory::output out{how.room};
  memory::output err;
  const int status = shamsi::run(static_cast<int>(words.size()), argv.data(), in, out, err, around);
  return {status, out.text, err.text, out.writes, in.unread()};
}

// Lines of standard input and all that the program must make of them.
struct lines_case {
  std::string_view what;
  std::vector<std::string> args;
  std::string input;
  std::string out;
  std::string err;
  int status;
};

// Runs a case in every way its lines may come: read whole, a byte at a
// time, which splits every line over reads, and in reads of 7 and 100
// bytes; and each of those again after blanks that end the first 64 KiB
// block within the first line's text, as blanks before it leave a line as
// it is. around gives the environment and today.
inline void expect_lines(const lines_case& c, const shamsi::surroundings& around = {}) {
  SCOPED_TRACE(c.what);
  const std::size_t mark = c.input.starts_with("\xef\xbb\xbf") ? 3 : 0;
  const std::string shifted =
      c.input.substr(0, mark) + std::string(65536 - 4, ' ') + c.input.substr(mark);
  for (const std::string* input : {&c.input, &shifted}) {
    for (const std::size_t chunk :
         {std::string::npos, std::size_t{1}, std::size_t{7}, std::size_t{100}}) {
      SCOPED_TRACE(chunk);
      SCOPED_TRACE(input == &shifted ? "across the block's end" : "");
      const outcome r = run(c.args, {*input, chunk}, around);
      EXPECT_EQ(r.out, c.out);
      EXPECT_EQ(r.err, c.err);
      EXPECT_EQ(r.status, c.status);
    }
  }
}

}  // namespace in_process
