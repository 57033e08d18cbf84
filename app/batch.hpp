// Dates from a stream, one a line, answered as they come.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "messages/messages.hpp"
#include "output/io.hpp"
#include "reading/dates.hpp"
#include "reading/moment.hpp"
#include "writing/format.hpp"

namespace shamsi {

enum class batch_end { input_ended, read_failed, write_failed };

struct batch_outcome {
  batch_end end = batch_end::input_ended;
  int error = 0;             // errno of the failed read or write
  bool any_refused = false;  // some line named no date
};

// The most bytes a line's text may have, once its line end and the blanks
// around it are off: a longer line is refused as too long to be a date,
// whatever its text and however the reads deliver it. "۱۴۰۵/۱۰/۰۱" is 18
// bytes; 256 leave room for zeros in front of the numbers.
inline constexpr std::size_t longest_line = 256;

// Answers every line of in: an answer in the style on out for each day a
// line names (a date, a counted date or a range of days), a message
// naming the line on err for anything else; lines of blanks are skipped.
// A line may end in a carriage return and have blanks around the date; a
// UTF-8 byte-order mark before the first line is skipped. Reads and writes
// in blocks, holding at most one block of input, and writes out all
// pending output before each read. Stops at once when a write of out
// fails, reading and answering nothing more; a message that err cannot
// take is lost, and the lines go on being answered (err.error() tells).
// The run's notes are written once for the run: notes, or the call's own
// when it is nullptr. Instants are read too, in the context's zone and
// clock: a line that names one is answered as an instant. With a
// placeholder, a refused line also writes it and a line feed on out, in
// the line's place, so that the answers stay one a line (--placeholder).
[[nodiscard]] batch_outcome answer_lines(
    byte_input& in, output_buffer& out, output_buffer& err, const moment_context& context,
    answer_style style = {}, run_notes* notes = nullptr,
    std::optional<std::string_view> placeholder = std::nullopt) noexcept;

// The same, reading into the block given, for tests and fuzzers that
// want blocks smaller than the program's 64 KiB: its last line_block_slack
// bytes are room for the reader to look past the input, and the bytes
// before them at least min_line_block.
inline constexpr std::size_t line_block_slack = 16;
inline constexpr std::size_t min_line_block = 2 * (longest_line + 1);
[[nodiscard]] batch_outcome answer_lines(
    byte_input& in, output_buffer& out, output_buffer& err, const moment_context& context,
    std::span<char> block, answer_style style = {}, run_notes* notes = nullptr,
    std::optional<std::string_view> placeholder = std::nullopt) noexcept;

}  // namespace shamsi
