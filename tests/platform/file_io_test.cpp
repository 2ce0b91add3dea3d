// Listings, whole-file reads and replacements, the same cases on the stand-in and on Windows.
#include <gtest/gtest.h>

#include <map>

#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/testenv.h"

namespace {

// Attribute bits handed to SetAttributes. The listing case sets them to show that a hidden or
// system file is still listed.
constexpr std::uint32_t kHidden = 0x02;
constexpr std::uint32_t kSystem = 0x04;

// Each case starts from a fresh environment and its own folder_, which is kept without a trailing
// separator: the cases append "\\name" or "\\*" themselves.
class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::Fresh();
    folder_ = testenv::ScratchFolder();
  }

  // Name to folder flag; the order the platform gives is not part of the contract.
  static std::map<std::wstring, bool> List(const std::wstring& pattern) {
    std::map<std::wstring, bool> entries;
    platform::FolderEntry entry;
    platform::ListingHandle listing = platform::OpenListing(pattern, entry);
    // No handle becomes an empty map, so a missing folder and a folder without matches look alike
    // here. A case that cares about the handle calls OpenListing directly.
    if (!listing) return entries;
    // OpenListing has already filled in the first entry, so the body runs before the first
    // NextListingEntry; a plain while loop would lose that entry.
    do {
      // The map would silently swallow a name given twice; the flag emplace returns turns that
      // into a failure.
      EXPECT_TRUE(entries.emplace(entry.name, entry.folder).second) << "twice: " << entry.name.size();
    } while (platform::NextListingEntry(listing, entry));
    platform::CloseListing(listing);
    return entries;
  }

  static std::string Read(const std::wstring& path) {
    std::string bytes;
    // An ASSERT cannot stand in a function that returns a value, so after a failed read the case
    // goes on with whatever is in bytes.
    EXPECT_TRUE(platform::ReadWholeFile(path, bytes));
    return bytes;
  }

  std::wstring folder_;
};

TEST_F(FileIo, ListingGivesEveryEntryWithItsFolderFlag) {
  const std::wstring longName = std::wstring(251, L'n') + L".esp";  // 255 characters
  // c_str() keeps the braced list to one element type, const wchar_t*; each name becomes a
  // std::wstring in the loop variable.
  for (const std::wstring name : {L"a.txt", L"B.esm", L"hidden.esp", L"system.esp", L".dot.esp",
                                  L"Caf\u00e9.esp", L"\u03a9mega.ESM", longName.c_str()})
    testenv::PutFile(folder_ + L"\\" + name, "x");
  // A folder that ends in .esm: the pattern *.esm must return it as well, and only the flag tells
  // it from a plugin file.
  ASSERT_TRUE(platform::CreateFolder(folder_ + L"\\Sub.esm"));
  testenv::PutFile(folder_ + L"\\Sub.esm\\inner.esp", "x");  // not at this level
  EXPECT_TRUE(platform::SetAttributes(folder_ + L"\\hidden.esp", kHidden));
  EXPECT_TRUE(platform::SetAttributes(folder_ + L"\\system.esp", kSystem));

  // The two dot entries belong to a "*" listing and count as folders, so a caller that wants only
  // real entries has to drop them.
  const std::map<std::wstring, bool> expected = {
      {L".", true},           {L"..", true},         {L"a.txt", false},
      {L"B.esm", false},      {L"hidden.esp", false}, {L"system.esp", false},
      {L".dot.esp", false},   {L"Caf\u00e9.esp", false}, {L"\u03a9mega.ESM", false},
      {longName, false},      {L"Sub.esm", true}};
  EXPECT_EQ(List(folder_ + L"\\*"), expected);
  // Patterns match without regard to case.
  const std::map<std::wstring, bool> esm = {{L"B.esm", false}, {L"\u03a9mega.ESM", false},
                                           {L"Sub.esm", true}};
  EXPECT_EQ(List(folder_ + L"\\*.esm"), esm);
}

TEST_F(FileIo, ADrivesRootListsItsEntriesByName) {
  const std::wstring root = folder_.substr(0, 3);  // "C:\"
  // The first component below the root: for C:\Temp\x the search from 3 finds the separator at 7,
  // and the 4 characters "Temp" remain.
  const std::wstring first = folder_.substr(3, folder_.find(L'\\', 3) - 3);
  const std::map<std::wstring, bool> entries = List(root + L"*");
  EXPECT_EQ(entries.count(L""), 0u) << "an entry without a name";
  EXPECT_EQ(entries.count(first), 1u);
}

TEST_F(FileIo, NothingToListGivesNoHandle) {
  testenv::PutFile(folder_ + L"\\file.txt", "x");
  platform::FolderEntry entry;
  // Three ways to have nothing: the parent is missing, the parent is a file, or the folder exists
  // but no name matches.
  for (const std::wstring& pattern : {folder_ + L"\\missing\\*", folder_ + L"\\file.txt\\*",
                                     folder_ + L"\\*.none"}) {
    SCOPED_TRACE(pattern.size());
    EXPECT_EQ(platform::OpenListing(pattern, entry), nullptr);
  }
}

TEST_F(FileIo, ReadGivesTheBytesUnchanged) {
  // Line ends, a lone CR, a NUL and 0x1A are bytes that text-mode reading could change or stop at.
  // The explicit length carries the string past the NUL in the middle; 17 is the 16 bytes written
  // out plus the literal's own terminator.
  const std::string bytes("A.esp\r\nB\0C\rD\x1a\xff\xe9\n", 17);
  testenv::PutFile(folder_ + L"\\list.txt", bytes);
  testenv::PutFile(folder_ + L"\\empty.txt", "");
  EXPECT_EQ(Read(folder_ + L"\\list.txt"), bytes);
  EXPECT_EQ(Read(folder_ + L"\\empty.txt"), "");
  // Filled beforehand, so the check below shows that a failed read empties the output.
  std::string left = "old";
  EXPECT_FALSE(platform::ReadWholeFile(folder_ + L"\\missing.txt", left));
  EXPECT_EQ(left, "");
  EXPECT_FALSE(platform::ReadWholeFile(folder_, left));  // a folder
  // A trailing separator names a folder, never the file.
  EXPECT_FALSE(platform::ReadWholeFile(folder_ + L"\\list.txt\\", left));
  EXPECT_FALSE(platform::PathExists(folder_ + L"\\list.txt\\"));
}

TEST_F(FileIo, ReplacementLeavesExactlyTheNewBytesAndNoTemporaryFile) {
  const std::wstring target = folder_ + L"\\list.txt";
  std::string large(3 << 20, 'x');  // more than one write
  // 4099 is 4096 + 3, so the marked bytes run 0, 3, 6 and so on, and a 4096-byte block written
  // twice or out of order changes the contents.
  for (std::size_t i = 0; i < large.size(); i += 4099) large[i] = static_cast<char>(i);
  // The first pass creates the file, the later ones replace it. 21 bytes are followed by 4 and
  // then by none, so a tail left over from the longer text would show.
  for (const std::string& bytes :
       {std::string("first version, long\r\n"), std::string("B\0\r\n", 4), std::string(), large}) {
    SCOPED_TRACE(bytes.size());
    ASSERT_TRUE(platform::ReplaceFileContents(target, bytes));
    EXPECT_EQ(Read(target), bytes);
    const std::map<std::wstring, bool> only = {{L".", true}, {L"..", true}, {L"list.txt", false}};
    EXPECT_EQ(List(folder_ + L"\\*"), only);
  }
}

// A launcher ended while a list is rewritten leaves the temporary file; the next
// replacement removes it, whole or cut, so that none stays in the player's folder.
TEST_F(FileIo, AReplacementRemovesTheTemporaryFileAnEndedOneLeft) {
  const std::wstring target = folder_ + L"\\DLCList.txt";
  const std::wstring left = platform::ReplacementPath(target);
  ASSERT_EQ(left, folder_ + L"\\DLCList.tx~");
  for (const bool existed : {true, false}) {
    SCOPED_TRACE(existed ? "over a file" : "a new file");
    if (existed) testenv::PutFile(target, "old\r\n");
    testenv::PutFile(left, "Half.es");
    ASSERT_TRUE(platform::ReplaceFileContents(target, "new\r\n"));
    EXPECT_EQ(Read(target), "new\r\n");
    const std::map<std::wstring, bool> only = {{L".", true}, {L"..", true}, {L"DLCList.txt", false}};
    EXPECT_EQ(List(folder_ + L"\\*"), only);
    if (!existed) break;
    ASSERT_TRUE(platform::RemoveFile(target));
  }
  // Its place taken for good (a folder of that name): the target keeps its bytes.
  testenv::PutFile(target, "old\r\n");
  ASSERT_TRUE(platform::CreateFolder(left));
  EXPECT_FALSE(platform::ReplaceFileContents(target, "new\r\n"));
  EXPECT_EQ(Read(target), "old\r\n");
}

TEST_F(FileIo, FailedReplacementKeepsTheOldFileAndLeavesNothingBehind) {
  const std::wstring target = folder_ + L"\\list.txt";
  testenv::PutFile(target, "old\r\n");
  ASSERT_TRUE(platform::SetAttributes(target, platform::kAttributeReadOnly));
  EXPECT_FALSE(platform::ReplaceFileContents(target, "new\r\n"));
  EXPECT_EQ(Read(target), "old\r\n");
  ASSERT_TRUE(platform::CreateFolder(folder_ + L"\\Sub"));
  EXPECT_FALSE(platform::ReplaceFileContents(folder_ + L"\\Sub", "new\r\n"));  // a folder
  const std::map<std::wstring, bool> before = {
      {L".", true}, {L"..", true}, {L"list.txt", false}, {L"Sub", true}};
  EXPECT_EQ(List(folder_ + L"\\*"), before);

  // The folder above the target has to exist already; a replacement does not create it.
  EXPECT_FALSE(platform::ReplaceFileContents(folder_ + L"\\missing\\list.txt", "new"));
  EXPECT_FALSE(platform::PathExists(folder_ + L"\\missing"));

  // With the attribute cleared the same call succeeds, so the refusal above came from the
  // read-only bit.
  ASSERT_TRUE(platform::SetAttributes(target, platform::kAttributeNormal));
  EXPECT_TRUE(platform::ReplaceFileContents(target, "new\r\n"));
  EXPECT_EQ(Read(target), "new\r\n");
}

}  // namespace
