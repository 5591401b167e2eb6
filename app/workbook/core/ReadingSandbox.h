// Runs outside code that reads a file users bring (a library we cannot
// mend) in a child process that may do nothing but read and answer.
//
// Before the pass runs, the child keeps no file descriptor but its answer
// pipe (the standard ones point at /dev/null, read only), leaves no core
// dump, and puts itself under a seccomp filter that lets it open files for
// reading only, read, seek, look at files, map, release and protect
// memory, wait on futexes, write to its answer pipe alone and end. Any
// other call (a write elsewhere, a socket, a new process or program, a
// change to the file system) kills it on the spot. So whatever a crafted
// file makes the library do, it cannot reach beyond the answer, and the
// parent still checks every answer it takes.
#pragma once

#include <functional>

namespace tavrel::app {

class ReadingSandbox {
  public:
    // How the last child ended.
    enum class End {
        NotRun,     // no pipe or no process could be made
        Unconfined, // the system would not let it be confined: the pass did not run
        Answered,   // the pass ran to its end
        Killed,     // the filter killed it at a call it may not make
        Died,       // it crashed, aborted or ended with a failure status
    };

    // Runs `pass` in a confined child, which writes its answer to the
    // descriptor it is given; `take` reads that answer from the parent's
    // end of the pipe until the child closes it. True when the pass ran to
    // its end and `take` accepted what came.
    bool run(const std::function<void(int answer)>& pass, const std::function<bool(int answer)>& take);

    End end() const { return end_; }

  private:
    End end_ = End::NotRun;
};

} // namespace tavrel::app
