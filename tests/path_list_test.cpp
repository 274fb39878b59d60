/*
 * Checks the functions that add a folder to a semicolon-separated PATH, look for it and take it
 * out again. Adding yields no value when the folder is already found, and removal must undo an
 * addition character for character. So the checks compare whole strings, empty entries and
 * trailing semicolons included.
 */
#include <gtest/gtest.h>

#include <string>

#include "packaging/windows/path_list.hpp"

namespace e32::path_list {
namespace {

const std::wstring ours = L"C:\\Program Files\\Tervanix\\bin";

// Every PATH comes back whole from an install and its uninstall, as it was before them.
TEST(PathList, AddingThenRemovingGivesThePathBack) {
  const std::wstring long_path = [] {
    std::wstring p = L"%SystemRoot%\\system32;%SystemRoot%";
    while (p.size() < 2500) p += L";C:\\Tools\\" + std::to_wstring(p.size());
    return p;
  }();
  const std::wstring befores[] = {
      L"C:\\Windows\\system32", L"C:\\A;C:\\B;", L"C:\\A;;C:\\B", L";", L"", long_path};
  for (const auto& before : befores) {
    SCOPED_TRACE(testing::Message() << "before: " << before.size() << " characters");
    const auto after = with_folder(before, ours);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->substr(0, before.size()), before);
    // One semicolon is added wherever it lands: C:\A gets it before the folder, while C:\A; keeps
    // its own and gets the new one after. An empty PATH gets none.
    EXPECT_EQ(after->size(), before.size() + ours.size() + (before.empty() ? 0 : 1));
    EXPECT_TRUE(contains(*after, ours));
    EXPECT_EQ(without_folder(*after, ours), before);
  }
  EXPECT_EQ(*with_folder(L"C:\\A", ours), L"C:\\A;" + ours);
  EXPECT_EQ(*with_folder(L"C:\\A;", ours), L"C:\\A;" + ours + L";");
  EXPECT_EQ(*with_folder(L"", ours), ours);
}

TEST(PathList, TheFolderIsFoundAsWindowsWouldFindIt) {
  struct Case {
    std::wstring path;
    bool found;
  };
  // Letter case, a closing backslash and surrounding quotes don't matter; a subfolder, a missing
  // last letter or a space before the semicolon makes it another folder.
  const Case cases[] = {
      {L"C:\\A;" + ours, true},
      {ours + L";C:\\A", true},
      {L"C:\\A;c:\\program files\\TERVANIX\\BIN;C:\\B", true},
      {L"C:\\A;" + ours + L"\\", true},
      {L"C:\\A;\"" + ours + L"\";C:\\B", true},
      {L"C:\\A;" + ours + L"\\sub", false},
      {L"C:\\A;D:" + ours, false},
      {L"C:\\A;" + ours.substr(0, ours.size() - 1), false},
      {L"C:\\A;" + ours + L" ;C:\\B", false},
      {L"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "path: " << c.path);
    EXPECT_EQ(contains(c.path, ours), c.found);
    // Found means nothing to add, and nothing of it left after removal.
    EXPECT_EQ(!with_folder(c.path, ours).has_value(), c.found);
    EXPECT_FALSE(contains(without_folder(c.path, ours), ours));
    if (!c.found) {
      EXPECT_EQ(without_folder(c.path, ours), c.path);
    }
  }
}

TEST(PathList, RemovalTakesEveryCopyOfTheFolderAndNothingElse) {
  EXPECT_EQ(without_folder(L"C:\\A;" + ours + L";C:\\B", ours), L"C:\\A;C:\\B");
  EXPECT_EQ(without_folder(ours + L";C:\\A;" + ours + L"\\;C:\\B;" + ours, ours), L"C:\\A;C:\\B");
  // The entries are A, empty, folder, empty, B, empty. Only the third goes, so both empty
  // neighbours stay and three semicolons stand between A and B.
  EXPECT_EQ(without_folder(L"C:\\A;;" + ours + L";;C:\\B;", ours), L"C:\\A;;;C:\\B;");
  EXPECT_EQ(without_folder(ours, ours), L"");
  EXPECT_EQ(without_folder(L"C:\\Program Files\\Tervanix\\bin2;C:\\A", ours),
            L"C:\\Program Files\\Tervanix\\bin2;C:\\A");
}

}  // namespace
}  // namespace e32::path_list
