// SPDX-License-Identifier: GPL-3.0-or-later
// A FIFO that nobody is at the other end of: opened for writing or read
// from, the wait ends as soon as the other end comes or the cancel token
// is set, and the FIFO stays a FIFO.

#include "platform/open_for_writing.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/cancel_token.h"
#include "platform/file_system.h"
#include "platform/read_interrupt.h"
#include "platform/write_all.h"
#include "support/temp_dir.h"

namespace orgalink::platform {
namespace {

class FifoWaitTest : public ::testing::Test {
 protected:
  FifoWaitTest() { EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0); }
  ~FifoWaitTest() override {
    SetReadInterrupt(-1);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  }

  testsupport::TempDir dir;
  std::string fifo = dir.File("fifo");
  CancelToken token;
};

TEST_F(FifoWaitTest, AWriterWithNoReaderEndsOnTheToken) {
  // Set before or during the wait: either way the open gives up.
  token.Set();
  int error = 0;
  EXPECT_FALSE(OpenForWriting(fifo, 0, token.WakeFd(), &error).Valid());
  EXPECT_EQ(error, ECANCELED);

  CancelToken later;
  std::thread stopper([&later] { later.Set(); });
  error = 0;
  EXPECT_FALSE(OpenForWriting(fifo, O_APPEND, later.WakeFd(), &error).Valid());
  stopper.join();
  EXPECT_EQ(error, ECANCELED);
}

TEST_F(FifoWaitTest, AWriterGetsItsReaderWhenOneComes) {
  std::string got;
  std::thread reader([&] {
    std::ifstream in(fifo, std::ios::binary);
    got.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  });
  int error = 0;
  UniqueFd fd = OpenForWriting(fifo, 0, token.WakeFd(), &error);
  ASSERT_TRUE(fd.Valid()) << ErrorText(error);
  // The descriptor blocks as any other: a large write goes out whole.
  const std::string bytes(200000, 'x');
  EXPECT_EQ(WriteAll(fd.Get(), bytes), 0);
  fd.Reset();
  reader.join();
  EXPECT_EQ(got, bytes);
}

// Neither a socket (which gives the same error as a FIFO with no reader)
// nor a missing folder is waited for: with no token, a wait would not end.
TEST_F(FifoWaitTest, WhatNoWaitWouldOpenFailsAtOnce) {
  const std::string socket_path = dir.File("socket");
  UniqueFd listener(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  ASSERT_EQ(bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const struct {
    std::string path;
    int error;
  } cases[] = {{socket_path, ENXIO}, {dir.File("no/such"), ENOENT}};
  for (const auto& c : cases) {
    int error = 0;
    EXPECT_FALSE(OpenForWriting(c.path, O_CREAT, -1, &error).Valid()) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
  }
}

TEST_F(FifoWaitTest, AReaderWithNoWriterEndsOnTheToken) {
  SetReadInterrupt(token.WakeFd());
  std::thread stopper([this] { token.Set(); });
  InputFile file(fifo);
  ASSERT_TRUE(file.IsOpen());
  std::uint8_t byte = 0;
  EXPECT_FALSE(file.Read(&byte, 1).has_value());
  EXPECT_EQ(file.Error(), ECANCELED);
  stopper.join();
  // A file that has its bytes ready is still read after the request.
  const std::string plain = dir.File("plain");
  std::ofstream(plain) << "kept";
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(ReadWholeFile(plain, bytes, nullptr));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "kept");
}

}  // namespace
}  // namespace orgalink::platform
