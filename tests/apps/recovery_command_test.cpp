// SPDX-License-Identifier: GPL-3.0-or-later
// A restore cut off part-way prints the command that puts the organizer's
// contents back; run through a shell exactly as printed, it does, whatever
// the restore addressed and wherever its safety archive lies.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "support/run_program.h"
#include "support/simulator_process.h"
#include "support/temp_dir.h"

namespace orgalink {
namespace {

using testsupport::RunAsPrinted;
using testsupport::RunProgram;
using testsupport::SimulatorProcess;

constexpr const char* kSample = ORGALINK_SOURCE_DIR "/data/sample_organizer.bkf";

struct RecoveryCase {
  const char* name;
  const char* variant;
  // The --app of the failed restore; empty for every application.
  const char* app;
  const char* backupDir;
};

// The organizer's contents before the failed restore: the sample less a
// record of each application, with only the memos short enough for one
// packet each, so that the packets of a transfer can be counted. Written as
// the simulator's state file; returns the records per application name.
std::map<std::string, int> WriteOrganizerBefore(const testsupport::TempDir& dir,
                                                const std::string& path) {
  const std::string json = dir.File("sample.json");
  EXPECT_EQ(RunProgram(ORGALINK_CLI, {"export", kSample, "-o", json}).exit_code, 0);
  nlohmann::json contents = nlohmann::json::parse(testsupport::ReadFile(json));
  std::map<std::string, int> counts;
  for (auto& section : contents["sections"]) {
    auto& records = section["records"];
    const std::string name = section["application"];
    if (name == "Memo") {
      nlohmann::json shortOnes = nlohmann::json::array();
      for (const auto& record : records) {
        if (record.dump().size() < 200) shortOnes.push_back(record);
      }
      records = shortOnes;
    } else if (name != "Expense Category") {
      records.erase(records.begin());
    }
    counts[name] = static_cast<int>(records.size());
  }
  std::ofstream(dir.File("before.json")) << contents.dump();
  EXPECT_EQ(
      RunProgram(ORGALINK_CLI, {"import", dir.File("before.json"), "-o", path, "--scramble", "0"})
          .exit_code,
      0);
  return counts;
}

// The simulator counts the packets of a session, sent and taken. The
// failing one cuts the line once the safety copy has taken every packet of
// what the restore addresses and the restore has sent one record; the
// expense category table, one packet, is cut as it is sent.
int CutAtPacket(const std::map<std::string, int>& counts, const std::string& app) {
  int safetyPackets = 0;
  for (const auto& [name, count] : counts) {
    if (app.empty() || app == name) safetyPackets += count;
  }
  return safetyPackets + (app == "Expense Category" ? 1 : 2);
}

void PointCom1At(const std::string& settings, const std::string& backupDir,
                 const std::string& device) {
  std::ofstream(settings) << "[Path]\nBackupDir=" << backupDir
                          << "\n[Settings]\nCOMPort=1\n[Ports]\nCOM1=" << device << "\n";
}

// Runs `command` exactly as printed against a working simulator on `state`
// (started with `simArgs`), then checks that the organizer holds again what
// `before` holds.
void ExpectPutBackAsPrinted(const std::string& command, std::vector<std::string> simArgs,
                            const std::string& settings, const std::string& backupDir,
                            const std::string& state, const std::string& before) {
  {
    simArgs.insert(simArgs.begin(), {"--state", state});
    SimulatorProcess working(ORGALINK_CLI, simArgs);
    ASSERT_FALSE(working.Device().empty());
    PointCom1At(settings, backupDir, working.Device());
    const auto recovered = RunAsPrinted(ORGALINK_CLI, command);
    EXPECT_EQ(recovered.exit_code, 0) << command << "\n" << recovered.err;
    working.Program().Signal(SIGTERM);
    working.Program().Wait();
  }
  const auto same = RunProgram(ORGALINK_CLI, {"diff", before, state});
  EXPECT_EQ(same.exit_code, 0) << same.out;
}

std::string PrintedCommand(const std::string& err) {
  const std::string lead = "To put them back: ";
  const auto start = err.find(lead);
  if (start == std::string::npos) return {};
  const auto end = err.find('\n', start);
  return err.substr(start + lead.size(), end - start - lead.size());
}

class RecoveryCommand : public testing::TestWithParam<RecoveryCase> {};

TEST_P(RecoveryCommand, PutsBackExactlyWhatTheOrganizerHeld) {
  const RecoveryCase& c = GetParam();
  testsupport::TempDir dir;
  const std::string state = dir.File("organizer.bkf");
  const std::string before = dir.File("before.bkf");
  const auto counts = WriteOrganizerBefore(dir, before);
  std::filesystem::copy_file(before, state);
  const std::string backupDir = dir.File(c.backupDir);
  const std::string settings = dir.File("Orgalink.ini");
  std::vector<std::string> restore{"restore", "--yes", "--settings", settings, kSample};
  if (*c.app != '\0') restore.insert(restore.begin() + 1, {"--app", c.app});

  {
    SimulatorProcess failing(ORGALINK_CLI,
                             {"--state", state, "--variant", c.variant, "--fault",
                              "hangup:" + std::to_string(CutAtPacket(counts, c.app))});
    ASSERT_FALSE(failing.Device().empty());
    PointCom1At(settings, backupDir, failing.Device());
    const auto failed = RunProgram(ORGALINK_CLI, restore);
    ASSERT_EQ(failed.exit_code, 11) << failed.err;
    const std::string command = PrintedCommand(failed.err);
    ASSERT_FALSE(command.empty()) << failed.err;
    EXPECT_EQ(command.find("--app") != std::string::npos, *c.app != '\0') << command;
    if (std::string(c.variant) == "E" && *c.app == '\0') {
      const auto left = RunProgram(ORGALINK_CLI, {"inspect", state});
      EXPECT_NE(left.out.find("Telephone: 1 record,"), std::string::npos) << left.out;
    }
    failing.Program().Signal(SIGTERM);
    failing.Program().Wait();

    // The same organizer on another device, as after a replug: COM1 follows.
    ExpectPutBackAsPrinted(command, {"--variant", c.variant}, settings, backupDir, state, before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    FailedRestores, RecoveryCommand,
    testing::Values(RecoveryCase{"Everything", "M", "", "DATA"},
                    RecoveryCase{"OneApplication", "M", "Memo", "DATA"},
                    RecoveryCase{"ExpenseCategories", "M", "Expense Category", "DATA"},
                    RecoveryCase{"BackupDirWithASpace", "M", "", "my backups"},
                    RecoveryCase{"BaseModelLeftWithOneTelephoneRecord", "E", "", "DATA"}),
    [](const testing::TestParamInfo<RecoveryCase>& info) { return info.param.name; });

// Records the organizer holds now, from the simulator's state file.
int RecordsHeld(const testsupport::TempDir& dir, const std::string& state) {
  const std::string json = dir.File("held.json");
  std::filesystem::remove(json);
  EXPECT_EQ(RunProgram(ORGALINK_CLI, {"export", state, "-o", json}).exit_code, 0);
  const nlohmann::json contents = nlohmann::json::parse(testsupport::ReadFile(json));
  std::size_t held = 0;
  for (const auto& section : contents["sections"]) held += section["records"].size();
  return static_cast<int>(held);
}

// The safety backup a failure message names after `lead`.
std::string NamedAfter(const std::string& err, const std::string& lead) {
  const auto start = err.find(lead);
  if (start == std::string::npos) return {};
  return err.substr(start + lead.size(), err.find('\n', start) - start - lead.size());
}

// The printed command is cut in its turn: the organizer is then half way
// between two states, and the way back is still the first safety backup.
// The message names it again with the very command that restores it, and
// this attempt's own copy only as the state just before it.
TEST(RetriedRecovery, CutAgainItStillPointsAtTheFirstSafetyBackup) {
  testsupport::TempDir dir;
  const std::string state = dir.File("organizer.bkf");
  const std::string before = dir.File("before.bkf");
  const auto counts = WriteOrganizerBefore(dir, before);
  std::filesystem::copy_file(before, state);
  const std::string backupDir = dir.File("DATA");
  const std::string settings = dir.File("Orgalink.ini");
  const auto cutAt = [](int packets) { return "hangup:" + std::to_string(packets); };

  std::string first;
  {
    SimulatorProcess failing(ORGALINK_CLI,
                             {"--state", state, "--fault", cutAt(CutAtPacket(counts, ""))});
    ASSERT_FALSE(failing.Device().empty());
    PointCom1At(settings, backupDir, failing.Device());
    const auto failed =
        RunProgram(ORGALINK_CLI, {"restore", "--yes", "--settings", settings, kSample});
    ASSERT_EQ(failed.exit_code, 11) << failed.err;
    first = PrintedCommand(failed.err);
    ASSERT_FALSE(first.empty()) << failed.err;
    failing.Program().Signal(SIGTERM);
    failing.Program().Wait();
  }
  // The command ends with the safety backup's absolute name.
  const std::string firstCopy = first.substr(first.rfind(' ') + 1);
  ASSERT_TRUE(std::filesystem::exists(firstCopy)) << first;
  {
    // The half-restored organizer's records go into the second copy; the
    // line goes at the second record sent.
    SimulatorProcess failing(ORGALINK_CLI,
                             {"--state", state, "--fault", cutAt(RecordsHeld(dir, state) + 2)});
    ASSERT_FALSE(failing.Device().empty());
    PointCom1At(settings, backupDir, failing.Device());
    const auto failed = RunAsPrinted(ORGALINK_CLI, first);
    ASSERT_EQ(failed.exit_code, 11) << failed.err;
    EXPECT_EQ(PrintedCommand(failed.err), first) << failed.err;
    EXPECT_EQ(NamedAfter(failed.err, "still in the safety backup "), firstCopy) << failed.err;
    const std::string secondCopy =
        NamedAfter(failed.err, "Its state just before this attempt is in the safety backup ");
    EXPECT_NE(secondCopy, firstCopy) << failed.err;
    EXPECT_TRUE(std::filesystem::exists(secondCopy)) << failed.err;
    EXPECT_EQ(failed.err.find("Its contents before the restore"), std::string::npos) << failed.err;
    failing.Program().Signal(SIGTERM);
    failing.Program().Wait();
  }
  ExpectPutBackAsPrinted(first, {}, settings, backupDir, state, before);
}

// A cable that does not echo needs --echo 0; the printed command, and the
// one in the JSON object, carry it with every other option that shaped the
// link, and restore the organizer as printed.
TEST(RecoveryCommandOptions, ACableWithoutEchoIsReachedAgainAsPrinted) {
  testsupport::TempDir dir;
  const std::string state = dir.File("organizer.bkf");
  const std::string before = dir.File("before.bkf");
  const auto counts = WriteOrganizerBefore(dir, before);
  std::filesystem::copy_file(before, state);
  const std::string settings = dir.File("Orgalink.ini");
  const std::vector<std::string> link{
      "--echo",       "0",  "--baud",    "19200", "--device-code",   "2", "--quiet-window", "5",
      "--to-command", "20", "--to-data", "20",    "--to-multiplier", "0", "--tel-min",      "1"};
  std::string command;
  {
    SimulatorProcess failing(ORGALINK_CLI, {"--state", state, "--echo", "0", "--fault",
                                            "hangup:" + std::to_string(CutAtPacket(counts, ""))});
    ASSERT_FALSE(failing.Device().empty());
    PointCom1At(settings, dir.File("DATA"), failing.Device());
    std::vector<std::string> restore{"restore", "--yes", "--json", "--settings", settings};
    restore.insert(restore.end(), link.begin(), link.end());
    restore.push_back(kSample);
    const auto failed = RunProgram(ORGALINK_CLI, restore);
    ASSERT_EQ(failed.exit_code, 11) << failed.err;
    command = PrintedCommand(failed.err);
    for (std::size_t i = 0; i < link.size(); i += 2) {
      EXPECT_NE(command.find(" " + link[i] + " " + link[i + 1] + " "), std::string::npos)
          << link[i] << ": " << command;
    }
    const auto object = nlohmann::json::parse(failed.out, nullptr, false);
    ASSERT_TRUE(object.is_object()) << failed.out;
    EXPECT_EQ(object["recoveryCommand"], command);
    failing.Program().Signal(SIGTERM);
    failing.Program().Wait();
  }
  ExpectPutBackAsPrinted(command, {"--echo", "0"}, settings, dir.File("DATA"), state, before);
}

}  // namespace
}  // namespace orgalink
