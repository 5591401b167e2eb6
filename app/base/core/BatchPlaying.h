// True while a batch set plays: the one mark that the batch player sets and
// that the runner, the commands' refusals and the main window read.
#pragma once

namespace tavrel::app {

bool& BatchPlaying();

} // namespace tavrel::app
