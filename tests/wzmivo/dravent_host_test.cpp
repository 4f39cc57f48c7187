// The builder of Dravent adapters and the system-directory links of a host.
#include "TestHost.h"
#include "sim/dravent.h"
#include "sim/libraries.h"

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Adds Dravent adapters to simulated host trees and checks which instances their ports get, which
// specs are refused with an exception, and that installing a host puts wzmivo.dll into its system
// directory. The first two tests build a bare tree of their own; the last two look at the host
// that the fixture installed.
class DraventHostTest : public TestHost {};

TEST_F(DraventHostTest, InstancesFollowTheLastTakenOne) {
  sim::Node root("host");
  sim::DraventAdapterSpec first = sim::makeDraventAdapter("DRV00001", 2);
  first.firstInstance = 4;
  sim::addDraventAdapter(root, first);
  // With no firstInstance set, the adapter goes after the last instance taken: the first one
  // covers 4 and 5, so this one gets 6, although 0 is free.
  sim::addDraventAdapter(root, sim::makeDraventAdapter("DRV00002", 1));
  auto dev = sim::findDraventDevice(root, 6);
  ASSERT_TRUE(dev);
  EXPECT_EQ(dev->adapter->get("serial"), "DRV00002");
  EXPECT_EQ(sim::findDraventDevice(root, 5)->port->getU("portNumber"), 1u);
  EXPECT_FALSE(sim::findDraventDevice(root, 0));
  EXPECT_FALSE(sim::findDraventDevice(root, 7));
}

TEST_F(DraventHostTest, RefusesTakenInstancesAndThirdPorts) {
  sim::Node root("host");
  sim::addDraventAdapter(root, sim::makeDraventAdapter("DRV00001", 2));
  sim::DraventAdapterSpec clash = sim::makeDraventAdapter("DRV00002", 1);
  // Instance 1 is already the second port of the first adapter.
  clash.firstInstance = 1;
  EXPECT_THROW(sim::addDraventAdapter(root, clash), std::invalid_argument);
  EXPECT_THROW(sim::makeDraventAdapter("DRV00003", 3), std::invalid_argument);
  EXPECT_EQ(root.child("dravent")->all("adapter").size(), 1u);
}

TEST_F(DraventHostTest, InstallLinksTheLibraryIntoTheSystemDirectory) {
  std::string file = sim::systemDirectoryFile(hostDir(), "wzmivo.dll");
  ASSERT_TRUE(fs::is_regular_file(file));
  ASSERT_TRUE(fs::remove(file));
  sim::SimHost h = sim::SimHost::create(hostDir());
  h.setTimeScale(0);
  reinstall(h);
  EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(DraventHostTest, DefaultHostHasADraventAdapter) {
  EXPECT_TRUE(sim::readValue<bool>([](const sim::Node& root) { return sim::findDraventDevice(root, 0).has_value(); }));
}

}  // namespace
