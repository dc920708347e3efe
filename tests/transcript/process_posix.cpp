// Runs a child process with fork and exec, and feeds and drains its pipes
// with poll.
#include "process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "exec_arguments.h"
#include "file_descriptor.h"

namespace {

// Builds the message from errno, so it must be called straight after the failing call, before
// anything else can change errno.
[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

struct Pipe {
  FileDescriptor read;
  FileDescriptor write;
};

// A pipe that the started program inherits neither end of: it gets its own
// end through dup2 alone.
Pipe MakePipe() {
  int ends[2];
  if (pipe(ends) != 0) {
    Fail("pipe");
  }
  // Both ends are owned before the fcntl checks, so if Fail throws, the Pipe's destructors close
  // them.
  Pipe made{FileDescriptor(ends[0]), FileDescriptor(ends[1])};
  if (!SetCloseOnExec(ends[0]) || !SetCloseOnExec(ends[1])) {
    Fail("fcntl");
  }
  return made;
}

// A regular file holding `input`, already unlinked, positioned at its start.
FileDescriptor InputFile(const std::string& input) {
  // mkstemp fills in the Xs in place, so `path` holds the real name for the unlink below.
  char path[] = "/tmp/enemy-input-XXXXXX";
  FileDescriptor file(mkstemp(path));
  if (!file.IsOpen()) {
    Fail("mkstemp");
  }
  // Once unlinked, the file lasts only while a descriptor is open, and the child's dup2 copy keeps
  // it alive after the harness closes its own.
  unlink(path);
  if (!SetCloseOnExec(file.Get())) {
    Fail("fcntl");
  }
  for (std::size_t done = 0; done < input.size();) {
    const ssize_t n = write(file.Get(), input.data() + done, input.size() - done);
    if (n < 0) {
      Fail("write");
    }
    done += static_cast<std::size_t>(n);
  }
  // The child's standard input shares this file offset through dup2, so rewinding makes it read
  // from the first byte.
  lseek(file.Get(), 0, SEEK_SET);
  return file;
}

FileDescriptor OutputFile(const std::string& path) {
  FileDescriptor file(open(path.c_str(), O_WRONLY));
  if (!file.IsOpen()) {
    Fail("open");
  }
  if (!SetCloseOnExec(file.Get())) {
    Fail("fcntl");
  }
  return file;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input,
                         const ProcessOptions& options) {
  // A child that stops reading must not take the test down with it.
  std::signal(SIGPIPE, SIG_IGN);

  Pipe in;
  FileDescriptor inFile;
  if (options.stdinKind == StdinKind::Pipe) {
    in = MakePipe();
  } else {
    inFile = InputFile(input);
  }
  Pipe out;
  FileDescriptor outFile;
  if (options.stdoutPath.empty()) {
    out = MakePipe();
  } else {
    outFile = OutputFile(options.stdoutPath);
  }
  Pipe err = MakePipe();

  // ExecArguments needs non-const strings, and `args` must outlive `argp` up to execvp.
  std::vector<std::string> args = argv;
  std::vector<char*> argp = ExecArguments(args);

  const pid_t pid = fork();
  if (pid < 0) {
    Fail("fork");
  }
  if (pid == 0) {
    // An ignored SIGPIPE would survive exec, so the child gets the default back.
    std::signal(SIGPIPE, SIG_DFL);
    dup2(inFile.IsOpen() ? inFile.Get() : in.read.Get(), STDIN_FILENO);
    dup2(outFile.IsOpen() ? outFile.Get() : out.write.Get(), STDOUT_FILENO);
    dup2(err.write.Get(), STDERR_FILENO);
    execvp(argp[0], argp.data());
    // Reached only when exec failed; _exit skips the destructors and flushes of the copied harness
    // state.
    _exit(127);
  }
  // The child's ends now belong to the child alone: once it ends, the
  // harness's writes fail and its reads find the end.
  in.read.Close();
  inFile.Close();
  out.write.Close();
  outFile.Close();
  err.write.Close();
  if (in.write.IsOpen()) {
    // Non-blocking, so a full pipe gives a partial write or EAGAIN instead of stalling the drain
    // of output and error.
    fcntl(in.write.Get(), F_SETFL, O_NONBLOCK);
  }

  ProcessResult result;
  std::size_t& written = result.inputWritten;
  // File input was written whole before the fork.
  if (!in.write.IsOpen()) {
    written = input.size();
  }
  // Closing at once shows the child end of input; a closed FileDescriptor reports -1, which poll
  // passes over with revents 0.
  if (input.empty()) {
    in.write.Close();
  }
  const auto deadline = std::chrono::steady_clock::now() + options.timeout;
  // Only the output ends keep the loop going; an unwritten input does not.
  while (out.read.IsOpen() || err.read.IsOpen()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    pollfd fds[3] = {
        {in.write.Get(), POLLOUT, 0}, {out.read.Get(), POLLIN, 0}, {err.read.Get(), POLLIN, 0}};
    // After EINTR the loop goes round again and recomputes the time left.
    if (poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR) {
      Fail("poll");
    }
    if (fds[0].revents != 0) {
      const ssize_t n = write(in.write.Get(), input.data() + written, input.size() - written);
      if (n > 0) {
        written += static_cast<std::size_t>(n);
      }
      // With SIGPIPE ignored, a child that has ended or closed its input gives EPIPE here, which
      // closes the end; EAGAIN keeps it.
      if ((n < 0 && errno != EAGAIN) || written == input.size()) {
        in.write.Close();  // all written, or the program has stopped reading
      }
    }
    char buffer[65536];
    if (fds[1].revents != 0) {
      const ssize_t n = read(out.read.Get(), buffer, sizeof buffer);
      if (n > 0) {
        result.out.append(buffer, static_cast<std::size_t>(n));
      }
      // With stdoutLimit 10 and a 4096-byte read, all 4096 bytes are kept and then the end closes,
      // so later writes by the child fail.
      if (n <= 0 || (options.stdoutLimit != 0 && result.out.size() >= options.stdoutLimit)) {
        out.read.Close();
      }
    }
    if (fds[2].revents != 0) {
      const ssize_t n = read(err.read.Get(), buffer, sizeof buffer);
      if (n > 0) {
        result.err.append(buffer, static_cast<std::size_t>(n));
      } else {
        err.read.Close();
      }
    }
  }
  // After a timeout these ends may still be open.
  in.write.Close();
  out.read.Close();
  err.read.Close();

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      Fail("waitpid");
    }
  }
  // A signalled child leaves exitStatus at -1.
  if (WIFEXITED(status)) {
    result.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}
