// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

#include "platform/unique_fd.h"

namespace orgalink::platform {

// A file that entries are appended to, held open between them. Each Append
// hands its bytes to the system at once, so that what was appended is in the
// file even if the program stops right after. A file removed or renamed away
// while held is opened anew under its name, as a writer that opened it for
// every entry would.
class AppendFile {
 public:
  AppendFile() = default;
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // Lets go of the current file; the next Append opens `path`.
  void SetPath(std::string path);
  const std::string& Path() const { return path_; }

  // Opens the file now and empties it where it stands: a regular file is
  // truncated, keeping its permissions and every other name it has; a
  // symbolic link's target is the file; a device or FIFO is written as it
  // is (a FIFO once it has a reader). Nothing is ever removed or put in its
  // place, and a file not there yet is made by the first Append. True when
  // earlier contents were discarded.
  bool StartAfresh();

  // Appends to the file, created when missing (readable by its owner alone:
  // a log shows every record that crossed the line). False when it cannot
  // be opened or written; the next call tries again.
  bool Append(const char* data, std::size_t size);

 private:
  bool Open(int flags);
  bool StillNamed() const;

  std::string path_;
  UniqueFd fd_;
};

}  // namespace orgalink::platform
