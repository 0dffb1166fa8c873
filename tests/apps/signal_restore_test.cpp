// SPDX-License-Identifier: GPL-3.0-or-later
// A restore that the terminal, its reader or Ctrl-\ ends part-way still says
// goodbye to the organizer and tells where the safety archive is, so the
// next run finds the organizer ready and nothing is lost.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "support/run_program.h"
#include "support/simulator_process.h"
#include "support/temp_dir.h"

namespace orgalink {
namespace {

using testsupport::ReadFile;

bool WaitForLog(const std::string& log, const std::string& text) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < give_up) {
    if (ReadFile(log).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class SignalDuringRestore : public testing::TestWithParam<int> {};

TEST_P(SignalDuringRestore, SaysGoodbyeNamesTheSafetyArchiveAndExitsWithTheSignal) {
  const int signal = GetParam();
  testsupport::TempDir dir;
  // A slow organizer keeps the restore in its sending phase long enough.
  testsupport::SimulatorProcess simulator(
      ORGALINK_CLI, {"--state", dir.File("organizer.bkf"), "--fault", "slow:20"});
  ASSERT_FALSE(simulator.Device().empty());
  const std::string settings = dir.File("Orgalink.ini");
  const std::string log = dir.File("comm.log");
  std::ofstream(settings) << "[Path]\nBackupDir=" << dir.File("DATA") << "\nLogFileName=" << log
                          << "\n";
  const std::vector<std::string> restore{"restore",
                                         "--yes",
                                         "--port",
                                         simulator.Device(),
                                         "--settings",
                                         settings,
                                         ORGALINK_SOURCE_DIR "/data/sample_organizer.bkf"};
  {
    testsupport::RunningProgram run(ORGALINK_CLI, restore);
    ASSERT_TRUE(WaitForLog(log, "Restore 1 Appli")) << run.ErrorSoFar();
    run.Signal(signal);
    const auto ended = run.WaitAtMost(std::chrono::seconds(30));
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->exit_code, 128 + signal) << ended->err;
    EXPECT_NE(ended->err.find("safety backup " + dir.File("DATA/before-restore-")),
              std::string::npos)
        << ended->err;
  }
  const std::string written = ReadFile(log);
  const auto nack = written.rfind("---PC sends NACK");
  ASSERT_NE(nack, std::string::npos);
  EXPECT_NE(written.find("---PC sends END_COMMUNICATION", nack), std::string::npos);

  const auto again = testsupport::RunProgram(ORGALINK_CLI, restore);
  EXPECT_EQ(again.exit_code, 0) << again.err;
  simulator.Program().Signal(SIGTERM);
  simulator.Program().Wait();
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringRestore, testing::Values(SIGHUP, SIGPIPE, SIGQUIT),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// A restore that ends during its safety backup has changed nothing, and
// says so in the words of what ended it: a stop is a stop, a cut line asks
// for the cable; neither suggests leaving the safety backup out.
TEST(EndedDuringTheSafetyBackup, TellsWhatEndedItAndThatNothingChanged) {
  const struct Case {
    const char* name;
    const char* fault;
    int signal;
    int exitCode;
    std::vector<const char*> told;
  } cases[] = {
      {"SIGTERM",
       "slow:20",
       SIGTERM,
       128 + SIGTERM,
       {"Nothing on the organizer was changed: the restore was stopped during the safety backup"}},
      {"a cut line",
       "hangup:3",
       0,
       11,
       {"Try: check the cable and try again.",
        "Nothing on the organizer was changed: the safety backup of its contents failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const std::string sample = ORGALINK_SOURCE_DIR "/data/sample_organizer.bkf";
    const std::string state = dir.File("organizer.bkf");
    std::filesystem::copy_file(sample, state);
    testsupport::SimulatorProcess simulator(ORGALINK_CLI, {"--state", state, "--fault", c.fault});
    ASSERT_FALSE(simulator.Device().empty());
    const std::string settings = dir.File("Orgalink.ini");
    const std::string log = dir.File("comm.log");
    std::ofstream(settings) << "[Path]\nBackupDir=" << dir.File("DATA") << "\nLogFileName=" << log
                            << "\n";
    testsupport::RunningProgram run(ORGALINK_CLI, {"restore", "--yes", "--port", simulator.Device(),
                                                   "--settings", settings, sample});
    if (c.signal != 0) {
      ASSERT_TRUE(WaitForLog(log, "Start Safety Backup")) << run.ErrorSoFar();
      run.Signal(c.signal);
    }
    const auto ended = run.WaitAtMost(std::chrono::seconds(60));
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->exit_code, c.exitCode) << ended->err;
    for (const char* text : c.told)
      EXPECT_NE(ended->err.find(text), std::string::npos) << ended->err;
    EXPECT_EQ(ended->err.find("--no-safety-backup"), std::string::npos) << ended->err;
    EXPECT_EQ(ended->err.find("SafetyBackup=0"), std::string::npos) << ended->err;
    simulator.Program().Signal(SIGTERM);
    simulator.Program().Wait();
    EXPECT_EQ(testsupport::RunProgram(ORGALINK_CLI, {"diff", sample, state}).exit_code, 0);
  }
}

}  // namespace
}  // namespace orgalink
