// The polar ordination run of endpointord7, callable in-process (the
// module's exported entry ENDPOINTORD7 calls it). Reads TAVREL7.OPT,
// WORK.QEL and, for subjective endpoints, CHOICES.TMP from the current
// folder; leaves RESULT.TXT, GRAPHROW.GPH, GRAPHCOL.GPH (on request) and
// TAVREL.ERR on failure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace endpointord {

void runEndpointOrd();

// READCHOICES: up to count names from CHOICES.TMP, the first 12 characters
// of each line blank-padded; names not read stay blank. Status (also
// returned): 0; 59 no such file (reported); 1 a line that cannot be read
// (reported with file code 7).
std::int32_t READCHOICES(std::vector<std::string>& names, std::int32_t count, std::int32_t& readCount,
                         std::int32_t& status);

// FINDLABEL: the 0-based index of the first row whose 12-character name
// equals label (blank-padded, case-sensitive); otherwise status 58,
// reported.
std::int32_t FINDLABEL(const std::vector<std::string>& rowNames, const std::string& label,
                       std::int32_t& index, std::int32_t& status);

} // namespace endpointord
