// Runs a child process with fork and exec, and feeds and drains its pipes
// with poll.
#include "process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "exec_arguments.h"

extern char** environ;

namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

struct Pipe {
  int read = -1;
  int write = -1;
};

Pipe MakePipe() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    Fail("pipe");
  }
  return {ends[0], ends[1]};
}

void CloseFd(int& fd) {
  if (fd >= 0) {
    close(fd);
    fd = -1;
  }
}

// A regular file holding `input`, already unlinked, positioned at its start.
int InputFile(const std::string& input) {
  char path[] = "/tmp/enemy-input-XXXXXX";
  const int fd = mkostemp(path, O_CLOEXEC);
  if (fd < 0) {
    Fail("mkstemp");
  }
  unlink(path);
  for (std::size_t done = 0; done < input.size();) {
    const ssize_t n = write(fd, input.data() + done, input.size() - done);
    if (n < 0) {
      Fail("write");
    }
    done += static_cast<std::size_t>(n);
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input,
                         const ProcessOptions& options) {
  // A child that stops reading must not take the test down with it.
  std::signal(SIGPIPE, SIG_IGN);

  Pipe in;
  int inFile = -1;
  if (options.stdinKind == StdinKind::Pipe) {
    in = MakePipe();
  } else {
    inFile = InputFile(input);
  }
  Pipe out;
  int outFile = -1;
  if (options.stdoutPath.empty()) {
    out = MakePipe();
  } else if ((outFile = open(options.stdoutPath.c_str(), O_WRONLY | O_CLOEXEC)) < 0) {
    Fail("open");
  }
  Pipe err = MakePipe();

  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    environment.emplace_back(*entry);
  }
  environment.insert(environment.end(), options.environment.begin(), options.environment.end());
  std::vector<char*> envp = ExecArguments(environment);
  std::vector<std::string> args = argv;
  std::vector<char*> argp = ExecArguments(args);

  const pid_t pid = fork();
  if (pid < 0) {
    Fail("fork");
  }
  if (pid == 0) {
    std::signal(SIGPIPE, SIG_DFL);
    dup2(inFile >= 0 ? inFile : in.read, STDIN_FILENO);
    dup2(outFile >= 0 ? outFile : out.write, STDOUT_FILENO);
    dup2(err.write, STDERR_FILENO);
    execvpe(argp[0], argp.data(), envp.data());
    _exit(127);
  }
  CloseFd(in.read);
  CloseFd(inFile);
  CloseFd(out.write);
  CloseFd(outFile);
  CloseFd(err.write);
  if (in.write >= 0) {
    fcntl(in.write, F_SETFL, O_NONBLOCK);
  }

  ProcessResult result;
  std::size_t& written = result.inputWritten;
  if (in.write < 0) {
    written = input.size();
  }
  if (in.write >= 0 && input.empty()) {
    CloseFd(in.write);
  }
  const auto deadline = std::chrono::steady_clock::now() + options.timeout;
  while (out.read >= 0 || err.read >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    pollfd fds[3] = {{in.write, POLLOUT, 0}, {out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
    if (poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR) {
      Fail("poll");
    }
    if (fds[0].revents != 0) {
      const ssize_t n = write(in.write, input.data() + written, input.size() - written);
      if (n > 0) {
        written += static_cast<std::size_t>(n);
      }
      if ((n < 0 && errno != EAGAIN) || written == input.size()) {
        CloseFd(in.write);  // all written, or the program has stopped reading
      }
    }
    char buffer[65536];
    if (fds[1].revents != 0) {
      const ssize_t n = read(out.read, buffer, sizeof buffer);
      if (n > 0) {
        result.out.append(buffer, static_cast<std::size_t>(n));
      }
      if (n <= 0 || (options.stdoutLimit != 0 && result.out.size() >= options.stdoutLimit)) {
        CloseFd(out.read);
      }
    }
    if (fds[2].revents != 0) {
      const ssize_t n = read(err.read, buffer, sizeof buffer);
      if (n > 0) {
        result.err.append(buffer, static_cast<std::size_t>(n));
      } else {
        CloseFd(err.read);
      }
    }
  }
  CloseFd(in.write);
  CloseFd(out.read);
  CloseFd(err.read);

  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      Fail("wait4");
    }
  }
  result.maxRssKib = usage.ru_maxrss;
  if (WIFEXITED(status)) {
    result.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}
