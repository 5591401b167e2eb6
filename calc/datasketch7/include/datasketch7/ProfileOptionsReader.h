// The options of a data set profile: the version and description of
// TAVREL7.OPT and the advisor's answers in ADVISOR7.OPT.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace datasketch {

struct ProfileOptions {
    std::string version = std::string(20, ' ');
    std::string description = std::string(80, ' ');
    std::array<std::int32_t, 54> advisorInts{};     // items 1..53 that hold integers
    std::string mainPath = std::string(240, ' ');   // advisor item 7
    std::string secondPath = std::string(240, ' '); // advisor item 8
};

// The advisor answers file of the work folder, whatever the letter case of
// its name; empty when there is none.
std::string findAdvisorFile();

// READPROFOPTS: ierr 0 when every value was read; 11 no TAVREL7.OPT; 1 with
// file code 59 no advisor file; 15 with file code 6 and row = item number
// (advisor item k counts as k + 1) when a value cannot be read, which is
// also noted in TMPERR.TXT. Reports nothing.
void READPROFOPTS(std::int32_t& ierr, std::int32_t& fileCode, std::int32_t& row, ProfileOptions& options);

} // namespace datasketch
