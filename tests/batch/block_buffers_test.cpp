// The buffers the workers format blocks into: given back by the writer,
// they come again empty with their room, and only as many wait as kept.
#include <gtest/gtest.h>

#include "batch/block_buffers.h"

namespace lamso5::batch {
namespace {

TEST(BlockBuffersTest, ABufferGivenBackComesAgainEmptyWithItsRoom) {
  BlockBuffers buffers(2);
  EXPECT_EQ(buffers.take().capacity(), std::string().capacity()) << "none given back yet";
  std::string block(100000, 'x');
  const std::size_t room = block.capacity();
  buffers.giveBack(std::move(block));
  const std::string again = buffers.take();
  EXPECT_TRUE(again.empty());
  EXPECT_EQ(again.capacity(), room);
  EXPECT_EQ(buffers.take().capacity(), std::string().capacity()) << "each buffer is handed out once";
}

TEST(BlockBuffersTest, NoMoreWaitThanKept) {
  BlockBuffers buffers(2);
  for (int i = 0; i < 3; ++i) buffers.giveBack(std::string(1000, 'x'));
  EXPECT_GE(buffers.take().capacity(), 1000u);
  EXPECT_GE(buffers.take().capacity(), 1000u);
  EXPECT_LT(buffers.take().capacity(), 1000u) << "the third was let go";
}

}  // namespace
}  // namespace lamso5::batch
