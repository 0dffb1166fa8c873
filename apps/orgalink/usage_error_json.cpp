// SPDX-License-Identifier: GPL-3.0-or-later
#include "usage_error_json.h"

#include <string_view>

#include "outcome_json.h"

namespace orgalink::cli {

namespace {

constexpr int kExitUsage = 2;

}  // namespace

bool JsonAsked(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--") return false;
    if (word == "--json") return true;
  }
  return false;
}

int PrintUsageErrorJson(const std::string& command, const std::string& cause) {
  const OrderedJson object = {
      {"command", command.empty() ? OrderedJson(nullptr) : OrderedJson(command)},
      {"ok", false},
      {"exitStatus", kExitUsage},
      {"cause", cause}};
  return PrintJson(object, kExitUsage);
}

}  // namespace orgalink::cli
