// SPDX-License-Identifier: GPL-3.0-or-later
// What a restore checks before it changes anything, against the simulator
// on a pseudo-terminal: a dry run refuses what the run refuses, an empty
// record is refused with its place, an organizer's own backup merges back
// as nothing to do, and --match looks at text only. Each case looks at what
// the organizer holds afterwards and at what the PC sent.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/run_program.h"
#include "support/simulator_process.h"
#include "support/temp_dir.h"

namespace orgalink {
namespace {

using testsupport::RunProgram;
using testsupport::SimulatorProcess;
using Bytes = std::vector<std::uint8_t>;
using Records = std::vector<Bytes>;

constexpr std::uint8_t kMemo = 3, kExpense = 4, kTelephone = 5;

Bytes Text(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// An uninverted archive of the organizer's model, as the simulator keeps
// its contents.
Bytes Archive(const std::vector<std::pair<std::uint8_t, Records>>& sections) {
  Bytes file = Text("IM2BK0");
  file.insert(file.end(), {2, 0, static_cast<std::uint8_t>(sections.size())});
  for (const auto& [application, records] : sections) {
    file.insert(file.end(), {application, static_cast<std::uint8_t>(records.size() >> 8),
                             static_cast<std::uint8_t>(records.size() & 0xFF)});
    for (const Bytes& record : records) {
      file.insert(file.end(), record.begin(), record.end());
      file.push_back(0xFF);
    }
  }
  return file;
}

// `count` distinct memos of `length` bytes, told apart by `tag` and their
// number.
Records Memos(char tag, int count, std::size_t length) {
  Records memos;
  for (int i = 0; i < count; ++i) {
    char head[16];
    std::snprintf(head, sizeof head, "%c%04d ", tag, i);
    Bytes memo = Text(head);
    memo.resize(length, 'm');
    memos.push_back(memo);
  }
  return memos;
}

Bytes Tel(const std::string& name, const std::string& number) {
  Bytes record{0x01};
  const Bytes text = Text(name + std::string(1, '\0') + number);
  record.insert(record.end(), text.begin(), text.end());
  return record;
}

// A few contacts, so that the base model's short-transfer check passes.
Records Contacts() {
  return {Tel("Ann", "555 1234"), Tel("Bea", "555 2345"), Tel("Cid", "555 3456")};
}

class RestoreChecks : public testing::Test {
 protected:
  // Starts the simulator on `contents` and points COM1 at it.
  void StartOrganizer(const Bytes& contents) {
    testsupport::WriteBytes(state, contents);
    testsupport::WriteBytes(before, contents);
    simulator = std::make_unique<SimulatorProcess>(ORGALINK_CLI,
                                                   std::vector<std::string>{"--state", state});
    ASSERT_FALSE(simulator->Device().empty());
    std::ofstream(settings) << "[Path]\nBackupDir=" << dir.File("DATA")
                            << "\n[Settings]\nCOMPort=1\n[Ports]\nCOM1=" << simulator->Device()
                            << "\n";
  }

  ~RestoreChecks() override { StopOrganizer(); }

  // The simulator saves what it holds only after lingering on the line the
  // PC has left; stopping it is what makes its state file final.
  void StopOrganizer() {
    if (!simulator) return;
    simulator->Program().Signal(SIGTERM);
    simulator->Program().Wait();
    simulator.reset();
  }

  std::string Write(const std::string& name, const Bytes& bytes) {
    testsupport::WriteBytes(dir.File(name), bytes);
    return dir.File(name);
  }

  // Each run starts a fresh log, so that Sent() tells of this run alone.
  testsupport::ProgramResult Orgalink(std::vector<std::string> args) {
    std::filesystem::remove(dir.File("log.txt"));
    args.insert(args.end(), {"--settings", settings, "--log", dir.File("log.txt")});
    return RunProgram(ORGALINK_CLI, args);
  }

  // Whether the last run's log shows a command the PC wrote:
  // 0b DELETE_ALL_RECORDS, 0a SEND_1_RECORD.
  bool Sent(const char* codeHex) {
    return testsupport::ReadFile(dir.File("log.txt"))
               .find(std::string(">>>>>>Send    [ 7f ") + codeHex) != std::string::npos;
  }

  // Whether the organizer holds exactly what it started with.
  bool Unchanged() { return RunProgram(ORGALINK_CLI, {"diff", before, state}).exit_code == 0; }

  std::string Inspect() { return RunProgram(ORGALINK_CLI, {"inspect", state}).out; }

  testsupport::TempDir dir;
  const std::string state = dir.File("organizer.bkf");
  const std::string before = dir.File("before.bkf");
  const std::string settings = dir.File("Orgalink.ini");
  std::unique_ptr<SimulatorProcess> simulator;
};

// The organizer holds one memo of 1,000 bytes (its terminator counted); the
// archive adds 255,001 more, one byte past what Memo holds, or brings
// 257,000 bytes alone.
TEST_F(RestoreChecks, ADryRunRefusesWhatTheRunRefusesWithItsStatusAndWords) {
  StartOrganizer(Archive({{kTelephone, Contacts()}, {kMemo, Memos('o', 1, 999)}}));
  Records adding = Memos('a', 254, 999);
  adding.push_back(Memos('b', 1, 1000)[0]);
  const std::string merged = Write("adding.bkf", Archive({{kMemo, adding}}));
  const std::string whole = Write("whole.bkf", Archive({{kMemo, Memos('w', 257, 999)}}));

  const std::string tooMuch = "Memo would hold 256,001 bytes of at most 256,000";
  const std::string tooLarge =
      "section 1 of 1 (Memo): 257000 bytes, more than the 256000 an application may hold";
  const struct {
    std::vector<std::string> args;
    std::string words;
  } cases[] = {
      {{"--dry-run", "--merge", merged}, "would be refused: " + tooMuch},
      {{"--merge", "--yes", "--no-safety-backup", merged},
       "refused: " + tooMuch + "; nothing was deleted"},
      {{"--dry-run", whole}, tooLarge},
      {{"--yes", "--no-safety-backup", whole}, tooLarge},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"restore", "-q"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto result = Orgalink(args);
    EXPECT_EQ(result.exit_code, 13) << c.args[0] << "\n" << result.err;
    EXPECT_NE(result.err.find(c.words), std::string::npos) << c.words << "\n" << result.err;
    EXPECT_FALSE(Sent("0b")) << c.args[0] << ": DELETE_ALL_RECORDS";
    EXPECT_FALSE(Sent("0a")) << c.args[0] << ": SEND_1_RECORD";
    EXPECT_TRUE(Unchanged()) << c.args[0];
  }
}

// A record of no bytes goes as no packet at all: the organizer would lack
// it while the restore counted it restored, and a merge would add it on
// every run. Every reader refuses it with its place, before the port opens.
TEST_F(RestoreChecks, AnEmptyRecordIsRefusedWithItsPlaceAndNothingIsSent) {
  StartOrganizer(Archive({{kTelephone, Contacts()}, {kMemo, {Text("kept")}}}));
  const std::string empty =
      Write("empty.bkf", Archive({{kTelephone, Contacts()}, {kMemo, {Text("a"), {}}}}));
  const std::string place =
      "section 2 of 2 (Memo), record 2: an empty record, which the organizer cannot receive";
  const std::vector<std::string> runs[] = {
      {"restore", "--yes", "--no-safety-backup", empty},
      {"restore", "--merge", "--yes", "--no-safety-backup", empty},
      {"restore", "--dry-run", "--merge", empty},
      {"verify", empty},
  };
  for (const auto& args : runs) {
    const auto result = Orgalink(args);
    EXPECT_EQ(result.exit_code, 13) << args[1] << "\n" << result.err;
    EXPECT_NE(result.err.find(place), std::string::npos) << result.err;
    EXPECT_FALSE(Sent("0b")) << args[1];
    EXPECT_FALSE(Sent("0a")) << args[1];
  }
  EXPECT_TRUE(Unchanged());

  // The same record brought in as JSON: import names it and writes nothing.
  const std::string sound = Write("sound.bkf", Archive({{kMemo, {Text("a"), Text("b")}}}));
  const std::string json = dir.File("memo.json");
  ASSERT_EQ(RunProgram(ORGALINK_CLI, {"export", sound, "-o", json}).exit_code, 0);
  std::string text = testsupport::ReadFile(json);
  const auto b = text.find(R"(["b"])");
  ASSERT_NE(b, std::string::npos) << text;
  std::ofstream(json) << text.replace(b, 5, R"([""])");
  const auto imported = RunProgram(ORGALINK_CLI, {"import", json, "-o", dir.File("out.bkf")});
  EXPECT_NE(imported.exit_code, 0);
  EXPECT_NE(
      imported.err.find("Memo, record 2: an empty record, which the organizer cannot receive"),
      std::string::npos)
      << imported.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.bkf")));
}

// The organizer's memo holds a line feed, which its backup keeps as a space.
// Merged back, that backup is all held: nothing deleted, nothing sent, and
// the organizer keeps its line feed; it verifies against the backup too.
TEST_F(RestoreChecks, AnOrganizersOwnBackupMergesBackAsNothingToDo) {
  StartOrganizer(Archive(
      {{kTelephone, Contacts()}, {kMemo, {Text("first line\nsecond line"), Text("plain")}}}));
  const std::string backup = dir.File("backup.bkf");
  ASSERT_EQ(Orgalink({"backup", "-q", backup}).exit_code, 0);
  EXPECT_EQ(RunProgram(ORGALINK_CLI, {"export", backup}).out.find("first line\n"),
            std::string::npos)
      << "the backup holds a space where the organizer has its line feed";

  const auto dry = Orgalink({"restore", "--dry-run", "--merge", "-q", backup});
  EXPECT_EQ(dry.exit_code, 1) << dry.err;
  EXPECT_NE(dry.out.find("Nothing would change."), std::string::npos) << dry.out;

  const auto merged = Orgalink({"restore", "--merge", "--yes", "-q", "--verify", backup});
  EXPECT_EQ(merged.exit_code, 0) << merged.err;
  EXPECT_NE(merged.out.find("Memo: 2 kept, nothing to add"), std::string::npos) << merged.out;
  EXPECT_FALSE(Sent("0b")) << "DELETE_ALL_RECORDS";
  EXPECT_FALSE(Sent("0a")) << "SEND_1_RECORD";
  EXPECT_TRUE(Unchanged());

  const auto verified = Orgalink({"verify", "-q", backup});
  EXPECT_EQ(verified.exit_code, 0) << verified.out << verified.err;
}

// --match looks at the text the viewer shows, not at the hex of the binary
// fields: every contact's prefix is 01, and this Expense entry's binary
// fields read "...201F..." in hex.
TEST_F(RestoreChecks, MatchLooksAtTextOnly) {
  StartOrganizer(Archive({{kTelephone, Contacts()}}));
  Bytes expense(33, 0x00);
  expense[4] = 0x20;
  expense[5] = 0x1F;
  const Bytes lunch = Text("Lunch");
  expense.insert(expense.end(), lunch.begin(), lunch.end());
  const std::string archive = Write(
      "archive.bkf",
      Archive(
          {{kTelephone, {Tel("Dee", "555 4567"), Tel("Eve", "555 0199"), Tel("Fay", "555 5678")}},
           {kExpense, {expense}}}));
  const auto merged = Orgalink(
      {"restore", "--merge", "--match", "01", "--yes", "--no-safety-backup", "-q", archive});
  EXPECT_EQ(merged.exit_code, 0) << merged.err;
  EXPECT_NE(merged.out.find("Telephone: 3 kept, 1 added"), std::string::npos) << merged.out;
  EXPECT_NE(merged.out.find("Expense: 0 kept, nothing to add"), std::string::npos) << merged.out;
  StopOrganizer();
  const std::string held = Inspect();
  EXPECT_NE(held.find("Telephone: 4 records"), std::string::npos) << held;
  EXPECT_EQ(held.find("Expense: 1"), std::string::npos) << held;
  EXPECT_NE(RunProgram(ORGALINK_CLI, {"export", state}).out.find("Eve"), std::string::npos);
}

}  // namespace
}  // namespace orgalink
