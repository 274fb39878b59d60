// Two names of one serial device on Linux and the like: links followed, the rest as given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "link/device_names.hpp"

namespace e32::testing {
namespace {

TEST(DeviceNames, ALinkAndAWayRoundNameTheDeviceTheyLeadTo) {
  const std::filesystem::path link =
      ::testing::TempDir() + "e32-device-names-" + std::to_string(::getpid());
  std::filesystem::create_symlink("/dev/null", link);
  EXPECT_EQ(link::device_key(link.string()), link::device_key("/dev/null"));
  EXPECT_EQ(link::device_key("/dev/../dev/null"), link::device_key("/dev/null"));
  std::filesystem::remove(link);
}

TEST(DeviceNames, NamesThatLeadNowhereAreComparedAsGivenCaseIncluded) {
  EXPECT_EQ(link::device_key("/dev/ttyNONE0"), "/dev/ttyNONE0");
  EXPECT_NE(link::device_key("/dev/ttyNONE0"), link::device_key("/dev/TTYNONE0"));
}

}  // namespace
}  // namespace e32::testing
