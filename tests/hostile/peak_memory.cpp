// peak_memory REPORT COMMAND...: runs COMMAND and writes its peak resident set
// in KiB to the file REPORT, then ends as COMMAND ended.
//
// A test cannot measure this itself: whatever a big test process forks or
// vforks carries the test's own resident set into the child's peak. This
// small process forks from its own small image instead.
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Linux can end the command with this process, so that a test's timeout
// ends the command too; elsewhere a timed-out command runs on to its end.
#if __has_include(<sys/prctl.h>)
#include <sys/prctl.h>
#endif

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
  [[maybe_unused]] const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    return 2;
  }
  if (pid == 0) {
#ifdef PR_SET_PDEATHSIG
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
      _exit(127);  // this process has already ended
    }
#endif
    std::fclose(report);
    execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    _exit(127);
  }
  // The command alone holds the standard streams: a pipe closes when it ends.
  close(STDIN_FILENO);
  close(STDOUT_FILENO);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      std::perror("waitpid");
      return 2;
    }
  }
  // The largest of the children waited for: the command is the only one.
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  std::fprintf(report, "%ld\n", usage.ru_maxrss);
  std::fclose(report);
  if (WIFSIGNALED(status)) {
    std::signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
