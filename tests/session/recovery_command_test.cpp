// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/recovery_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ui/shell_word.h"

namespace orgalink {
namespace {

TEST(ShellWord, QuotesWhatAShellWouldSplitOrExpand) {
  const struct {
    const char* word;
    const char* quoted;
  } cases[] = {
      {"/home/me/DATA/a.bkf", "/home/me/DATA/a.bkf"},
      {"COM1", "COM1"},
      {"sim:E+", "sim:E+"},
      {"/home/me/my backups/a.bkf", "'/home/me/my backups/a.bkf'"},
      {"Expense Category", "'Expense Category'"},
      {"it's", "'it'\\''s'"},
      {"$HOME", "'$HOME'"},
      {"~/a", "'~/a'"},
      {"", "''"},
  };
  for (const auto& c : cases) EXPECT_EQ(ui::ShellWord(c.word), c.quoted) << c.word;
}

TEST(RecoveryCommand, NamesTheSameApplicationPortAndSettings) {
  const std::string here = std::filesystem::current_path().string();
  session::SessionRequest all;
  EXPECT_EQ(session::RecoveryCommand(all, "/d/before.bkf"), "orgalink restore --yes /d/before.bkf");

  session::SessionRequest one;
  one.application = "Expense Category";
  one.linkOptions = {{"--port", "/dev/ttyUSB0"},
                     {"--settings", "o.ini", true},
                     {"--data-dir", "/usr/share/orgalink/", true}};
  EXPECT_EQ(session::RecoveryCommand(one, "my backups/before.bkf"),
            "orgalink restore --yes --app 'Expense Category' --port /dev/ttyUSB0 --settings " +
                ui::ShellWord(here + "/o.ini") + " --data-dir /usr/share/orgalink/ " +
                ui::ShellWord(here + "/my backups/before.bkf"));
}

// Every option that shaped the link goes into the command as given, in
// its order; only files and folders are made absolute.
TEST(RecoveryCommand, CarriesEveryLinkOptionAsGiven) {
  session::SessionRequest request;
  request.linkOptions = {{"--port", "sim:E+"},     {"--device-code", "1"},
                         {"--baud", "38400"},      {"--echo", "0"},
                         {"--quiet-window", "25"}, {"--to-command", "5"},
                         {"--to-data", "7"},       {"--to-multiplier", "3"},
                         {"--tel-min", "4"},       {"--settings", "/etc/o rg.ini", true}};
  EXPECT_EQ(session::RecoveryCommand(request, "/d/b.bkf"),
            "orgalink restore --yes --port sim:E+ --device-code 1 --baud 38400 --echo 0 "
            "--quiet-window 25 --to-command 5 --to-data 7 --to-multiplier 3 --tel-min 4 "
            "--settings '/etc/o rg.ini' /d/b.bkf");
}

}  // namespace
}  // namespace orgalink
