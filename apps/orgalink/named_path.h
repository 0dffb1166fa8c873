// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <CLI/CLI.hpp>

namespace orgalink::cli {

// For an option that names a file or folder to use in place of the usual
// one: an empty value is a usage error rather than "the usual one", since it
// is mostly a shell variable that was never set, and the usual folder is
// then not the one the user meant.
CLI::Validator NamedPath();

}  // namespace orgalink::cli
