// SPDX-License-Identifier: GPL-3.0-or-later
#include "output_check.h"

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "platform/file_system.h"

namespace orgalink::cli {

int OutputFailed(int error_number) {
  std::fprintf(stderr, "orgalink: cannot write standard output: %s\n",
               platform::ErrorText(error_number).c_str());
  return 1;
}

int RefuseOwnInput(const std::string& output) {
  std::fprintf(stderr,
               "orgalink: %s is the input itself; nothing was read or written: name another "
               "output\n",
               output.c_str());
  return 2;
}

namespace {

// The cause of the first failed flush of standard output: the stream
// itself keeps only the mark that one failed.
std::atomic<int> flush_error{0};

void Flush() {
  errno = 0;
  if (std::fflush(stdout) == 0) return;
  int none = 0;
  flush_error.compare_exchange_strong(none, errno != 0 ? errno : EIO);
}

}  // namespace

void FlushStandardOutput() {
  Flush();
}

int FlushedStatus(int status) {
  Flush();
  if (!std::ferror(stdout)) return status;
  // A write within printf that failed leaves no cause behind at all.
  const int error = flush_error.load();
  OutputFailed(error != 0 ? error : EIO);
  return status != 0 ? status : 1;
}

int CheckedStatus(platform::CheckedStandardOutput& out, int status) {
  const int error = out.Finish();
  if (error == 0) return status;
  OutputFailed(error);
  return status != 0 ? status : 1;
}

}  // namespace orgalink::cli
