// SPDX-License-Identifier: GPL-3.0-or-later
// The paths the program writes stay what they are: the log is emptied and
// written where it stands (a file with other names, a link's target, a
// FIFO's reader, a device), an archive named through a link replaces the
// link's target, and an output that is its own input is refused before
// anything is read. A result that cannot be written is never a success.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace orgalink {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::RunProgram;

const std::string kSample = std::string(ORGALINK_SOURCE_DIR) + "/data/sample_organizer.bkf";

std::string Quoted(const std::vector<std::string>& words) {
  std::string command;
  for (const std::string& word : words) command += " '" + word + "'";
  return command;
}

ino_t Inode(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// The simulated organizer keeps its contents in the test's own folder.
class WrittenPathsTest : public ::testing::Test {
 protected:
  WrittenPathsTest() {
    setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
  }
  ~WrittenPathsTest() override {
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
  }
  testsupport::ProgramResult Backup(const std::string& log, const std::string& archive) {
    return RunProgram(ORGALINK_CLI,
                      {"backup", "--port", "sim", "--baud", "115200", "--log", log, archive});
  }

  testsupport::TempDir dir;
};

TEST_F(WrittenPathsTest, TheLogIsWrittenWhereItStands) {
  const std::string fifo = dir.File("log.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string from_fifo;
  const struct {
    std::string name;
    std::string log;
    std::function<void()> prepare;
    // What the run left, given the log's text as its reader saw it.
    std::function<void(const std::string&)> check;
  } cases[] = {
      {"a file with a second name", dir.File("comm.log"),
       [this] {
         std::ofstream(dir.File("comm.log")) << "old entries";
         fs::create_hard_link(dir.File("comm.log"), dir.File("second.log"));
       },
       [this](const std::string& text) {
         EXPECT_EQ(ReadFile(dir.File("second.log")), text);
         EXPECT_EQ(Inode(dir.File("second.log")), Inode(dir.File("comm.log")));
         EXPECT_EQ(text.find("old entries"), std::string::npos);
       }},
      {"a link", dir.File("link.log"),
       [this] {
         std::ofstream(dir.File("target.log")) << "old entries";
         fs::create_symlink("target.log", dir.File("link.log"));
       },
       [this](const std::string& text) {
         EXPECT_TRUE(fs::is_symlink(dir.File("link.log")));
         EXPECT_EQ(ReadFile(dir.File("target.log")), text);
         EXPECT_EQ(text.find("old entries"), std::string::npos);
       }},
      {"a FIFO with a reader", fifo, [] {},
       [fifo](const std::string&) { EXPECT_TRUE(fs::is_fifo(fifo)); }},
      // Run as root, a removed /dev/null would come back as a regular file.
      {"a device", "/dev/null", [] {},
       [](const std::string&) { EXPECT_TRUE(fs::is_character_file("/dev/null")); }},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    std::thread reader;
    if (c.log == fifo) {
      reader = std::thread([&] {
        std::ifstream in(fifo, std::ios::binary);
        from_fifo.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      });
    }
    const auto result = Backup(c.log, dir.File("run" + std::to_string(++run) + ".bkf"));
    if (reader.joinable()) reader.join();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const bool device = c.log == "/dev/null";
    const std::string text = c.log == fifo ? from_fifo : device ? "" : ReadFile(c.log);
    if (!device) {
      EXPECT_NE(text.find("===== Start Settings ====="), std::string::npos) << text;
    }
    c.check(text);
  }
}

// backup LINK.bkf and import -o LINK.bkf alike: the link stays, its target
// is the new archive.
TEST_F(WrittenPathsTest, AnArchiveNamedThroughALinkReplacesItsTarget) {
  const std::string json = dir.File("sample.json");
  ASSERT_EQ(RunProgram(ORGALINK_CLI, {"export", kSample, "-o", json}).exit_code, 0);
  fs::create_directory(dir.File("kept"));
  const struct {
    std::string name;
    std::vector<std::string> args;
  } cases[] = {
      {"backup", {"backup", "--port", "sim", "--baud", "115200", dir.File("backup-link.bkf")}},
      {"import", {"import", json, "-o", dir.File("import-link.bkf")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string link = dir.File(c.name + "-link.bkf");
    const std::string target = dir.File("kept/" + c.name + ".bkf");
    std::ofstream(target) << "old";
    fs::create_symlink("kept/" + c.name + ".bkf", link);
    const auto result = RunProgram(ORGALINK_CLI, c.args);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(target).substr(0, 5), "IM2BK");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("kept")), fs::directory_iterator()),
              c.name == "backup" ? 1 : 2);
  }
}

// Under its own name, a link or a second name, the input is never the
// output: refused with 2, before it is read, and left as it was.
TEST_F(WrittenPathsTest, AnOutputThatIsItsOwnInputIsRefused) {
  const std::string archive = dir.File("a.bkf");
  fs::copy_file(kSample, archive);
  const std::string json = dir.File("y.json");
  ASSERT_EQ(RunProgram(ORGALINK_CLI, {"export", kSample, "-o", json}).exit_code, 0);
  fs::create_symlink("a.bkf", dir.File("a-link.bkf"));
  fs::create_hard_link(archive, dir.File("a-second.bkf"));
  fs::create_symlink("y.json", dir.File("y-link.json"));
  const std::string archive_bytes = ReadFile(archive), json_bytes = ReadFile(json);
  const std::vector<std::string> cases[] = {
      {"export", archive, "-o", archive},
      {"export", archive, "-o", dir.File("a-link.bkf")},
      {"export", dir.File("a-second.bkf"), "-o", archive},
      {"import", json, "-o", json},
      {"import", dir.File("y-link.json"), "-o", json},
  };
  for (const auto& args : cases) {
    const auto result = RunProgram(ORGALINK_CLI, args);
    EXPECT_EQ(result.exit_code, 2) << Quoted(args);
    EXPECT_NE(result.err.find("is the input itself"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(archive), archive_bytes);
    EXPECT_EQ(ReadFile(json), json_bytes);
  }
  EXPECT_TRUE(fs::is_symlink(dir.File("a-link.bkf")));
}

// diff's 1 means "they differ": a result it could not write is trouble (2),
// not a difference; a command that prints nothing needs no output.
TEST_F(WrittenPathsTest, AResultThatCannotBeWrittenIsNeverASuccess) {
  // The sample with one Telephone number changed.
  std::string json = RunProgram(ORGALINK_CLI, {"export", kSample}).out;
  const std::size_t number = json.find("+1 555 1000");
  ASSERT_NE(number, std::string::npos);
  json.replace(number, 11, "+1 555 9999");
  std::ofstream(dir.File("other.json")) << json;
  const std::string other = dir.File("other.bkf");
  ASSERT_EQ(RunProgram(ORGALINK_CLI, {"import", dir.File("other.json"), "-o", other}).exit_code, 0);
  const struct {
    std::vector<std::string> args;
    int exit_code;
  } cases[] = {
      {{"diff", "--json", kSample, kSample}, 2},
      {{"diff", kSample, other}, 2},
      {{"diff", "--summary", kSample, other}, 2},
      {{"diff", kSample, kSample}, 0},
      {{"backup", "--port", "sim", "--baud", "115200", dir.File("new.bkf")}, 1},
      {{"restore", "--yes", "--port", "sim", "--baud", "115200", other}, 1},
  };
  for (const auto& c : cases) {
    const std::string command = "exec '" + std::string(ORGALINK_CLI) + "'" + Quoted(c.args);
    const auto result = RunProgram("/bin/sh", {"-c", command + " >/dev/full"});
    EXPECT_EQ(result.exit_code, c.exit_code) << command << ": " << result.err;
    if (c.exit_code == 0) continue;
    EXPECT_NE(result.err.find("orgalink: cannot write standard output: No space left on device\n"),
              std::string::npos)
        << command << ": " << result.err;
  }
}

}  // namespace
}  // namespace orgalink
