// The dialogue's texts as a user sees them, spelling and spacing included,
// written out here once for the tests that compare whole transcripts.
#pragma once

#include <string>

namespace texts {

inline const std::string prompt =
    "Please enter a date in Month/Day format by hejrishamsi cleander. \n\n";
inline const std::string again = "Please enter a date in Month/Day format,for example 9/12! \n\n";
inline const std::string sunday = "It's Sunday\n\n";
inline const std::string monday = "It's Monday\n\n";
inline const std::string tuesday = "It's Tuesday\n\n";
inline const std::string wednesday = "It's Wednesday\n\n";
inline const std::string thursday = "It's Thursday\n\n";
inline const std::string friday = "It's Friday\n\n";
inline const std::string saturday = "It's Saturday\n\n";
inline const std::string second_half = "In the second half of the year,Months have 30 days!\n\n";
inline const std::string esfand = "esfand have 29 days!\n\n";
inline const std::string esfand_30 = "esfand have 30 days!\n\n";  // in a leap year

}  // namespace texts
