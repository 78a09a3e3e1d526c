// Process start-up and end for programs built on the big-number library.
#pragma once

namespace BigArith::Platform {

// Run once by the library start-up: a keyboard interrupt (SIGINT) ends the
// process with exit status 255; a write into a closed pipe becomes a write
// error instead of a silent death by SIGPIPE; pending standard output is
// written when the process ends. Signals that were set to be ignored when the
// program started stay ignored.
void StartUp();

// Writes pending standard output, then ends the process with Status.
[[noreturn]] void Halt(int Status);

// Ends the process at once after a failure the program cannot go on from:
// pending standard output is written if it can be, then the one line
// "Runtime error <Status>: <What>" goes to standard error and the process ends
// with Status.
[[noreturn]] void RunError(int Status, const char* What);

}  // namespace BigArith::Platform
