// SPDX-License-Identifier: GPL-3.0-or-later
// What a backup, a restore, an export and the log leave behind is for the
// user's eyes only; history lists it and prune thins it out, in the
// commands a user runs against the simulated organizer.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace orgalink {
namespace {

namespace fs = std::filesystem;
using testsupport::RunningProgram;
using testsupport::RunProgram;

// A sound archive of one Memo record: prune counts only archives a restore
// would take.
const std::string kArchive(
    "IM2BK0\x02\x00\x01\x03\x00\x01"
    "ABC\xFF",
    16);

// Every file and folder under `root`, with each file's bytes.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    tree[entry.path().string()] =
        entry.is_regular_file() ? testsupport::ReadFile(entry.path().string()) : "(folder)";
  }
  return tree;
}

// Today's dated name, as the program gives it.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", std::localtime(&now));
  return text;
}

unsigned Mode(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// The simulated organizer and the settings live in the test's own folder,
// none of whose folders exists yet.
class HistoryPruneCommandTest : public testing::Test {
 protected:
  HistoryPruneCommandTest() : umask_(::umask(0)) {
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  }
  ~HistoryPruneCommandTest() override {
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    ::umask(umask_);
  }
  std::vector<std::filesystem::path> Archives() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(backupDir)) {
      found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  // Nothing may rely on the umask to keep the organizer's data private.
  mode_t umask_;
  testsupport::TempDir dir;
  std::string data = dir.File("data");
  std::string config = dir.File("config");
  std::filesystem::path backupDir = std::filesystem::path(data) / "orgalink" / "DATA";
  std::string log = dir.File("comm.log");

  void PutArchives(const std::vector<std::string>& names) const {
    fs::create_directories(backupDir);
    for (const std::string& name : names) std::ofstream(backupDir / name) << kArchive;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const fs::path& path : Archives()) names.push_back(path.filename().string());
    return names;
  }
  // Runs `args`, which must be refused with 2 at once, naming `cause` on
  // standard error, with nothing under the test's folder changed.
  void ExpectRefusedAtOnce(const std::vector<std::string>& args, const std::string& cause,
                           const std::string& what) const {
    const auto before = Tree(dir.path());
    RunningProgram program(ORGALINK_CLI, args);
    const auto ended = program.WaitAtMost(std::chrono::seconds(30));
    ASSERT_TRUE(ended.has_value()) << what << ": " << args[0] << " was not refused";
    EXPECT_EQ(ended->exit_code, 2) << what << ": " << args[0] << ended->err;
    EXPECT_NE(ended->err.find(cause), std::string::npos) << what << ": " << args[0] << ended->err;
    EXPECT_EQ(Tree(dir.path()), before) << what << ": " << args[0];
  }
};

TEST_F(HistoryPruneCommandTest, WhatTheCommandsCreateIsPrivateAndHistoryAndPruneSeeIt) {
  const auto backup = RunProgram(ORGALINK_CLI, {"backup", "--port", "sim", "--log", log});
  ASSERT_EQ(backup.exit_code, 0) << backup.err << testsupport::ReadFile(log);
  const auto restore =
      RunProgram(ORGALINK_CLI, {"restore", "--yes", "--port", "sim", Archives().front()});
  ASSERT_EQ(restore.exit_code, 0) << restore.err;
  const std::string exported = dir.File("contents.json");
  const auto exporting = RunProgram(ORGALINK_CLI, {"export", Archives().front(), "-o", exported});
  ASSERT_EQ(exporting.exit_code, 0) << exporting.err;

  const std::vector<std::filesystem::path> archives = Archives();
  ASSERT_EQ(archives.size(), 2u);
  EXPECT_EQ(archives[1].filename().string().rfind("before-restore-", 0), 0u) << archives[1];
  for (const std::filesystem::path& file :
       {archives[0], archives[1], std::filesystem::path(exported), std::filesystem::path(log)}) {
    EXPECT_EQ(Mode(file), 0600u) << file;
  }
  for (const std::filesystem::path& folder :
       {backupDir, backupDir.parent_path(), std::filesystem::path(data)}) {
    EXPECT_EQ(Mode(folder), 0700u) << folder;
  }
  const std::filesystem::path settings =
      std::filesystem::path(config) / "orgalink" / "Orgalink.ini";
  if (std::filesystem::exists(settings)) {
    EXPECT_EQ(Mode(settings), 0600u);
    EXPECT_EQ(Mode(settings.parent_path()), 0700u);
  }

  // The safety copy holds what the backup read, so nothing changed.
  const auto history = RunProgram(ORGALINK_CLI, {"history", "--json"});
  ASSERT_EQ(history.exit_code, 0) << history.err;
  const nlohmann::json listed = nlohmann::json::parse(history.out);
  EXPECT_EQ(listed["folder"], backupDir.string());
  ASSERT_EQ(listed["archives"].size(), 2u);
  EXPECT_EQ(listed["archives"][0]["kind"], "safety") << history.out;
  EXPECT_EQ(listed["archives"][0]["comparedWith"], archives[0].filename().string());
  EXPECT_EQ(listed["archives"][0]["applications"][0],
            nlohmann::json::parse(R"({"application": "Telephone", "code": 5, "records": 24,
                                      "added": 0, "removed": 0})"));

  const auto none = RunProgram(ORGALINK_CLI, {"prune"});
  EXPECT_EQ(none.exit_code, 2);
  EXPECT_NE(none.err.find("nothing removed"), std::string::npos) << none.err;
  const auto pruned = RunProgram(ORGALINK_CLI, {"prune", "--keep-last", "1", "--keep-safety", "0"});
  EXPECT_EQ(pruned.exit_code, 0) << pruned.err;
  EXPECT_EQ(pruned.out, "pruning " + backupDir.string() + "\nremoved " + archives[1].string() +
                            "\nkept 1 of 2 archives in " + backupDir.string() + "\n");
  EXPECT_EQ(Archives(), std::vector<std::filesystem::path>{archives[0]});
}

// A settings file that cannot be read names no backup folder, and the
// default one is not the folder the user meant: every command that reads the
// settings refuses it before it touches any folder, the default one holding
// archives included. So too an empty name, an unset shell variable's.
TEST_F(HistoryPruneCommandTest, SettingsThatCannotBeReadAndEmptyNamesAreRefusedBeforeAnything) {
  PutArchives({"20200101.bkf", "20200102.bkf", "before-restore-20200101-080000.bkf"});
  const std::string archive = (backupDir / "20200102.bkf").string();
  const std::string large = dir.File("large.ini");
  std::ofstream(large) << "[Path]\nBackupDir=" << dir.File("elsewhere") << "\n"
                       << std::string(1 << 20, ';') << "\n";
  const std::string folder = dir.File("folder.ini");
  fs::create_directory(folder);
  const fs::path usual = fs::path(config) / "orgalink" / "Orgalink.ini";
  fs::create_directories(usual.parent_path());

  const std::vector<std::vector<std::string>> commands = {
      {"prune", "--keep-last", "1", "--keep-safety", "0"},
      {"history"},
      {"ports"},
      {"backup", "--port", "sim"},
      {"restore", "--yes", "--port", "sim", archive},
      {"verify", "--port", "sim", archive},
      {"run-mode", "1", "--file", dir.File("run.bkf"), "--port", "sim"},
      {"detect"},
      {"watch", "--port", dir.File("no-such-device")},
  };
  struct Settings {
    const char* what;
    std::string named;  // --settings, or "" for the usual file, a folder
  };
  const Settings settings[] = {
      {"--settings over 1 MiB", large},
      {"--settings a folder", folder},
      {"the usual file a folder", ""},
  };
  for (const Settings& s : settings) {
    if (s.named.empty()) fs::create_directory(usual);
    for (std::vector<std::string> args : commands) {
      if (!s.named.empty()) args.insert(args.begin() + 1, {"--settings", s.named});
      ExpectRefusedAtOnce(args, s.named.empty() ? usual.string() : s.named, s.what);
    }
  }
  fs::remove_all(usual);

  const std::vector<std::vector<std::string>> empty = {
      {"prune", "--backup-dir", "", "--keep-last", "1", "--keep-safety", "0"},
      {"history", "--backup-dir", ""},
      {"prune", "--settings", "", "--keep-last", "1"},
      {"history", "--settings", ""},
      {"backup", "--settings", "", "--port", "sim"},
      {"ports", "--settings", ""},
  };
  for (const std::vector<std::string>& args : empty) {
    ExpectRefusedAtOnce(args, "an empty name", args[1] + " \"\"");
  }
}

// An archive dated after today (a wrong clock's) is named, kept, and takes
// no real backup's place as the newest; prune tells its folder before it
// removes anything.
TEST_F(HistoryPruneCommandTest, AFutureDatedArchiveIsKeptAndNotCounted) {
  PutArchives({"20991231.bkf", "20200101.bkf", "20200102.bkf", "20200103.bkf"});
  const std::string folder = backupDir.string();
  // Where not even the folder can be shown, nothing goes.
  const auto unseen =
      testsupport::RunAsPrinted(ORGALINK_CLI, "orgalink prune --keep-last 1 >/dev/full");
  EXPECT_EQ(unseen.exit_code, 1) << unseen.err;
  EXPECT_EQ(Names().size(), 4u);
  const auto pruned = RunProgram(ORGALINK_CLI, {"prune", "--keep-last", "1"});
  EXPECT_EQ(pruned.exit_code, 0) << pruned.err;
  EXPECT_EQ(pruned.out, "pruning " + folder + "\nremoved " + folder + "/20200101.bkf\nremoved " +
                            folder + "/20200102.bkf\nkept 2 of 4 archives in " + folder + "\n");
  EXPECT_NE(pruned.err.find(folder + "/20991231.bkf is dated after today; kept and not counted"),
            std::string::npos)
      << pruned.err;
  EXPECT_EQ(Names(), (std::vector<std::string>{"20200103.bkf", "20991231.bkf"}));
}

// With only a late backup of the day left after a prune, the next backup of
// the day is numbered above it, so that it counts as the newer one.
TEST_F(HistoryPruneCommandTest, NamesNeverGoBackAfterAPrune) {
  const std::string today = Today();
  PutArchives({today + "-5.bkf"});
  const auto backup = RunProgram(ORGALINK_CLI, {"backup", "--port", "sim", "-q"});
  ASSERT_EQ(backup.exit_code, 0) << backup.err;
  if (Today() != today) GTEST_SKIP() << "the day changed during the test";
  EXPECT_EQ(Names(), (std::vector<std::string>{today + "-5.bkf", today + "-6.bkf"}));
  const auto pruned = RunProgram(ORGALINK_CLI, {"prune", "--keep-last", "1"});
  EXPECT_EQ(pruned.exit_code, 0) << pruned.err;
  EXPECT_EQ(Names(), std::vector<std::string>{today + "-6.bkf"});
}

}  // namespace
}  // namespace orgalink
