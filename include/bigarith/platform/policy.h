// The process set-up of the gcd program, offered to host programs that want
// the same. The library never calls it: a program that includes the headers
// and links the libraries keeps every signal disposition it had.
#pragma once

#include "bigarith/api.h"

namespace BigArith::Platform {

// Sets up the process the way the gcd program runs, once; further calls do
// nothing. Call it first thing in main.
//  - A keyboard interrupt (SIGINT) ends the process with exit status 255,
//    unless SIGINT was already ignored (a background job keeps ignoring it).
//    The handler only records it; the stream operation it interrupted (or
//    the next one, or the end of the process) writes the pending standard
//    output and ends the process. A write held up when it comes (a full
//    pipe, or the one-line report of a failure on standard error) is
//    finished first; a second interrupt then ends the process at once.
//  - SIGHUP, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2 and SIGALRM, where their
//    action is the default one, are honoured the same way, and the process
//    then ends by the signal itself (its default action), so the parent
//    sees it.
//  - SIGPIPE and SIGXFSZ are ignored, so a write into a pipe that nobody
//    reads, or past a file-size limit, is a reported stream failure (exit
//    status 32 or 27 and one line on standard error) instead of a silent
//    death by the signal.
BIGARITH_API void InstallConsolePolicy();

}  // namespace BigArith::Platform
