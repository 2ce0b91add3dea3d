/*
 * Checks that the launcher's two per-user game folder paths are built from the current known
 * folders, and that creating those folders is silent, repeatable and never builds missing parents.
 */
#include "app/user_folders.h"

#include "platform/files.h"
#include "tests/unit/fixture.h"

namespace {

using UserFolders = LauncherTest;

TEST_F(UserFolders, PathsEndWithASeparatorAndFollowMovedFolders) {
  EXPECT_EQ(MyGamesGameFolder(), L"C:\\Users\\player\\Documents\\My Games\\Quorvex4\\");
  EXPECT_EQ(LocalAppDataGameFolder(), L"C:\\Users\\player\\AppData\\Local\\Quorvex4\\");
  EXPECT_EQ(MyGamesGameFolder() + L"Quorvex4.ini",
            L"C:\\Users\\player\\Documents\\My Games\\Quorvex4\\Quorvex4.ini");
  // Moved after earlier calls, so a path cached from the first lookup would fail here.
  host::SetKnownFolder(platform::KnownFolder::Documents, L"D:\\Docs");
  EXPECT_EQ(MyGamesGameFolder(), L"D:\\Docs\\My Games\\Quorvex4\\");
  // An empty base still gets the suffix, leaving a path that starts at the separator.
  host::SetKnownFolder(platform::KnownFolder::LocalAppData, L"");
  EXPECT_EQ(LocalAppDataGameFolder(), L"\\Quorvex4\\");
}

TEST_F(UserFolders, CreatesMyGamesAndBothGameFolders) {
  CreateUserFolders();
  // This also proves My Games exists, since it is the parent.
  EXPECT_TRUE(platform::PathExists(MyGamesGameFolder()));
  EXPECT_TRUE(platform::PathExists(LocalAppDataGameFolder()));
  CreateUserFolders();  // all there: nothing changes, nothing shown
  EXPECT_TRUE(host::ShownMessages().empty());
}

TEST_F(UserFolders, MissingParentsAreNotCreated) {
  host::SetKnownFolder(platform::KnownFolder::Documents, L"E:\\Missing\\Docs");
  host::SetKnownFolder(platform::KnownFolder::LocalAppData, L"E:\\Missing\\Local");
  CreateUserFolders();
  // Checking the topmost missing folder catches creation at any level below it.
  EXPECT_FALSE(platform::PathExists(L"E:\\Missing"));
  EXPECT_TRUE(host::ShownMessages().empty());
}

}  // namespace
