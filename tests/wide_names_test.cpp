// Windows' file names as the rest of the code keeps them: every UTF-16 name, valid or not, comes
// back unit for unit, and a name that cannot be opened fails as a missing file does.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "profiles/file_names.hpp"
#include "profiles/wide_names.hpp"

namespace e32::testing {
namespace {

struct NameCase {
  const char* what;
  std::wstring wide;
  std::string narrow;
};

class WideNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(WideNames, GoThereAndBackUnitForUnit) {
  EXPECT_EQ(narrow_name(GetParam().wide), GetParam().narrow);
  EXPECT_EQ(wide_name(GetParam().narrow), GetParam().wide);
}

INSTANTIATE_TEST_SUITE_P(
    Names, WideNames,
    ::testing::Values(NameCase{"Ascii", L"unit.json", "unit.json"},
                      NameCase{"Latin", L"Jos\u00e9", "Jos\xC3\xA9"},
                      NameCase{"Chinese", L"\u6a21\u5757", "\xE6\xA8\xA1\xE5\x9D\x97"},
                      NameCase{"Pair", L"\xD83D\xDCE1", "\xF0\x9F\x93\xA1"},
                      NameCase{"LoneLow", L"a\xDC80.json", "a\xED\xB2\x80.json"},
                      NameCase{"LoneLowLast", L"a\xDCFF", "a\xED\xB3\xBF"},
                      NameCase{"LoneHigh", L"\xD800z", "\xED\xA0\x80z"},
                      NameCase{"HighAtTheEnd", L"x\xDBFF", "x\xED\xAF\xBF"},
                      NameCase{"Reversed", L"\xDC00\xD800", "\xED\xB0\x80\xED\xA0\x80"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(WideNames, BytesThatStartNoSequenceBecomeReplacementCharacters) {
  EXPECT_EQ(wide_name("a\x80z"), L"a\uFFFDz");
  EXPECT_EQ(wide_name("\xC3"), L"\uFFFD");                               // cut short
  EXPECT_EQ(wide_name("\xC0\xAF"), L"\uFFFD\uFFFD");                     // overlong
  EXPECT_EQ(wide_name("\xF4\x90\x80\x80"), std::wstring(4, L'\uFFFD'));  // past U+10FFFF
}

// Wine cannot keep an unpaired surrogate in a Linux file name, Windows can: either way no
// exception, and the errno of a file that is not there.
TEST(FileNames, ANameWithAnUnpairedSurrogateIsOpenedAsGivenOrNotFound) {
  for (const wchar_t* name : {L"missing\xDC80.json", L"missing\xD800.json"}) {
    const std::string narrow = narrow_name(name);
    EXPECT_EQ(file_path(narrow).native(), name);
    errno = 0;
    const FileHandle file = open_file(narrow, "rb");
    EXPECT_EQ(file, nullptr);
    EXPECT_NE(errno, 0);
  }
}

TEST(FileNames, AFileIsFoundByTheNameItWasGiven) {
  const std::wstring wide = L"e32 \u00e9\u6a21\xD83D\xDCE1.json";
  const auto path = std::filesystem::temp_directory_path() / wide;
  const std::string narrow = narrow_name(path.native());
  {
    const FileHandle out = open_file(narrow, "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_GE(std::fputs("{}", out.get()), 0);
    EXPECT_EQ(std::fflush(out.get()), 0);
    EXPECT_TRUE(sync_to_disk(out.get()));
  }
  EXPECT_TRUE(std::filesystem::exists(path));
  {
    const FileHandle in = open_file(narrow, "rb");
    ASSERT_NE(in, nullptr);
    std::array<char, 4> text{};
    EXPECT_EQ(std::fread(text.data(), 1, text.size(), in.get()), 2U);
  }
  std::filesystem::remove(path);
}

// A stream Windows cannot put on the disk: FlushFileBuffers refuses a handle not open to write.
TEST(FileNames, SyncingAStreamOpenOnlyToReadFails) {
  const auto path = std::filesystem::temp_directory_path() / L"e32 sync.json";
  { const FileHandle out = open_file(narrow_name(path.native()), "wb"); }
  {
    const FileHandle in = open_file(narrow_name(path.native()), "rb");
    ASSERT_NE(in, nullptr);
    errno = 0;
    EXPECT_FALSE(sync_to_disk(in.get()));
    EXPECT_NE(errno, 0);
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace e32::testing
