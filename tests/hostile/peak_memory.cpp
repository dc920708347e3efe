// peak_memory REPORT COMMAND...: runs COMMAND and writes its peak resident set
// in KiB to the file REPORT, then ends as COMMAND ended.
//
// A test cannot measure this itself: whatever a big test process forks or
// vforks carries the test's own resident set into the child's peak. This
// small process forks from its own small image instead.
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: peak_memory REPORT COMMAND...\n");
    return 2;
  }
  std::FILE* report = std::fopen(argv[1], "w");
  if (report == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    return 2;
  }
  if (pid == 0) {
    // Killed with us, so a test's timeout ends the command too.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
      _exit(127);
    }
    std::fclose(report);
    execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    _exit(127);
  }
  // The command alone holds the standard streams: a pipe closes when it ends.
  close(STDIN_FILENO);
  close(STDOUT_FILENO);
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("wait4");
      return 2;
    }
  }
  std::fprintf(report, "%ld\n", usage.ru_maxrss);
  std::fclose(report);
  if (WIFSIGNALED(status)) {
    std::signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
