// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/standard_output.h"

namespace orgalink::cli {

// A failed write of a command's results, told on standard error with the
// system's cause ("orgalink: cannot write standard output: No space left
// on device"). Returns the exit status for it, 1.
int OutputFailed(int error_number);

// The exit status of a command that wrote its results to `out`: `status`,
// unless a write failed, which is told as OutputFailed tells it and is
// never 0.
int CheckedStatus(platform::CheckedStandardOutput& out, int status);

// A command told to write over its own input, under whatever name, link or
// hard link, is refused before it reads a byte: the output would replace
// the only copy of what it was made from. Says so on standard error and
// returns the exit status for it, 2.
int RefuseOwnInput(const std::string& output);

// Sends what the C streams hold for standard output on its way now (a line
// a script waits for), keeping the cause should that fail, for
// FlushedStatus to tell at the end.
void FlushStandardOutput();

// The exit status of a command once what the C streams still hold for
// standard output has gone out: `status`, unless a write there failed, now
// or earlier, which is told as OutputFailed tells it and turns a 0 into 1.
int FlushedStatus(int status);

}  // namespace orgalink::cli
