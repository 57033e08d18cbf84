#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "io.hpp"
#include "memory_io.hpp"

namespace {

// Texts of every size around the block's: each comes out whole and in
// order, in few writes.
TEST(OutputBuffer, TextsAroundTheBlockSizeComeOutWhole) {
  constexpr std::size_t block = shamsi::output_buffer::capacity;
  for (const std::size_t size : {block - 1, block, block + 1, 3 * block + 5}) {
    SCOPED_TRACE(size);
    memory::output sink;
    shamsi::output_buffer out{sink};
    const std::string big(size, 'x');
    out.append("<");
    out.append(big);
    out.append(">");
    EXPECT_TRUE(out.flush());
    EXPECT_EQ(sink.text, "<" + big + ">");
    EXPECT_LE(sink.writes, 3);
  }
}

// After a failed write nothing more goes out, and every flush says why.
TEST(OutputBuffer, AFailedWriteIsKept) {
  memory::output sink{4, EPIPE};
  shamsi::output_buffer out{sink};
  out.append("12345");
  EXPECT_FALSE(out.flush());
  EXPECT_EQ(out.error(), EPIPE);
  out.append("6");
  errno = 0;
  EXPECT_FALSE(out.flush());
  EXPECT_EQ(errno, EPIPE);
  EXPECT_EQ(sink.text, "");
  EXPECT_EQ(sink.writes, 1);
}

}  // namespace
