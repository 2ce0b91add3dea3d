/*
 * Runs the plugin search and the writing of DLCList.txt and plugins.txt against a Data folder and
 * a local game folder built for each case. FindDataPlugins gathers the names, SyncDlcList merges
 * them with the lines already in DLCList.txt, and the same call brings plugins.txt to its fixed
 * text. A case first sets up the folders, the old files and, where needed, the listing order or a
 * write failure, then makes the call and compares the files byte for byte. All of this lives in
 * one shared host state, so a test that loops over a table of cases resets it before each.
 */
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "app/user_folders.h"
#include "content/dlc_list.h"
#include "content/plugins.h"
#include "platform/files.h"
#include "tests/unit/fixture.h"

namespace {

// 75 + 35 + 14 = 124 bytes with the CR LF pairs, the size checked further down.
const char kPluginsTxt[] =
    "# This file is used by Quorvex4 to keep track of your downloaded content.\r\n"
    "# Please do not modify this file.\r\n"
    "Quorvex4.esm\r\n";

// The helpers are static and work on the shared host state, not on the fixture object, so a test
// may call Fresh again at any point to begin anew.
class ContentLists : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    Fresh();
  }

  // A registered install without a Data folder, and the player's folders.
  static void Fresh() {
    // The reset has to come first: the install and the folders set up after it are what the case
    // starts with.
    host::Reset();
    RegisterInstall();
    CreateUserFolders();
  }

  static std::wstring Data() { return L"C:\\Games\\Q4\\Data\\"; }
  static std::wstring DlcList() { return LocalAppDataGameFolder() + L"DLCList.txt"; }
  static std::wstring PluginsTxt() { return LocalAppDataGameFolder() + L"plugins.txt"; }

  // Files (and folders, ending with a separator) in the Data folder.
  static void PutData(const std::vector<std::wstring>& names) {
    // Made even for an empty list of names, since an empty Data folder and no Data folder are
    // separate cases.
    host::MakeFolders(Data());
    for (const auto& name : names) {
      // The test for an empty name guards back(), which is undefined on an empty string.
      if (!name.empty() && name.back() == L'\\')
        host::MakeFolders(Data() + name);
      else
        host::WriteFile(Data() + name, "");
    }
  }

  static PluginList Found() {
    PluginList plugins;
    FindDataPlugins(plugins);
    return plugins;
  }

  // The array ends with a NUL that is not part of the file, hence the size less one.
  static std::string PluginsTxtBytes() { return std::string(kPluginsTxt, sizeof kPluginsTxt - 1); }

  // What the game's local folder holds, by name.
  static std::set<std::string> LocalFiles() {
    // A set, so the host's listing order does not matter. Comparing the complete contents also
    // catches a temporary file left behind by a write.
    std::set<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(host::HostPath(LocalAppDataGameFolder())))
      names.insert(entry.path().filename().string());
    return names;
  }
};

// --- plugin discovery ---------------------------------------------------------

struct DiscoveryCase {
  const char* what;
  std::vector<std::wstring> data;
  PluginList expected;  // in the stand-in's listing order, ascending by name
};

TEST_F(ContentLists, DiscoveryKeepsOnlyPluginFilesWithLowerCasedEndings) {
  // In the first case Update.esm goes as a base file, .esm because nothing stands before the
  // ending, Bar.esm.bak because its last four characters are .bak, and Sub.esm because it is a
  // folder. In the second, Quorvex4.ESM becomes Quorvex4.esm and then matches a base file, while
  // quorvex4.esm differs in case and stays. In the third, a trailing space or an accented letter
  // spoils the ending, but .h.esp has a name before it.
  const DiscoveryCase cases[] = {
      {"a mixed Data folder",
       {L"Update.esm", L"Foo.ESP", L"x.esm", L".esm", L"Notes.txt", L"Bar.esm.bak", L"Sub.esm\\"},
       {L"Foo.esp", L"x.esm"}},
      {"base files are compared after the ending is lower-cased, with their case",
       {L"Quorvex4.ESM", L"quorvex4.esm", L"Update.ESM", L"UPDATE.esm", L"Quorvex4.esp"},
       {L"Quorvex4.esp", L"UPDATE.esm", L"quorvex4.esm"}},
      {"only the last four characters, only ASCII",
       {L"A.EsM", L"B.ESP.esp", L"c.es", L".esp", L"d.esm ", L"e.\u00c9SM", L"\u00dcber.ESP",
        L".h.esp", L"MIXED.Esp"},
       {L".h.esp", L"A.esm", L"B.ESP.esp", L"MIXED.esp", L"\u00dcber.esp"}},
      {"an empty Data folder", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, the files of the case before would still be in the Data folder.
    Fresh();
    PutData(c.data);
    EXPECT_EQ(Found(), c.expected);
  }
}

TEST_F(ContentLists, DiscoveryFollowsTheListingOrderAndEmptiesTheListWithoutAFolder) {
  PutData({L"A.esp", L"B.esm", L"C.txt"});
  // The listing now gives C.txt, B.esm, A.esp. Getting B before A shows that the search keeps that
  // order and does not sort.
  host::SetListingReversed(true);
  EXPECT_EQ(Found(), (PluginList{L"B.esm", L"A.esp"}));

  Fresh();  // no Data folder
  // Filled beforehand, to tell a list that is emptied from one that is merely left alone.
  PluginList plugins = {L"Old.esp"};
  FindDataPlugins(plugins);
  EXPECT_TRUE(plugins.empty());
}

// --- plugins.txt ----------------------------------------------------------------

TEST_F(ContentLists, PluginsTxtAlwaysHoldsTheSameThreeLines) {
  // 11 + 10 + 500 = 521 bytes, longer than the new text, so overwriting without cutting the file
  // short would leave a tail.
  host::WriteFile(PluginsTxt(), "Other.esp\r\nMore.esm\r\n" + std::string(500, 'x'));
  WritePluginsTxt();
  EXPECT_EQ(host::ReadFile(PluginsTxt()), PluginsTxtBytes());
  WritePluginsTxt();
  EXPECT_EQ(host::ReadFile(PluginsTxt()), PluginsTxtBytes());
  EXPECT_EQ(host::ReadFile(PluginsTxt())->size(), 124u);
  EXPECT_EQ(LocalFiles(), (std::set<std::string>{"plugins.txt"}));
}

// --- DLCList.txt ----------------------------------------------------------------

struct SyncCase {
  const char* what;
  std::optional<std::vector<std::wstring>> data;  // nullopt: no Data folder
  std::optional<std::string> old;                 // nullopt: no DLCList.txt yet
  std::string expected;
};

// 10 << 20 is 10,485,760 characters, far beyond what a fixed line buffer would hold.
const std::string kTenMegabytes(10 << 20, 'x');

TEST_F(ContentLists, SyncKeepsThePlayersOrderAndAddsNewFilesAtTheEnd) {
  const std::vector<std::wstring> abc = {L"A.esp", L"B.esm", L"C.esp"};
  // The second case step by step: both Z.esp lines match and stay, Gone.esm has no file, and Y.ESM
  // is not equal to the found Y.esm, so it is dropped. New.esp and Y.esm are then missing from the
  // list and follow in listing order. The NUL case passes its length, 8 + 7 + 8 = 23, because a
  // string built from the bare literal would end at the first NUL.
  const SyncCase cases[] = {
      {"no list yet", abc, std::nullopt, "A.esp\r\nB.esm\r\nC.esp\r\n"},
      {"gone lines dropped, duplicates kept, endings compared with their case",
       std::vector<std::wstring>{L"New.esp", L"Y.ESM", L"Z.esp"},
       "Z.esp\r\nGone.esm\r\nZ.esp\r\nY.ESM\r\n", "Z.esp\r\nZ.esp\r\nNew.esp\r\nY.esm\r\n"},
      {"an empty Data folder", std::vector<std::wstring>{}, "A.esp\r\n", ""},
      {"no Data folder", std::nullopt, "A.esp\r\n", ""},
      {"base files", std::vector<std::wstring>{L"Quorvex4.esm", L"Update.esm", L"A.esp"},
       "Quorvex4.esm\r\nUpdate.esm\r\nA.esp\r\n", "A.esp\r\n"},
      {"lines are taken whole", abc, "#note\r\nA.esp \r\n C.esp\r\nc.esp\r\n\r\nB.esm\r\n",
       "B.esm\r\nA.esp\r\nC.esp\r\n"},
      {"line ends: LF alone, none at the end", abc, "C.esp\nB.esm\r\nA.esp",
       "C.esp\r\nB.esm\r\nA.esp\r\n"},
      {"only one CR before LF is dropped; a CR alone ends nothing", abc,
       "C.esp\r\r\nB.esm\rA.esp\r\nA.esp\r", "A.esp\r\nB.esm\r\nC.esp\r\n"},
      {"NUL bytes are characters", abc, std::string("C.esp\0\r\nB.esm\r\n\0A.esp\r\n", 23),
       "B.esm\r\nA.esp\r\nC.esp\r\n"},
      {"bytes 0x80 to 0xFF are the characters of those codes",
       std::vector<std::wstring>{L"Caf\u00e9.esp", L"\u00ff.esm"},
       "\xff.esm\r\nCaf\xc3\xa9.esp\r\nCaf\xe9.esp\r\n\x80\x81\xfe\r\n",
       "\xff.esm\r\nCaf\xe9.esp\r\n"},
      {"an overlong line goes alone", abc, "C.esp\r\n" + std::string(260, 'x') + "\r\nB.esm\r\nA.esp\r\n",
       "C.esp\r\nB.esm\r\nA.esp\r\n"},
      {"a 10 MB line", abc, "C.esp\r\n" + kTenMegabytes + "\r\nB.esm\r\n" + kTenMegabytes,
       "C.esp\r\nB.esm\r\nA.esp\r\n"},
      {"an empty list file", abc, "", "A.esp\r\nB.esm\r\nC.esp\r\n"},
      {"one name twice in the listing once its ending is lower-cased",
       std::vector<std::wstring>{L"A.ESP", L"A.esp"}, std::nullopt, "A.esp\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    if (c.data) PutData(*c.data);
    if (c.old) host::WriteFile(DlcList(), *c.old);
    SyncDlcList();
    // The read gives an optional, so an expected empty text still demands that the file exists.
    EXPECT_EQ(host::ReadFile(DlcList()), c.expected);
    EXPECT_EQ(host::ReadFile(PluginsTxt()), PluginsTxtBytes());
    EXPECT_EQ(LocalFiles(), (std::set<std::string>{"DLCList.txt", "plugins.txt"}));
  }
}

TEST_F(ContentLists, NewFilesComeInListingOrderAndASecondRunChangesNothing) {
  PutData({L"A.esp", L"B.esm"});
  host::SetListingReversed(true);
  SyncDlcList();
  EXPECT_EQ(host::ReadFile(DlcList()), "B.esm\r\nA.esp\r\n");

  host::SetListingReversed(false);
  // Only B.esm has a file, so it leads although the listing now begins with A.esp, which is added
  // after it.
  host::WriteFile(DlcList(), "Gone.esp\r\nB.esm\nX\r\n");
  SyncDlcList();
  const auto first = host::ReadFile(DlcList());
  EXPECT_EQ(first, "B.esm\r\nA.esp\r\n");
  SyncDlcList();
  EXPECT_EQ(host::ReadFile(DlcList()), first);
  EXPECT_EQ(host::ReadFile(PluginsTxt()), PluginsTxtBytes());
}

// A start with both lists in step writes neither; a list that differs, or is missing
// (even one that comes out empty), is written as before.
TEST_F(ContentLists, OnlyAListThatIsOutOfStepIsWritten) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    bool data;                        // a Data folder with A.esp
    std::optional<std::string> list;  // nullopt: no DLCList.txt
    std::optional<std::string> plugins;
    std::string expectedList;
    // The expected bytes cannot show whether a file was rewritten with the same content, so these
    // say whether its time stamp may move.
    bool listWritten, pluginsWritten;
  };
  const std::string plugins = PluginsTxtBytes();
  const Case cases[] = {
      {"both in step", true, "A.esp\r\n", plugins, "A.esp\r\n", false, false},
      {"a stale line", true, "A.esp\r\nGone.esp\r\n", plugins, "A.esp\r\n", true, false},
      {"the same names, other line ends", true, "A.esp\n", plugins, "A.esp\r\n", true, false},
      {"plugins.txt edited", true, "A.esp\r\n", "# mine\r\n", "A.esp\r\n", false, true},
      {"plugins.txt missing", true, "A.esp\r\n", std::nullopt, "A.esp\r\n", false, true},
      {"empty and in step", false, "", plugins, "", false, false},
      {"missing, comes out empty", false, std::nullopt, plugins, "", true, false},
  };
  // A whole day back, so that a write gives a different time however coarse the file system's time
  // stamps are.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    if (c.data) PutData({L"A.esp"});
    for (const auto& [path, bytes] : {std::pair{DlcList(), c.list}, {PluginsTxt(), c.plugins}}) {
      if (!bytes) continue;
      host::WriteFile(path, *bytes);
      // Set after the writing, which would itself move the time to now.
      fs::last_write_time(host::HostPath(path), old);
    }
    SyncDlcList();
    EXPECT_EQ(host::ReadFile(DlcList()), c.expectedList);
    EXPECT_EQ(host::ReadFile(PluginsTxt()), plugins);
    const auto written = [&](const std::wstring& path) {
      // A file that was absent at the start has a time of its own by now, so creating it counts as
      // written too.
      return fs::last_write_time(host::HostPath(path)) != old;
    };
    EXPECT_EQ(written(DlcList()), c.listWritten);
    EXPECT_EQ(written(PluginsTxt()), c.pluginsWritten);
    EXPECT_EQ(LocalFiles(), (std::set<std::string>{"DLCList.txt", "plugins.txt"}));
  }
}

TEST_F(ContentLists, AWriteThatFailsHalfWayLeavesBothOldFilesWhole) {
  PutData({L"A.esp", L"B.esm", L"C.esp"});
  const std::string oldList = "B.esm\r\nA.esp\r\n";
  const std::string oldPlugins = "# mine\r\nA.esp\r\n";
  host::WriteFile(DlcList(), oldList);
  host::WriteFile(PluginsTxt(), oldPlugins);
  // The new list would take 3 * 7 = 21 bytes, so 20 stops it one byte short of the end. Both old
  // files are out of step, so both would otherwise be replaced.
  for (std::size_t after : {0, 5, 20}) {
    SCOPED_TRACE(after);
    host::SetWriteFailure(after);
    SyncDlcList();
    EXPECT_EQ(host::ReadFile(DlcList()), oldList);
    EXPECT_EQ(host::ReadFile(PluginsTxt()), oldPlugins);
    EXPECT_EQ(LocalFiles(), (std::set<std::string>{"DLCList.txt", "plugins.txt"}));
  }
  // With the failure lifted, the same old files are brought in step, which shows that the runs
  // above did have something to write.
  host::SetWriteFailure(std::nullopt);
  SyncDlcList();
  EXPECT_EQ(host::ReadFile(DlcList()), "B.esm\r\nA.esp\r\nC.esp\r\n");
  EXPECT_EQ(host::ReadFile(PluginsTxt()), PluginsTxtBytes());
}

TEST_F(ContentLists, AListThatCannotBeReplacedKeepsItsBytesAndPluginsTxtIsStillWritten) {
  PutData({L"A.esp"});
  host::WriteFile(DlcList(), "Gone.esp\r\n");
  // Asserted, because with a writable file the rest would test nothing.
  ASSERT_TRUE(platform::SetAttributes(DlcList(), platform::kAttributeReadOnly));
  SyncDlcList();
  EXPECT_EQ(host::ReadFile(DlcList()), "Gone.esp\r\n");
  EXPECT_EQ(host::ReadFile(PluginsTxt()), PluginsTxtBytes());

  // Without the player's folder nothing is written and nothing is shown.
  host::SetKnownFolder(platform::KnownFolder::LocalAppData, L"E:\\Missing");
  SyncDlcList();
  EXPECT_FALSE(platform::PathExists(L"E:\\Missing"));
  EXPECT_TRUE(host::ShownMessages().empty());
}

TEST_F(ContentLists, NamesBeyondCode255AreLeftOutOfTheList) {
  // 251 + 4 = 255, the longest name that common file systems take, and all ASCII, so it is as long
  // in bytes.
  const std::wstring longName = std::wstring(251, L'n') + L".esp";  // 255 characters
  PutData({L"Caf\u00e9.esp", L"\u03a9mega.esp", L"\u65e5\u672c.ESM", longName});
  EXPECT_EQ(Found(), (PluginList{L"Caf\u00e9.esp", longName, L"\u03a9mega.esp",
                                 L"\u65e5\u672c.esm"}));
  // Their UTF-8 spelling in the old list is just another name.
  host::WriteFile(DlcList(), "\xce\xa9mega.esp\r\n");
  SyncDlcList();
  // The accented letter is the single byte 0xE9 here. The Greek and Japanese names were found, but
  // have no one-byte form and get no line.
  const std::string expected = "Caf\xe9.esp\r\n" + std::string(251, 'n') + ".esp\r\n";
  EXPECT_EQ(host::ReadFile(DlcList()), expected);
  SyncDlcList();
  EXPECT_EQ(host::ReadFile(DlcList()), expected);
}

TEST_F(ContentLists, RandomBytesAroundRealLinesKeepThoseLinesInOrder) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(4);
  auto noise = [&random] {
    std::string bytes(1 << 20, '\0');
    for (auto& b : bytes) b = static_cast<char>(random());
    return bytes;
  };
  PutData({L"A.esp", L"B.esm", L"C.esp"});
  // The line feed before each name ends the noise; without it the name would be the tail of a
  // longer line and not match. B.esm is not put in and so comes last.
  host::WriteFile(DlcList(), noise() + "\nC.esp\r\n" + noise() + "\nA.esp\n" + noise());
  SyncDlcList();
  EXPECT_EQ(host::ReadFile(DlcList()), "C.esp\r\nA.esp\r\nB.esm\r\n");
}

// Comparing 60,000 old lines with 60,000 plugins one by one could take 3.6 billion comparisons, so
// a slow search shows up here as a very long run.
TEST_F(ContentLists, HundredThousandEntries) {
  // 60,000 plugins among 100,000 entries; the old list names the upper half in reverse.
  host::MakeFolders(Data());
  const std::string data = host::HostPath(Data());
  char name[32];
  for (int i = 0; i < 100000; ++i) {
    const bool plugin = i < 60000;
    std::snprintf(name, sizeof name, "%s%05d.%s", plugin ? "P" : "Q", i % 60000,
                  plugin ? (i % 2 ? "ESM" : "esp") : (i % 3 ? "txt" : "esp.bak"));
    // Of the last 40,000 entries, every thousandth is a folder: 60999, 61999 and so on, 40 in all.
    if (i % 1000 == 999 && !plugin)
      std::filesystem::create_directory(data + "/" + name);
    else
      std::ofstream(data + "/" + name);
  }
  // Spells odd names with a small esm, as the list must, while the files themselves end in ESM.
  // The buffer is shared, but each call returns its own string.
  auto line = [&name](int i) {
    std::snprintf(name, sizeof name, "P%05d.%s", i, i % 2 ? "esm" : "esp");
    return std::string(name) + "\r\n";
  };
  std::string old, expected;
  for (int i = 59999; i >= 30000; --i) {
    // Each kept line is followed by one without a file, such as GoneP59999.esm, so half of the
    // 60,000 old lines must go.
    old += line(i) + "Gone" + line(i);
    expected += line(i);
  }
  // The lower half is not in the old list and follows in ascending listing order.
  for (int i = 0; i < 30000; ++i) expected += line(i);
  host::WriteFile(DlcList(), old);
  EXPECT_EQ(Found().size(), 60000u);
  SyncDlcList();
  EXPECT_EQ(host::ReadFile(DlcList()), expected);
}

TEST_F(ContentLists, StartUpBringsBothListsInStep) {
  PutData({L"Quorvex4.esm", L"Update.esm", L"Frontier.esm", L"Harbor.esp"});
  host::WriteFile(DlcList(), "Harbor.esp\r\nGone.esp\r\n");
  PutDefaultGameIni();
  EXPECT_EQ(LauncherMain(nullptr, "", 1), 0);
  // The two base files get no line, Gone.esp is dropped, and Frontier.esm goes after the line the
  // player already had.
  EXPECT_EQ(host::ReadFile(DlcList()), "Harbor.esp\r\nFrontier.esm\r\n");
  EXPECT_EQ(host::ReadFile(PluginsTxt()), PluginsTxtBytes());
}

}  // namespace
