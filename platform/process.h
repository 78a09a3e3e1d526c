// Process end for the big-number library.
#pragma once

namespace BigArith::Platform {

// Writes pending standard output, then ends the process with Status.
[[noreturn]] void Halt(int Status);

// Ends the process at once after a failure the program cannot go on from:
// pending standard output is written if it can be, then the one line
// "Runtime error <Status>: <What>" goes to standard error and the process ends
// with Status.
[[noreturn]] void RunError(int Status, const char* What);

}  // namespace BigArith::Platform
