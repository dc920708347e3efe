#include "terminal.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "exec_arguments.h"
#include "file_descriptor.h"

namespace {

// Switches the terminal's input to raw before any program has it. The
// settings are made through the master side, which passes them on to the
// slave: opening the slave here and closing it would leave the terminal hung
// up, its master reading nothing until the program opens it again.
void MakeInputRaw(int master) {
  termios settings{};
  if (tcgetattr(master, &settings) != 0) {
    throw std::runtime_error(std::string("cannot set up the terminal: ") + std::strerror(errno));
  }
  settings.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  tcsetattr(master, TCSANOW, &settings);
}

}  // namespace

std::string RunInTerminal(const std::vector<std::string>& argv, const std::string& input,
                          const std::vector<std::string>& environment, TypedInput typed) {
  const FileDescriptor terminal(posix_openpt(O_RDWR | O_NOCTTY));
  const int master = terminal.Get();
  if (master < 0 || !SetCloseOnExec(master) || grantpt(master) != 0 || unlockpt(master) != 0) {
    throw std::runtime_error(std::string("no pseudo-terminal: ") + std::strerror(errno));
  }
  const std::string slavePath = ptsname(master);
  const winsize size{kTerminalRows, kTerminalColumns, 0, 0};
  ioctl(master, TIOCSWINSZ, &size);
  if (typed == TypedInput::Raw) {
    MakeInputRaw(master);
  }

  std::vector<std::string> args = argv;
  std::vector<char*> argp = ExecArguments(args);
  std::vector<std::string> env = environment;

  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    const int slave = open(slavePath.c_str(), O_RDWR);  // becomes the controlling terminal
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    dup2(slave, STDERR_FILENO);
    for (std::string& entry : env) {
      putenv(entry.data());
    }
    execvp(argp[0], argp.data());
    _exit(127);
  }

  // The terminal queues the typed lines until the program reads them.
  if (write(master, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    throw std::runtime_error("could not type into the terminal");
  }
  std::string shown;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    pollfd fd{master, POLLIN, 0};
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      break;
    }
    if (poll(&fd, 1, 1000) <= 0) {
      continue;
    }
    char buffer[4096];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) {
      break;  // EIO once the program has ended and the terminal is closed
    }
    shown.append(buffer, static_cast<std::size_t>(n));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return shown;
}
