// The descriptor sink: everything handed over arrives, however the system
// splits the writes; the first refusal is kept and ends the output.
#include "files/descriptor_sink.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace lamso5::files {
namespace {

TEST(DescriptorSink, WritesEverythingThroughAPipeThatTakesLittleAtATime) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::string received;
  std::thread reader([&] {
    char chunk[1000];
    for (ssize_t n; (n = ::read(ends[0], chunk, sizeof chunk)) > 0;) received.append(chunk, static_cast<std::size_t>(n));
  });
  std::string sent;
  for (int i = 0; i < 50000; ++i) sent += std::to_string(i) + ",";
  {
    DescriptorSink sink(ends[1], 4096);
    EXPECT_TRUE(sink.writeBytes(sent.substr(0, 100)));
    EXPECT_TRUE(sink.writeBytes(sent.substr(100)));
  }  // the rest goes at the end
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  EXPECT_TRUE(received == sent) << received.size() << " of " << sent.size() << " bytes";
}

TEST(DescriptorSink, KeepsTheFirstRefusalAndWritesNothingAfterIt) {
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  DescriptorSink sink(full, 0);
  EXPECT_FALSE(sink.writeBytes("x"));
  EXPECT_EQ(sink.error(), ENOSPC);
  EXPECT_FALSE(sink.writeBytes("y"));
  EXPECT_FALSE(sink.flush());
  ::close(full);

  // A socket whose reader has gone gives an error, not SIGPIPE.
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  ::close(ends[1]);
  DescriptorSink toGone(ends[0], 0, DescriptorSink::Kind::Socket);
  EXPECT_FALSE(toGone.writeBytes("lost"));
  EXPECT_EQ(toGone.error(), EPIPE);
  ::close(ends[0]);
}

}  // namespace
}  // namespace lamso5::files
