// The advisor's step keeper: told of the opening, of every step and of the
// close, it checks the node against the question file and keeps the record
// of the steps in WIZARD.LOG of the current (work) folder.
#pragma once

#include <cstdint>
#include <string>

namespace advisorcore {

// One call of the entry. `node` 0 with `state` 0 is the opening; `state` 1
// is the close; otherwise `node` is the node the chosen answer (index
// `answer`, from 0) leads to. On return `node` is the node to show, or 0
// after a failure whose message lines are in TAVREL.ERR. `queriesPath` is
// the question file beside the library.
void advisorStep(std::int32_t& node, std::int32_t answer, std::int32_t state, const std::string& queriesPath);

} // namespace advisorcore
