// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace orgalink::platform {

// Whether both paths lead to one file, whatever the names, links or hard
// links between them: the same device and inode. False when either does
// not exist or cannot be looked at.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace orgalink::platform
