// The reader of TZif files and TZ strings on hostile input: every
// truncation of a real file and every broken field of a crafted one is
// refused, names that climb out of the zone directory are not read, and
// offsets far beyond tzdata's are written whole, as GNU date writes them
// from the same file.
#include "time/tzif.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "child.hpp"
#include "gnu_date.hpp"

namespace {

std::vector<unsigned char> file_bytes(const std::string& path) {
  std::ifstream in{path, std::ios::binary};
  return {std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
}

// A TZif file of version 2 as RFC 8536 lays it out, with a minimal
// version 1 block before the 64-bit data.
struct crafted {
  struct type {
    std::int32_t offset;
    std::uint8_t dst;
    std::uint8_t name;
  };
  std::vector<std::int64_t> times = {0};
  std::vector<std::uint8_t> indices = {1};
  std::vector<type> types = {{3600, 0, 0}, {7200, 1, 4}};
  std::string names = std::string{"AAA\0BBB\0", 8};
  std::vector<std::pair<std::int64_t, std::int32_t>> leaps;
  std::string footer = "\nAAA-1BBB,M3.5.0,M10.5.0/3\n";
  char version = '2';

  [[nodiscard]] std::vector<unsigned char> bytes() const {
    std::vector<unsigned char> b;
    const auto put = [&](std::uint64_t v, int size) {
      for (int i = size - 1; i >= 0; --i) {
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
      }
    };
    const auto header = [&](std::uint32_t leap_count, std::uint32_t time_count,
                            std::uint32_t type_count, std::uint32_t char_count) {
      b.insert(b.end(), {'T', 'Z', 'i', 'f', static_cast<unsigned char>(version)});
      b.insert(b.end(), 15, 0);
      put(0, 4);
      put(0, 4);
      put(leap_count, 4);
      put(time_count, 4);
      put(type_count, 4);
      put(char_count, 4);
    };
    header(0, 0, 1, 1);
    put(0, 4);  // one type, offset 0, and its name, ""
    put(0, 2);
    put(0, 1);
    header(static_cast<std::uint32_t>(leaps.size()), static_cast<std::uint32_t>(times.size()),
           static_cast<std::uint32_t>(types.size()), static_cast<std::uint32_t>(names.size()));
    for (const std::int64_t t : times) {
      put(static_cast<std::uint64_t>(t), 8);
    }
    b.insert(b.end(), indices.begin(), indices.end());
    for (const type& t : types) {
      put(static_cast<std::uint32_t>(t.offset), 4);
      b.push_back(t.dst);
      b.push_back(t.name);
    }
    b.insert(b.end(), names.begin(), names.end());
    for (const auto& [at, correction] : leaps) {
      put(static_cast<std::uint64_t>(at), 8);
      put(static_cast<std::uint32_t>(correction), 4);
    }
    b.insert(b.end(), footer.begin(), footer.end());
    return b;
  }
};

TEST(TzifReader, ARealFileIsReadAndEachOfItsTruncationsRefused) {
  for (const char* name : {"Asia/Tehran", "America/New_York", "right/Asia/Tehran"}) {
    SCOPED_TRACE(name);
    const std::vector<unsigned char> bytes = file_bytes(std::string{"/usr/share/zoneinfo/"} + name);
    ASSERT_GT(bytes.size(), 44U);
    EXPECT_TRUE(shamsi::tz_table::from_tzif(bytes));
    for (std::size_t size = 0; size < bytes.size(); ++size) {
      ASSERT_FALSE(shamsi::tz_table::from_tzif({bytes.data(), size})) << size << " bytes";
    }
  }
}

TEST(TzifReader, EachBrokenFieldIsRefused) {
  ASSERT_TRUE(shamsi::tz_table::from_tzif(crafted{}.bytes()));
  struct broken {
    const char* what;
    crafted file;
  };
  std::vector<broken> cases(9);
  cases[0].what = "version 5";
  cases[0].file.version = '5';
  cases[1].what = "a transition's type beyond the types";
  cases[1].file.indices = {2};
  cases[2].what = "a name beyond the text";
  cases[2].file.types[1].name = 8;
  cases[3].what = "a name without its NUL";
  cases[3].file.names = std::string{"AAA\0BBB", 7};
  cases[4].what = "transitions out of order";
  cases[4].file.times = {10, 5};
  cases[4].file.indices = {0, 1};
  cases[5].what = "no types";
  cases[5].file.types.clear();
  cases[5].file.indices.clear();
  cases[5].file.times.clear();
  cases[6].what = "a footer the reader does not take";
  cases[6].file.footer = "\nAAA-1BBB\n";
  cases[7].what = "a footer without its newlines";
  cases[7].file.footer = "AAA-1";
  cases[8].what = "summer time marked 2";
  cases[8].file.types[1].dst = 2;
  for (const broken& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(shamsi::tz_table::from_tzif(c.file.bytes()));
  }
}

// glibc reads any absolute path TZ names, and so does the reader; a
// relative name with a ".." component names no file, so that TZ reaches
// nothing outside TZDIR.
TEST(TzifReader, NamesThatClimbOutOfTheDirectoryAreNotRead) {
  ASSERT_EQ(::setenv("TZDIR", "/usr/share/zoneinfo/Asia", 1), 0);
  EXPECT_TRUE(shamsi::load_tz("Tehran"));
  EXPECT_TRUE(shamsi::load_tz(":Tehran"));
  EXPECT_TRUE(shamsi::load_tz("/usr/share/zoneinfo/America/New_York"));
  // UTC, named as glibc names a TZ string it cannot read: by its leading
  // letters, three or more.
  struct climbing {
    const char* tz;
    const char* abbreviation;
  };
  for (const climbing c :
       {climbing{"../America/New_York", ""}, climbing{":../America/New_York", ""},
        climbing{"Tehran/../Tehran", "Tehran"}, climbing{"Tehran/..", "Tehran"},
        climbing{"ab/../Tehran", ""}}) {
    SCOPED_TRACE(c.tz);
    const std::optional<shamsi::tz_table> t = shamsi::load_tz(c.tz);
    ASSERT_TRUE(t);
    const shamsi::tz_state s = t->state_at(1'797'935'400);
    EXPECT_EQ(s.offset, 0);
    EXPECT_EQ(s.abbreviation.view(), c.abbreviation);
  }
  ::unsetenv("TZDIR");
}

// Offsets no zone of tzdata has, one of -2^31 s (which glibc accepts) and
// ones of 100 hours and more, through the program beside GNU date on the
// same file: written whole, never cut to two digits of hours.
TEST(ZoneFile, OffsetsOfAnySizeAreWrittenWhole) {
  const std::string path = ::testing::TempDir() + "crafted_zone_" + std::to_string(::getpid());
  struct offset_case {
    std::int32_t offset;
    const char* colon_seconds;  // %::z, worked by hand: GNU date's overflows past 214,748 hours
  };
  const std::vector<offset_case> cases = {{-2'147'483'647 - 1, "-596523:14:08"},
                                          {2'147'483'647, "+596523:14:07"},
                                          {361'800, "+100:30:00"},
                                          {-361'800, "-100:30:00"},
                                          {59, "+00:00:59"}};
  for (const offset_case& c : cases) {
    SCOPED_TRACE(c.offset);
    crafted file;
    file.times.clear();
    file.indices.clear();
    file.types = {{c.offset, 0, 0}};
    file.names = std::string{"ZZZ\0", 4};
    file.footer = "\n\n";
    {
      std::ofstream out{path, std::ios::binary};
      const std::vector<unsigned char> bytes = file.bytes();
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
    const std::vector<std::string> expected =
        gnu_date::date_lines(path, {"@86400", "@1797935400"}, "+%F %T|%z|%:z|%Z");
    ASSERT_EQ(expected.size(), 2U);
    const std::optional<std::string> got = child::shell_output(
        "TZ='" + path + "' " SHAMSI_WEEKDAY_EXE " -g '+%EF %T|%z|%:z|%Z' @86400 @1797935400");
    EXPECT_EQ(got.value_or(""), expected[0] + "\n" + expected[1] + "\n");
    EXPECT_EQ(child::shell_output("TZ='" + path + "' " SHAMSI_WEEKDAY_EXE " '+%::z' @0"),
              std::string{c.colon_seconds} + "\n");
    // The answer line ends in the time and %:z.
    const std::vector<std::string> tail = gnu_date::date_lines(path, {"@1797935400"}, "+%F %T %:z");
    const std::optional<std::string> line =
        child::shell_output("TZ='" + path + "' " SHAMSI_WEEKDAY_EXE " @1797935400");
    ASSERT_EQ(tail.size(), 1U);
    EXPECT_TRUE(line && line->ends_with(tail[0] + "\n")) << line.value_or("") << tail[0];
  }
  std::remove(path.c_str());
}

}  // namespace
