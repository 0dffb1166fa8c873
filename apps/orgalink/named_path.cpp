// SPDX-License-Identifier: GPL-3.0-or-later
#include "named_path.h"

#include <string>

namespace orgalink::cli {

CLI::Validator NamedPath() {
  return CLI::Validator(
      [](const std::string& path) {
        return path.empty() ? std::string(
                                  "an empty name names nothing; leave the option out "
                                  "for the usual one")
                            : std::string();
      },
      "", "named path");
}

}  // namespace orgalink::cli
