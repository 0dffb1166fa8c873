// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace orgalink::cli {

// Whether the command line asks for its outcome as JSON: --json among the
// words before a "--" that ends the options. Read from the words themselves,
// since a command line the parser refused set no flag.
bool JsonAsked(int argc, char** argv);

// The one object a script reading --json gets for a command line that could
// not be understood: the command (null before one is known), "ok" false,
// "exitStatus" 2 and the parser's complaint as "cause". Returns the exit
// status: 2, or that of a failed write of standard output.
int PrintUsageErrorJson(const std::string& command, const std::string& cause);

}  // namespace orgalink::cli
