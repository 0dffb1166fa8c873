// SPDX-License-Identifier: GPL-3.0-or-later
// A file started afresh is emptied where it stands: whatever the name
// leads to (a file with other names, a link's target, a device, a FIFO) is
// written, and nothing is removed or put in its place.

#include "platform/append_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/temp_dir.h"

namespace orgalink::platform {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;

struct Started {
  bool discarded;
  bool appended;
};

Started StartAndAppend(const std::string& path, const std::string& text) {
  AppendFile file;
  file.SetPath(path);
  const bool discarded = file.StartAfresh();
  return {discarded, file.Append(text.data(), text.size())};
}

TEST(AppendFile, AFileWithOtherNamesKeepsThemAndItsMode) {
  testsupport::TempDir dir;
  const std::string log = dir.File("comm.log"), other = dir.File("other.log");
  std::ofstream(log) << "old entries";
  fs::create_hard_link(log, other);
  fs::permissions(log, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const Started started = StartAndAppend(log, "new");
  EXPECT_TRUE(started.discarded);
  EXPECT_TRUE(started.appended);
  EXPECT_EQ(ReadFile(log), "new");
  EXPECT_EQ(ReadFile(other), "new");
  EXPECT_EQ(fs::status(log).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Only what is there counts as discarded.
  EXPECT_TRUE(StartAndAppend(log, "").discarded);
  EXPECT_FALSE(StartAndAppend(log, "").discarded);
  EXPECT_EQ(ReadFile(other), "");
}

TEST(AppendFile, ALinkLeadsToTheFileWritten) {
  testsupport::TempDir dir;
  std::ofstream(dir.File("target.log")) << "old";
  fs::create_symlink("target.log", dir.File("link.log"));
  fs::create_symlink("made.log", dir.File("dangling.log"));
  const struct {
    std::string link;
    std::string target;
  } cases[] = {{"link.log", "target.log"}, {"dangling.log", "made.log"}};
  for (const auto& c : cases) {
    EXPECT_TRUE(StartAndAppend(dir.File(c.link), "new").appended) << c.link;
    EXPECT_TRUE(fs::is_symlink(dir.File(c.link))) << c.link;
    EXPECT_EQ(ReadFile(dir.File(c.target)), "new") << c.link;
  }
}

TEST(AppendFile, ADeviceAFifoAndAFolderStayWhatTheyAre) {
  testsupport::TempDir dir;
  EXPECT_EQ(StartAndAppend("/dev/null", "new").appended, true);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  const std::string fifo = dir.File("log.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  std::thread reader([&] {
    std::ifstream in(fifo, std::ios::binary);
    got.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  });
  EXPECT_TRUE(StartAndAppend(fifo, "new").appended);
  reader.join();
  EXPECT_EQ(got, "new");
  EXPECT_TRUE(fs::is_fifo(fifo));

  const std::string folder = dir.File("logs");
  fs::create_directory(folder);
  EXPECT_EQ(StartAndAppend(folder, "new").appended, false);
  EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
}  // namespace orgalink::platform
