// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/open_for_writing.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>

namespace orgalink::platform {

namespace {

// Nothing tells a would-be writer that a reader has come, so the open is
// tried again after this long; a stop request ends the pause at once.
constexpr int kReaderLookMs = 50;

bool IsFifo(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// False once `wake_fd` has turned readable within the pause.
bool PauseUnlessWoken(int wake_fd) {
  pollfd wake{wake_fd, POLLIN, 0};
  return poll(&wake, 1, kReaderLookMs) <= 0 || wake.revents == 0;
}

}  // namespace

UniqueFd OpenForWriting(const std::string& path, int flags, int wake_fd, int* error_number) {
  auto fail = [error_number](int error) {
    if (error_number != nullptr) *error_number = error;
    return UniqueFd();
  };
  for (;;) {
    // Without O_NONBLOCK a FIFO with no reader holds the caller in open().
    UniqueFd fd(open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | flags, 0600));
    if (fd.Valid()) {
      const int status = fcntl(fd.Get(), F_GETFL);
      if (status < 0 || fcntl(fd.Get(), F_SETFL, status & ~O_NONBLOCK) < 0) return fail(errno);
      return fd;
    }
    if (errno == EINTR) continue;
    // ENXIO is also what a socket gives, which no wait would ever open.
    if (errno != ENXIO || !IsFifo(path)) return fail(errno);
    if (!PauseUnlessWoken(wake_fd)) return fail(ECANCELED);
  }
}

}  // namespace orgalink::platform
