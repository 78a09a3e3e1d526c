// Test helper: runs the built program as a child process with given input.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace TestSupport {

struct ChildResult {
  std::size_t Prefill = 0;     // bytes of 'x' put into standard output before the child ran
  std::size_t ErrPrefill = 0;  // the same for standard error
  std::string Out;             // standard output
  std::string Err;             // standard error
  int Status = -1;             // exit status, or 128 + signal
};

struct ChildOptions {
  bool CloseStdin = false;             // standard input closed
  bool CloseStdout = false;            // standard output closed
  bool StdoutToDevFull = false;        // standard output is /dev/full
  bool StdoutReaderGone = false;       // standard output is a pipe nobody reads
  int SendSignalAfterStart = 0;        // a signal sent while the child waits for input
  std::vector<std::string> Env;        // extra environment entries
  std::vector<std::string> Args;       // command-line arguments after the program name
  int StdinFd = -1;                    // an open file to read from instead of the input pipe
  bool StdinNonBlocking = false;       // the input pipe is left non-blocking
  int FeedAfterMs = 0;                 // the input is written only after this long
  bool StdoutFullNonBlocking = false;  // standard output: a non-blocking pipe, filled up
  int ReadAfterMs = 0;                 // standard output is read only after this long
  bool StdoutFull = false;             // standard output: a pipe filled up, left blocking
  int InterruptsWhileWriting = 0;      // SIGINTs while the child is held up writing to a pipe
  bool StdinIsOutputPipe = false;      // standard input: the write end of the output pipe
  bool StderrFull = false;             // standard error: a pipe filled up, left blocking
  int KillAfterMs = 20000;             // a child still running after this long is killed
};

// Whether process Pid is blocked writing to a pipe (Linux: /proc/PID/wchan).
inline bool BlockedWritingToAPipe(pid_t Pid) {
  std::FILE* F = std::fopen(("/proc/" + std::to_string(Pid) + "/wchan").c_str(), "r");
  if (F == nullptr) return false;
  char Name[128] = {};
  const bool Got = std::fgets(Name, sizeof Name, F) != nullptr;
  std::fclose(F);
  return Got && std::string(Name).find("pipe_write") != std::string::npos;
}

// Whether signal Sig is in the mask of process Pid that /proc/PID/status
// gives on its line Field ("SigCgt", say).
inline bool InSignalMask(pid_t Pid, const char* Field, int Sig) {
  std::FILE* F = std::fopen(("/proc/" + std::to_string(Pid) + "/status").c_str(), "r");
  if (F == nullptr) return false;
  const std::string Format = std::string(Field) + ": %llx";
  char Line[256];
  unsigned long long Mask = 0;
  while (std::fgets(Line, sizeof Line, F) != nullptr) {
    if (std::sscanf(Line, Format.c_str(), &Mask) == 1) break;
  }
  std::fclose(F);
  return (Mask >> (Sig - 1)) & 1;
}

// Whether process Pid has a handler for signal Sig.
inline bool Catches(pid_t Pid, int Sig) {
  return InSignalMask(Pid, "SigCgt", Sig);
}

// Whether signal Sig waits to be delivered to process Pid.
inline bool Pending(pid_t Pid, int Sig) {
  return InSignalMask(Pid, "ShdPnd", Sig) || InSignalMask(Pid, "SigPnd", Sig);
}

inline ChildResult RunChild(const std::string& Program, const std::string& Input,
                            const ChildOptions& Opt = {}) {
  ChildResult Res;
  int In[2], Out[2], Err[2];
  if (pipe2(In, O_CLOEXEC) || pipe2(Out, O_CLOEXEC) || pipe2(Err, O_CLOEXEC)) return Res;
  posix_spawn_file_actions_t Fa;
  posix_spawn_file_actions_init(&Fa);
  if (Opt.CloseStdin) {
    posix_spawn_file_actions_addclose(&Fa, 0);
  } else if (Opt.StdinIsOutputPipe) {
    posix_spawn_file_actions_adddup2(&Fa, Out[1], 0);
  } else if (Opt.StdinFd >= 0) {
    posix_spawn_file_actions_adddup2(&Fa, Opt.StdinFd, 0);
  } else {
    posix_spawn_file_actions_adddup2(&Fa, In[0], 0);
  }
  if (Opt.CloseStdout) {
    posix_spawn_file_actions_addclose(&Fa, 1);
  } else if (Opt.StdoutToDevFull) {
    posix_spawn_file_actions_addopen(&Fa, 1, "/dev/full", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&Fa, Out[1], 1);
  }
  posix_spawn_file_actions_adddup2(&Fa, Err[1], 2);
  if (Opt.StdinNonBlocking) fcntl(In[0], F_SETFL, O_NONBLOCK);
  // A pipe is shared with the child: what fills it here, the child finds full.
  auto Fill = [](int Fd, bool StayNonBlocking) {
    fcntl(Fd, F_SETFL, O_NONBLOCK);
    const std::string Chunk(4096, 'x');
    std::size_t Filled = 0;
    ssize_t N;
    while ((N = write(Fd, Chunk.data(), Chunk.size())) > 0)
      Filled += static_cast<std::size_t>(N);
    if (!StayNonBlocking) fcntl(Fd, F_SETFL, 0);
    return Filled;
  };
  if (Opt.StdoutFullNonBlocking || Opt.StdoutFull) Res.Prefill = Fill(Out[1], !Opt.StdoutFull);
  if (Opt.StderrFull) Res.ErrPrefill = Fill(Err[1], false);
  if (Opt.StdoutReaderGone) close(Out[0]);
  std::vector<std::string> EnvStore;
  // The extra entries replace inherited ones of the same name.
  auto Name = [](const std::string& E) { return E.substr(0, E.find('=') + 1); };
  for (char** E = environ; *E; ++E) {
    bool Replaced = false;
    for (const std::string& X : Opt.Env)
      Replaced = Replaced || Name(X) == Name(*E);
    if (!Replaced) EnvStore.emplace_back(*E);
  }
  for (const std::string& E : Opt.Env)
    EnvStore.push_back(E);
  std::vector<char*> Envp;
  for (std::string& E : EnvStore)
    Envp.push_back(E.data());
  Envp.push_back(nullptr);
  std::string Path = Program;
  std::vector<std::string> ArgStore = Opt.Args;
  std::vector<char*> Argv{Path.data()};
  for (std::string& A : ArgStore)
    Argv.push_back(A.data());
  Argv.push_back(nullptr);
  // The child must see the default signal dispositions, whatever the test runner set.
  posix_spawnattr_t Attr;
  posix_spawnattr_init(&Attr);
  sigset_t Def;
  sigemptyset(&Def);
  sigaddset(&Def, SIGPIPE);
  sigaddset(&Def, SIGINT);
  posix_spawnattr_setsigdefault(&Attr, &Def);
  posix_spawnattr_setflags(&Attr, POSIX_SPAWN_SETSIGDEF);
  pid_t Pid;
  const int Rc = posix_spawn(&Pid, Path.c_str(), &Fa, &Attr, Argv.data(), Envp.data());
  posix_spawn_file_actions_destroy(&Fa);
  posix_spawnattr_destroy(&Attr);
  close(In[0]);
  close(Out[1]);
  close(Err[1]);
  if (Rc != 0) {
    close(In[1]);
    if (!Opt.StdoutReaderGone) close(Out[0]);
    close(Err[0]);
    return Res;
  }
  if (Opt.SendSignalAfterStart != 0) {
    // Send it once the child catches it (its start-up is done), not before.
    for (int Tries = 0; Tries < 1000 && !Catches(Pid, Opt.SendSignalAfterStart); ++Tries) {
      usleep(10 * 1000);
    }
    usleep(50 * 1000);  // and is waiting for input
    kill(Pid, Opt.SendSignalAfterStart);
  }
  // Feed the input while collecting the output, so neither side blocks.
  signal(SIGPIPE, SIG_IGN);
  fcntl(In[1], F_SETFL, O_NONBLOCK);
  std::size_t Fed = 0;
  bool InOpen = true, OutOpen = !Opt.StdoutReaderGone, ErrOpen = true;
  if (Input.empty() && Opt.SendSignalAfterStart == 0) {
    close(In[1]);
    InOpen = false;
  }
  const auto Start = std::chrono::steady_clock::now();
  auto Elapsed = [&](int Ms) {
    return std::chrono::steady_clock::now() - Start >= std::chrono::milliseconds(Ms);
  };
  auto NowMs = [&] {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - Start)
                                .count());
  };
  // Each interrupt goes once the child is held up writing and has taken the
  // one before (or anyway after 10 s, for the test to report); standard
  // output is read only 200 ms after the last one.
  int Interrupts = 0, NextInterruptAt = 0, ReadAfterMs = Opt.ReadAfterMs;
  while ((OutOpen || ErrOpen) && !Elapsed(30000)) {
    if (Interrupts < Opt.InterruptsWhileWriting && Elapsed(NextInterruptAt) &&
        ((BlockedWritingToAPipe(Pid) && !Pending(Pid, SIGINT)) || Elapsed(10000))) {
      kill(Pid, SIGINT);
      ++Interrupts;
      NextInterruptAt = NowMs() + 100;
      ReadAfterMs = NowMs() + 200;
    }
    std::vector<pollfd> P;
    const bool Feeding = Elapsed(Opt.FeedAfterMs),
               Reading = Interrupts == Opt.InterruptsWhileWriting && Elapsed(ReadAfterMs);
    if (InOpen && Feeding) P.push_back({In[1], POLLOUT, 0});
    if (OutOpen && Reading) P.push_back({Out[0], POLLIN, 0});
    if (ErrOpen && (Reading || !Opt.StderrFull)) P.push_back({Err[0], POLLIN, 0});
    if (Elapsed(Opt.KillAfterMs)) break;
    const int Got = poll(P.data(), P.size(), Feeding && Reading ? 10000 : 10);
    if (Got < 0 || (Got == 0 && Feeding && Reading)) break;
    for (const pollfd& F : P) {
      if (!F.revents) continue;
      if (F.fd == In[1]) {
        ssize_t N = write(In[1], Input.data() + Fed, Input.size() - Fed);
        if (N > 0) Fed += static_cast<std::size_t>(N);
        if (N < 0 && errno != EAGAIN) Fed = Input.size();
        if (Fed == Input.size() && Opt.SendSignalAfterStart == 0) {
          close(In[1]);
          InOpen = false;
        }
      } else {
        char Buf[65536];
        ssize_t N = read(F.fd, Buf, sizeof Buf);
        std::string& To = F.fd == Out[0] ? Res.Out : Res.Err;
        if (N > 0) {
          To.append(Buf, static_cast<std::size_t>(N));
        } else {
          (F.fd == Out[0] ? OutOpen : ErrOpen) = false;
        }
      }
    }
  }
  if (InOpen) close(In[1]);
  if (!Opt.StdoutReaderGone) close(Out[0]);
  close(Err[0]);
  int WStatus = 0;
  // A child that does not end by itself in time is killed: a hang fails the
  // test (status 128 + 9) instead of stopping it.
  while (waitpid(Pid, &WStatus, WNOHANG) == 0) {
    if (Elapsed(Opt.KillAfterMs)) {
      kill(Pid, SIGKILL);
      waitpid(Pid, &WStatus, 0);
      break;
    }
    usleep(1000);
  }
  Res.Status = WIFEXITED(WStatus) ? WEXITSTATUS(WStatus) : 128 + WTERMSIG(WStatus);
  return Res;
}

}  // namespace TestSupport
