// SPDX-License-Identifier: GPL-3.0-or-later
// A command waiting for input that never comes (a FIFO nobody writes, a
// standard input nobody types into) ends on Ctrl-C at once, as the shell
// expects, and leaves no output file behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace orgalink {
namespace {

// The signal watcher is a thread of its own: once it runs, a Ctrl-C is
// the program's to handle, not the default action's.
bool WatcherRunning(int pid) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  while (std::chrono::steady_clock::now() < give_up) {
    std::error_code error;
    const auto count = std::distance(std::filesystem::directory_iterator(tasks, error),
                                     std::filesystem::directory_iterator());
    if (!error && count >= 2) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

struct WaitingCommand {
  const char* name;
  // Run by sh with FIFO, OUT, SAMPLE and JSON (the sample exported) set;
  // `exec` keeps the program's pid.
  const char* script;
  int signal = SIGINT;
};

class InterruptedInput : public testing::TestWithParam<WaitingCommand> {};

TEST_P(InterruptedInput, ASignalEndsItAt128PlusItsNumberAndNoOutput) {
  testsupport::TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string out = dir.File("out.bkf");
  const std::string sample = std::string(ORGALINK_SOURCE_DIR) + "/data/sample_organizer.bkf";
  const std::string json = dir.File("sample.json");
  ASSERT_EQ(testsupport::RunProgram(ORGALINK_CLI, {"export", sample, "-o", json}).exit_code, 0);
  std::string script = GetParam().script;
  script = "FIFO='" + fifo + "' OUT='" + out + "' SAMPLE='" + sample + "' JSON='" + json +
           "' CLI='" + ORGALINK_CLI + "'; " + script;
  // The simulated organizer keeps its contents in the test's own folder.
  setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
  testsupport::RunningProgram program("/bin/sh", {"-c", script});
  unsetenv("XDG_DATA_HOME");
  ASSERT_TRUE(WatcherRunning(program.Pid()));
  const auto start = std::chrono::steady_clock::now();
  program.Signal(GetParam().signal);
  const auto ended = program.WaitAtMost(std::chrono::seconds(1));
  ASSERT_TRUE(ended.has_value()) << "still waiting a second after the signal";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(ended->exit_code, 128 + GetParam().signal) << ended->err;
  // Ended by the program itself, which says so, not by the signal's default.
  EXPECT_FALSE(ended->err.empty());
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, InterruptedInput,
    testing::Values(
        // Opened for reading and writing, the FIFO has a writer that never writes.
        WaitingCommand{"ImportFromStandardInput",
                       "exec \"$CLI\" import - -o \"$OUT\" <> \"$FIFO\""},
        WaitingCommand{"InspectAFifo", "exec \"$CLI\" inspect \"$FIFO\""},
        WaitingCommand{"ExportAFifo", "exec \"$CLI\" export \"$FIFO\" -o \"$OUT\""},
        // The same for a FIFO nobody writes to or reads from, and SIGTERM.
        WaitingCommand{"RestoreAFifo", "exec \"$CLI\" restore --yes --port sim \"$FIFO\"", SIGTERM},
        WaitingCommand{"VerifyAFifo", "exec \"$CLI\" verify --port sim \"$FIFO\"", SIGTERM},
        WaitingCommand{"ExportToAFifo", "exec \"$CLI\" export \"$SAMPLE\" -o \"$FIFO\"", SIGTERM},
        WaitingCommand{"ImportToAFifo", "exec \"$CLI\" import \"$JSON\" -o \"$FIFO\"", SIGTERM},
        WaitingCommand{"LogToAFifo", "exec \"$CLI\" backup --port sim --log \"$FIFO\" \"$OUT\"",
                       SIGTERM},
        WaitingCommand{"LogToAFifoOnHangup",
                       "exec \"$CLI\" backup --port sim --log \"$FIFO\" \"$OUT\"", SIGHUP}),
    [](const testing::TestParamInfo<WaitingCommand>& info) { return info.param.name; });

}  // namespace
}  // namespace orgalink
