// Dates from a stream, one a line, answered as they come.
#pragma once

#include "dates.hpp"
#include "format.hpp"
#include "io.hpp"

namespace shamsi {

enum class batch_end { input_ended, read_failed, write_failed };

struct batch_outcome {
  batch_end end = batch_end::input_ended;
  int error = 0;             // errno of the failed read or write
  bool any_refused = false;  // some line named no date
};

// Answers every line of in: an answer in the style on out for a date, a message
// naming the line on err for anything else; lines of blanks are skipped.
// A line may end in a carriage return and have blanks around the date.
// Reads and writes in blocks, holding at most one block of input, and
// writes out all pending output before each read.
[[nodiscard]] batch_outcome answer_lines(byte_input& in, output_buffer& out, output_buffer& err,
                                         date_kind kind, today_source today,
                                         answer_style style = {}) noexcept;

// Writes "shamsi-weekday: <what>: <reason>\n" to err. The answers held in
// out go first, so that where both streams meet, on a terminal or in one
// file, the message comes after the answers to the dates before it; what
// err holds thus always precedes what out holds, and is flushed first.
void complain(output_buffer& out, output_buffer& err, std::string_view what,
              std::string_view reason) noexcept;

}  // namespace shamsi
