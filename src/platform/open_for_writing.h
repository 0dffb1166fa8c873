// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/unique_fd.h"

namespace orgalink::platform {

// Opens `path` for writing, O_WRONLY with `flags` (O_APPEND, O_CREAT, which
// makes a file readable by its owner alone), and never blocks in open(),
// where no signal could reach the program: a FIFO that has no reader yet
// is waited for in poll() on `wake_fd` (a cancel token's; -1 for none),
// and the wait ends with ECANCELED once that turns readable. The
// descriptor returned blocks in its writes as an ordinary one does. An
// invalid descriptor, with the error number in `error_number`, on failure.
UniqueFd OpenForWriting(const std::string& path, int flags, int wake_fd, int* error_number);

}  // namespace orgalink::platform
