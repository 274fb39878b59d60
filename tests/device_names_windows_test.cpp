// Two names of one serial port on Windows, whose names are case-insensitive.
#include <gtest/gtest.h>

#include <string>

#include "link/device_names.hpp"

namespace e32::testing {
namespace {

// Checks that two spellings of a Windows port get equal keys from link::device_key exactly when
// they name one device. Each row gives two names and the expected answer, and the one test body
// compares the equality of their keys with that answer, so a false match fails just as a missed
// one does.
struct NamesCase {
  const char* what;
  const char* a;
  const char* b;
  bool same;
};

class DeviceNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(DeviceNames, NameOneDeviceInAnyCaseWithOrWithoutTheDevicePrefix) {
  EXPECT_EQ(link::device_key(GetParam().a) == link::device_key(GetParam().b), GetParam().same)
      << GetParam().a << " and " << GetParam().b;
}

// The text in the first field becomes the test's name, so it must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Windows, DeviceNames,
    ::testing::Values(NamesCase{"Same", "COM3", "COM3", true},
                      NamesCase{"LowerCase", "com3", "COM3", true},
                      NamesCase{"MixedCase", "Com12", "cOM12", true},
                      NamesCase{"DevicePath", R"(\\.\COM12)", "com12", true},
                      NamesCase{"BothPrefixes", R"(\\?\com5)", R"(\\.\COM5)", true},
                      NamesCase{"Virtual", "CNCA0", "cnca0", true},
                      NamesCase{"LongerNumber", "COM3", "COM30", false},
                      NamesCase{"OtherPort", "COM3", "COM4", false},
                      NamesCase{"OtherPortByPath", R"(\\.\COM3)", "COM4", false}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace e32::testing
