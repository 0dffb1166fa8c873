// SPDX-License-Identifier: GPL-3.0-or-later
// A script that asked for --json gets one object even when the command line
// itself could not be understood.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/run_program.h"

namespace orgalink {
namespace {

using testsupport::RunProgram;

TEST(JsonUsageError, IsOneObjectWithStatusTwoAndTheParsersComplaint) {
  const struct Case {
    std::vector<std::string> args;
    const char* command;  // null: refused before a command was known
    const char* cause;
  } cases[] = {
      {{"restore", "--json", "--frobnicate", "a.bkf"}, "restore", "--frobnicate"},
      {{"backup", "--json", "--baud"}, "backup", "--baud"},
      {{"verify", "--json", "--echo", "7", "a.bkf"}, "verify", "--echo"},
      {{"verify", "--json", "--to-command", "-5", "a.bkf"}, "verify", "--to-command"},
      {{"bakup", "--json"}, nullptr, "unknown command 'bakup' (did you mean backup?)"},
      {{"--json", "backup"}, nullptr, "put --json after backup"},
  };
  for (const Case& c : cases) {
    const auto result = RunProgram(ORGALINK_CLI, c.args);
    EXPECT_EQ(result.exit_code, 2) << c.cause << result.err;
    const auto object = nlohmann::json::parse(result.out, nullptr, false);
    ASSERT_TRUE(object.is_object()) << c.cause << ": " << result.out;
    if (c.command == nullptr) {
      EXPECT_TRUE(object["command"].is_null()) << result.out;
    } else {
      EXPECT_EQ(object["command"], c.command);
    }
    EXPECT_EQ(object["ok"], false);
    EXPECT_EQ(object["exitStatus"], 2);
    ASSERT_TRUE(object["cause"].is_string()) << result.out;
    EXPECT_NE(object["cause"].get<std::string>().find(c.cause), std::string::npos) << result.out;
    // The person at the terminal still reads the usage on standard error.
    EXPECT_NE(result.err.find("Usage: orgalink"), std::string::npos) << result.err;
  }
  // Without --json, nothing goes to standard output.
  EXPECT_EQ(RunProgram(ORGALINK_CLI, {"restore", "--frobnicate", "a.bkf"}).out, "");
}

}  // namespace
}  // namespace orgalink
