// Two names of one serial port on Windows, whose names are case-insensitive.
#include <gtest/gtest.h>

#include <string>

#include "link/device_names.hpp"

namespace e32::testing {
namespace {

struct NamesCase {
  const char* a;
  const char* b;
  bool same;
};

class DeviceNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(DeviceNames, NameOneDeviceInAnyCaseWithOrWithoutTheDevicePrefix) {
  EXPECT_EQ(link::device_key(GetParam().a) == link::device_key(GetParam().b), GetParam().same)
      << GetParam().a << " and " << GetParam().b;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DeviceNames,
    ::testing::Values(NamesCase{"COM3", "COM3", true}, NamesCase{"com3", "COM3", true},
                      NamesCase{"Com12", "cOM12", true}, NamesCase{R"(\\.\COM12)", "com12", true},
                      NamesCase{R"(\\?\com5)", R"(\\.\COM5)", true},
                      NamesCase{"CNCA0", "cnca0", true}, NamesCase{"COM3", "COM30", false},
                      NamesCase{"COM3", "COM4", false}, NamesCase{R"(\\.\COM3)", "COM4", false}));

}  // namespace
}  // namespace e32::testing
