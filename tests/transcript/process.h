// Runs a program as a child process with given standard-input bytes and
// collects what it writes. process_posix.cpp does it with fork and poll,
// process_windows.cpp with CreateProcess and threads.
#pragma once

#include <chrono>
#include <string>
#include <vector>

enum class StdinKind {
  Pipe,  // written through a pipe while the program runs, as a script would
  File,  // a regular file, as with "< file"
};

struct ProcessOptions {
  StdinKind stdinKind = StdinKind::Pipe;
  // Standard output goes to this existing file (such as /dev/full) instead of
  // a pipe.
  std::string stdoutPath;
  // Closes the reading end of standard output after this many bytes, as
  // "| head -c N" does; 0 reads everything.
  std::size_t stdoutLimit = 0;
  std::chrono::milliseconds timeout{60'000};
};

struct ProcessResult {
  std::string out;
  std::string err;
  int exitStatus = -1;    // the exit status, or -1 when a signal ended it
  int signal = 0;         // the signal that ended it, or 0; always 0 on Windows
  bool timedOut = false;  // killed after the timeout
  // How much of the input went into the pipe before the program stopped
  // reading or ended; the whole input for a file.
  std::size_t inputWritten = 0;
};

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input,
                         const ProcessOptions& options = {});

// The command line that starts `program`, one of the series, as built, or
// from the folder ENEMY_PROGRAM_DIR names, when it is set: an unpacked
// package's, say. ENEMY_PROGRAM_LAUNCHER, when set, goes in front, split at
// spaces: a checker such as "valgrind -q". Throws std::invalid_argument for a name the build
// does not know.
std::vector<std::string> ProgramCommand(const std::string& program);
