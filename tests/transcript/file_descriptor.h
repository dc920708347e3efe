// An open POSIX file descriptor with one owner, who closes it, as Handle
// does for the Windows harness's handles.
#pragma once

#include <utility>

#include <fcntl.h>
#include <unistd.h>

class FileDescriptor {
public:
  FileDescriptor() = default;
  // Takes `fd` over; a negative one, as a failed call returns, owns nothing.
  explicit FileDescriptor(int fd) : fd_(fd < 0 ? -1 : fd) {}
  ~FileDescriptor() { Close(); }

  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) {
      close(fd_);
      fd_ = -1;
    }
  }

private:
  int fd_ = -1;
};

// Keeps `fd` from the programs this process starts. The harness starts them
// from one thread, so no other start can come between opening it and this.
inline bool SetCloseOnExec(int fd) {
  const int flags = fcntl(fd, F_GETFD);
  return flags >= 0 && fcntl(fd, F_SETFD, flags | FD_CLOEXEC) == 0;
}
