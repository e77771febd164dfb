// The node chains as they lie on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "blockchain/NodeChains.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

TEST(NodeChainsTest, NewFilesHoldOneZeroRecordOfTheBlockSize) {
  test::TempDir dir;
  TNodesChain nodes(dir / "nodes", false);
  TNodesUpdateChain updates(dir / "nodes-update", false);
  TNodesStateChain states(dir / "nodes-state", false);
  EXPECT_EQ(std::filesystem::file_size(dir / "nodes"), 88u);
  EXPECT_EQ(std::filesystem::file_size(dir / "nodes-update"), 2128u);
  EXPECT_EQ(std::filesystem::file_size(dir / "nodes-state"), 24u);
  EXPECT_TRUE(nodes.Distributed());
  EXPECT_TRUE(updates.Distributed());
  EXPECT_FALSE(states.Distributed());
}

// The node record is byte-aligned: its identity follows Status at once, and the 7 frame bytes
// before TimeEvent are the record's only gap.
TEST(FeatureLayoutTest, NodeIdentitySitsRightAfterStatus) {
  test::TempDir dir;
  TNodesChain chain(dir / "nodes", false);
  auto block = chain.NewBlock();
  block.Status = 1;
  block.Data.Identity = TIdentity::FromString("node-identity");
  block.TimeEvent.Data = 0x0102030405060708;
  chain.Add(block);

  std::ifstream in(dir / "nodes", std::ios::binary);
  std::vector<unsigned char> bytes(2 * 88);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const unsigned char* record = bytes.data() + 88;
  EXPECT_EQ(record[40], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 41), 13), "node-identity");
  for (int k = 73; k < 80; ++k) EXPECT_EQ(record[k], 0) << k;
  EXPECT_EQ(record[80], 0x08);
  EXPECT_EQ(record[87], 0x01);
}

}  // namespace
}  // namespace norvex
