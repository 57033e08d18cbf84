// Runs the program in the test's own process, its standard streams in
// memory, as the command line tests of every mode do.
#pragma once

#include <cstddef>
#include <string>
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
  args.insert(args.begin(), "shamsi-weekday");
  std::vector<char*> argv = argv_of(args);
  memory::input in{std::move(how.input), how.chunk};
  memory::output out{how.room};
  memory::output err;
  const int status = shamsi::run(static_cast<int>(args.size()), argv.data(), in, out, err, around);
  return {status, out.text, err.text, out.writes, in.unread()};
}

}  // namespace in_process
