// The INI conventions, the same cases on the stand-in's engine and on the Windows
// private-profile functions. The game's files are 8-bit text; the other encodings are
// here because a player's editor may have left one behind. Where Wine answers otherwise
// than Windows, a case gives Windows' answer and, marked as a Wine difference, Wine's;
// the stand-in follows Windows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/ini.h"
#include "platform/process.h"
#include "platform/testenv.h"

namespace {

using namespace std::string_literals;

std::string Utf16(const std::wstring& text, bool littleEndian) {
  std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (wchar_t c : text) {
    const char low = static_cast<char>(c & 0xFF), high = static_cast<char>((c >> 8) & 0xFF);
    out += littleEndian ? low : high;
    out += littleEndian ? high : low;
  }
  return out;
}

// Windows' answer, or Wine's where the case marks a Wine difference and Wine runs it.
template <class T>
const T& Expected(const T& windows, const std::optional<T>& wine) {
  return wine && testenv::UnderWine() ? *wine : windows;
}

std::string AnsiHighBytes() {
  std::string bytes;
  for (int c = 0x80; c <= 0xFF; ++c) bytes += static_cast<char>(c);
  return bytes;
}

struct Write {
  const wchar_t* section;
  const wchar_t* key;
  const wchar_t* value;
};

struct WriteCase {
  const char* what;
  std::optional<std::string> file;
  std::vector<Write> writes;
  std::string expected;
  std::optional<std::string> wine = std::nullopt;  // a Wine difference: the bytes Wine leaves
};

class IniContract : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::Fresh();
    folder_ = testenv::ScratchFolder();
  }

  // A new file with these bytes; without bytes, only a new name in an existing folder.
  std::wstring File(const std::optional<std::string>& bytes) {
    const std::wstring path = folder_ + L"\\case" + std::to_wstring(++files_) + L".ini";
    if (bytes) testenv::PutFile(path, *bytes);
    return path;
  }

  std::wstring MissingFolderFile() const { return folder_ + L"\\missing\\prefs.ini"; }

  static std::wstring Read(const std::wstring& path, const std::wstring& section,
                           const std::wstring& key, const std::wstring& fallback = L"dflt",
                           std::uint32_t chars = 260) {
    std::vector<wchar_t> buffer(chars + 1, L'#');
    const std::uint32_t count =
        platform::IniReadString(section, key, fallback, buffer.data(), chars, path);
    EXPECT_LT(count, chars);
    EXPECT_EQ(buffer[count], L'\0') << "the text is terminated after the count";
    return std::wstring(buffer.data(), count);
  }

  void Check(const WriteCase& c) {
    SCOPED_TRACE(c.what);
    const std::wstring path = File(c.file);
    for (const auto& w : c.writes) EXPECT_EQ(platform::IniWriteString(w.section, w.key, w.value, path), 1);
    EXPECT_EQ(testenv::FileBytes(path).value_or("(missing)"), Expected(c.expected, c.wine));
  }

  std::wstring folder_;
  int files_ = 0;
};

struct ReadCase {
  const char* what;
  std::optional<std::string> file;
  const wchar_t* section;
  const wchar_t* key;
  std::wstring expected;  // "dflt" is the default
  std::optional<std::wstring> wine = std::nullopt;  // a Wine difference: what Wine reads
};

TEST_F(IniContract, ReadsAValue) {
  const std::string display = "[Display]\r\niSize W=1\r\n";
  const std::string top = "top=1\r\n[S]\r\na=1\r\n";
  const std::string twice = "[S]\r\na=1\r\n[T]\r\nx=1\r\n[s]\r\na=2\r\nb=3\r\n";
  const ReadCase cases[] = {
      {"missing file", std::nullopt, L"S", L"k", L"dflt"},
      {"missing section", "[S]\r\nk=v\r\n", L"T", L"k", L"dflt"},
      {"missing key", "[S]\r\nk=v\r\n", L"S", L"j", L"dflt"},
      {"empty value", "[S]\r\nk=\r\n", L"S", L"k", L""},
      {"line without an equals sign", "[S]\r\nk\r\n", L"S", L"k", L"dflt"},
      {"blanks around the value", "[S]\r\nk=  x  \r\n", L"S", L"k", L"x"},
      {"blanks around the name", "[S]\r\n  k  =  v w  \r\n", L"S", L"k", L"v w"},
      {"tab, vertical tab, Ctrl-Z are blanks", "[S]\r\nk=\t\v\x1Ax\t\x1A\r\n", L"S", L"k", L"x"},
      {"double quotes", "[S]\r\nk=\"x\"\r\n", L"S", L"k", L"x"},
      {"single quotes", "[S]\r\nk='x'\r\n", L"S", L"k", L"x"},
      {"an opening quote alone", "[S]\r\nk=\"x\r\n", L"S", L"k", L"\"x"},
      {"quotes inside", "[S]\r\nk=a\"b\"c\r\n", L"S", L"k", L"a\"b\"c"},
      {"mismatched quotes", "[S]\r\nk=\"x'\r\n", L"S", L"k", L"\"x'"},
      {"empty quotes", "[S]\r\nk=\"\"\r\n", L"S", L"k", L""},
      {"a lone quote", "[S]\r\nk='\r\n", L"S", L"k", L"'"},
      {"blanks inside quotes stay", "[S]\r\nk = \" x \" \r\n", L"S", L"k", L" x "},
      {"only the outer pair goes", "[S]\r\nk=\"a\"b\"\r\n", L"S", L"k", L"a\"b"},
      {"equals sign in the value", "[S]\r\nk=b=c\r\n", L"S", L"k", L"b=c"},
      {"names fold case", display, L"dISPLAY", L"ISIZE w", L"1"},
      {"blanks around the caller's names", display, L" Display ", L" iSize W ", L"1"},
      {"blanks inside the brackets", "[ T ]\r\nb=2\r\n", L"T", L"b", L"2"},
      {"text after the bracket", "[S] junk\r\na=1\r\n", L"S", L"a", L"1"},
      {"the last bracket closes", "[V]]\r\nd=4\r\n", L"V]", L"d", L"4"},
      // Windows: what precedes the first header is in no section, and the empty name is
      // the "[]" section's; Wine takes the keys before the first header for it.
      {"keys before the first section", top, L"", L"top", L"dflt", L"1"},
      {"an empty header is a section", "k=1\r\n[]\r\nk=2\r\n", L"", L"k", L"2", L"1"},
      {"are not in the first section", top, L"S", L"top", L"dflt"},
      {"duplicate sections: the first counts", twice, L"S", L"a", L"1"},
      {"the second stays hidden", twice, L"S", L"b", L"dflt"},
      {"duplicate keys: the first counts", "[S]\r\na=1\r\nA=2\r\n", L"S", L"a", L"1"},
      {"even when it has no value", "[S]\r\na\r\na=1\r\n", L"S", L"a", L"dflt"},
      {"comment lines are plain lines", "[S]\r\n;a=1\r\n", L"S", L";a", L"1"},
      {"LF line ends", "[S]\na=1\n[T]\nb=2\n", L"T", L"b", L"2"},
      {"CR line ends", "[S]\ra=1\r[T]\rb=2\r", L"T", L"b", L"2"},
      {"last line without an end", "[S]\r\na=1\r\n[T]\r\nb=2", L"T", L"b", L"2"},
      {"no line ends at all", "[S] a=1 b=2", L"S", L"a", L"dflt"},
      {"a NUL ends a value", "[S]\r\na=1\0x\r\nb=2\r\n"s, L"S", L"a", L"1"},
      {"and a section name", "[T\0U]\r\nc=3\r\n"s, L"T", L"c", L"3"},
      {"UTF-16 LE with a BOM", Utf16(L"[S]\r\na=\x00E9\x4E2D\r\n", true), L"s", L"A",
       L"\x00E9\x4E2D"},
      // Windows takes only the little-endian mark for Unicode: the rest is 8-bit text,
      // where a mark before the first header hides that section. Wine reads them all.
      {"UTF-16 BE is 8-bit text", Utf16(L"[S]\r\na=\x00E9\x4E2D\r\n", false), L"S", L"a",
       L"dflt", L"\x00E9\x4E2D"},
      {"so is UTF-8 with a BOM", "\xEF\xBB\xBF[S]\r\na=\xC3\xA9\xF0\x9F\x98\x80\r\n", L"S",
       L"a", L"dflt", L"\x00E9\xD83D\xDE00"},
      {"and broken UTF-8", "\xEF\xBB\xBF[S]\r\na=\xC3(x\xE2\x82\r\n", L"S", L"a", L"dflt",
       L"\xFFFD(x\xFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read(File(c.file), c.section, c.key), Expected(c.expected, c.wine));
  }
}

TEST_F(IniContract, CutsLongValuesAndTrimsTheDefault) {
  std::string value(300, 'v');
  value[0] = 'A', value[258] = 'B', value[259] = 'C';
  const std::wstring path = File("[S]\r\nv=" + value + "\r\nq=\"" + std::string(258, 'q') +
                                 "\"\r\nt=\"" + std::string(259, 't') + "\"\r\nu=\"" +
                                 std::string(260, 'u') + "\"\r\n");
  const std::wstring cut(value.begin(), value.begin() + 259);
  struct {
    const char* what;
    const wchar_t* key;
    const wchar_t* fallback;
    std::uint32_t chars;
    std::wstring expected;
  } const cases[] = {
      {"300 characters come back as 259", L"v", L"", 260, cut},
      {"a small buffer", L"v", L"", 5, L"Avvv"},
      {"quoted, just fits", L"q", L"", 260, std::wstring(258, L'q')},
      // The closing quote is beyond the buffer, and the last character kept goes instead.
      {"quoted, one more", L"t", L"", 260, std::wstring(258, L't')},
      {"quoted, two more", L"u", L"", 260, std::wstring(259, L'u')},
      {"trailing spaces of the default go", L"z", L"x y  ", 260, L"x y"},
      {"but not its first character", L"z", L"   ", 260, L" "},
      {"tabs stay", L"z", L"\t\t", 260, L"\t\t"},
      {"leading spaces stay", L"z", L"  x", 260, L"  x"},
      {"the default loses its quotes", L"z", L"\"d\"", 260, L"d"},
      {"and is cut too", L"z", L"abcdefgh", 4, L"abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read(path, L"S", c.key, c.fallback, c.chars), c.expected);
  }
  EXPECT_EQ(Read(File(std::nullopt), L"S", L"z", L"\"d\""), L"d") << "missing file";
  EXPECT_EQ(Read(MissingFolderFile(), L"S", L"z", L"\"d\""), L"\"d\"")
      << "a file that cannot be opened gives the default as it is";
}

TEST_F(IniContract, ReadsAnInteger) {
  const struct {
    const char* text;  // null: no such key
    std::uint32_t expected;
  } cases[] = {
      {"7000.0000", 7000},    {"-5", 4294967291u},     {" 12", 12},       {"abc", 0},
      {"0x10", 16},           {"0X10", 0},             {"-0x10", 4294967280u},
      {"0xFF", 255},          {"0xfF", 255},           {"0xA0g", 160},    {"0xG", 0},
      {"0o17", 15},           {"0b11", 3},             {"010", 10},       {"+7", 7},
      {"12abc", 12},          {"12 34", 12},           {"- 5", 0},        {"--5", 0},
      {"\"42\"", 42},         {"4294967295", 4294967295u},                {"4294967296", 0},
      {"99999999999", 1215752191u},                    {"", 77},          {nullptr, 77},
      // The text is read into 30 characters first.
      {"000000000000000000000000000000012", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(missing)");
    const std::wstring path =
        File(std::string("[S]\r\n") + (c.text ? std::string("k=") + c.text + "\r\n" : ""));
    EXPECT_EQ(platform::IniReadInt(L"S", L"k", 77, path), c.expected);
  }
  EXPECT_EQ(platform::IniReadInt(L"S", L"k", -1, MissingFolderFile()), 0xFFFFFFFFu);
}

TEST_F(IniContract, WritesAndLeavesTheFileAsThePlatformDoes) {
  const WriteCase cases[] = {
      {"creates the file", std::nullopt, {{L"S", L"a", L"1"}}, "[S]\r\na=1\r\n"},
      {"into an empty file", "", {{L"S", L"a", L"1"}}, "[S]\r\na=1\r\n"},
      {"replaces where it stands",
       "[S]\r\na=1\r\nb=2\r\n[T]\r\nb=2\r\n",
       {{L"S", L"b", L"x"}},
       "[S]\r\na=1\r\nb=x\r\n[T]\r\nb=2\r\n"},
      {"adds a key at the end of a section in the middle",
       "[A]\r\na=1\r\n[B]\r\nb=1\r\n[C]\r\nc=1\r\n",
       {{L"B", L"x", L"2"}},
       "[A]\r\na=1\r\n[B]\r\nb=1\r\nx=2\r\n[C]\r\nc=1\r\n"},
      {"adds a section at the end", "[A]\r\na=1", {{L"B", L"b", L"2"}},
       "[A]\r\na=1\r\n[B]\r\nb=2\r\n"},
      {"one write after another",
       std::nullopt,
       {{L"S", L"a", L"1"}, {L"T", L"b", L"2"}, {L"S", L"c", L"3"}},
       "[S]\r\na=1\r\nc=3\r\n[T]\r\nb=2\r\n"},
      {"LF line ends become CR LF", "[S]\na=1\n[T]\nb=2\n", {{L"S", L"a", L"x"}},
       "[S]\r\na=x\r\n[T]\r\nb=2\r\n"},
      {"so do CR line ends", "[S]\ra=1\r[T]\rb=2", {{L"S", L"a", L"x"}},
       "[S]\r\na=x\r\n[T]\r\nb=2\r\n"},
      {"last line without an end", "[S]\na=1\n[T]\nb=2", {{L"T", L"c", L"3"}},
       "[S]\r\na=1\r\n[T]\r\nb=2\r\nc=3\r\n"},
      {"the same value leaves the file untouched", "[S]\na=1\n", {{L"s", L"A", L"  1"}},
       "[S]\na=1\n"},
      {"names keep the file's case",
       "[display]\r\nisize w=1\r\n",
       {{L"Display", L"iSize W", L"2"}, {L"DISPLAY", L"New", L"3"}},
       "[display]\r\nisize w=2\r\nNew=3\r\n"},
      {"comments and odd lines stay, blank lines and blanks go",
       "; head\r\n[A]\r\n  a  =  1  \r\n\tjunk line\r\n\r\n[B]\r\nb=1\r\n; note\r\n\r\n\r\n"
       "[C]\r\nc=1\r\n",
       {{L"B", L"x", L"2"}},
       "; head\r\n[A]\r\na=1\r\njunk line\r\n[B]\r\nb=1\r\n; note\r\nx=2\r\n[C]\r\nc=1\r\n"},
      {"duplicates: the first section and key change",
       "[S]\r\na=1\r\na=2\r\n[T]\r\nx=1\r\n[s]\r\na=3\r\n",
       {{L"S", L"a", L"9"}, {L"S", L"b", L"5"}},
       "[S]\r\na=9\r\na=2\r\nb=5\r\n[T]\r\nx=1\r\n[s]\r\na=3\r\n"},
      {"a key without a value gets one", "[S]\r\na\r\na=1\r\n", {{L"S", L"a", L"2"}},
       "[S]\r\na=2\r\na=1\r\n"},
      {"leading blanks of a value go, trailing ones stay", "[A]\r\n",
       {{L"A", L"b", L"  x y  "}}, "[A]\r\nb=x y  \r\n"},
      {"quotes are written as given", "[A]\r\n", {{L"A", L"c", L"\"q\""}},
       "[A]\r\nc=\"q\"\r\n"},
      {"text after a header's bracket goes", "[S] junk\r\na=1\r\n", {{L"S", L"a", L"2"}},
       "[S]\r\na=2\r\n"},
      // Windows keeps a line with a NUL whole; Wine cuts it there.
      {"a NUL and what follows it stay", "[S]\r\na=1\0x\r\nb=2\r\n"s, {{L"S", L"b", L"5"}},
       "[S]\r\na=1\0x\r\nb=5\r\n"s, "[S]\r\na=1\r\nb=5\r\n"},
      {"so do blanks before a NUL", "[S]\r\na=1 \0x\r\nk\t\0y=2\r\n"s, {{L"S", L"b", L"5"}},
       "[S]\r\na=1 \0x\r\nk\t\0y=2\r\nb=5\r\n"s, "[S]\r\na=1 \r\nk\t=2\r\nb=5\r\n"},
      {"and a line that begins with one", "[S]\r\n\0x\r\na=1\r\n"s, {{L"S", L"b", L"2"}},
       "[S]\r\n\0x\r\na=1\r\nb=2\r\n"s, "[S]\r\n\r\na=1\r\nb=2\r\n"},
      // Windows keeps "[]" as a section; Wine leaves its header out, so its keys join
      // the section before.
      {"an empty header stays", "[A]\r\na=1\r\n[]\r\nk=5\r\n", {{L"B", L"b", L"2"}},
       "[A]\r\na=1\r\n[]\r\nk=5\r\n[B]\r\nb=2\r\n", "[A]\r\na=1\r\nk=5\r\n[B]\r\nb=2\r\n"},
      {"UTF-16 LE stays so", Utf16(L"[S]\r\na=\x00E9\r\n", true), {{L"S", L"b", L"2"}},
       Utf16(L"[S]\r\na=\x00E9\r\nb=2\r\n", true)},
  };
  for (const auto& c : cases) Check(c);
}

// 8-bit text is read and written in the ANSI code page: these hold where it is 1252,
// as on English and Western European Windows.
TEST_F(IniContract, EightBitTextIsCodePage1252) {
  if (testenv::AnsiCodePage() != 1252)
    GTEST_SKIP() << "the ANSI code page is " << testenv::AnsiCodePage() << ", not 1252";
  const ReadCase reads[] = {
      {"the high bytes", "[S]\r\nv=\x80\x9D\xE9\xFF\r\n", L"S", L"v",
       L"\x20AC\x009D\x00E9\x00FF"},
      {"a no-break space is no blank", "[S]\r\nk=\xA0x\r\n", L"S", L"k", L"\x00A0x"},
      // Below the first line a UTF-8 mark hides nothing, and Windows reads the bytes.
      {"UTF-8 bytes", "\xEF\xBB\xBF\r\n[S]\r\na=\xC3\xA9\r\n", L"S", L"a", L"\x00C3\x00A9",
       L"\x00E9"},
  };
  for (const auto& c : reads) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read(File(c.file), c.section, c.key), Expected(c.expected, c.wine));
  }
  const std::string high = AnsiHighBytes();
  const WriteCase writes[] = {
      {"8-bit text survives", "[S]\r\nv=" + high + "\r\nw=1\r\n", {{L"S", L"w", L"2"}},
       "[S]\r\nv=" + high + "\r\nw=2\r\n"},
      // For Windows the other marks begin 8-bit text: the first line is no header, and
      // the write adds the section at the end. Wine keeps the file in its encoding.
      {"UTF-16 BE is 8-bit text", Utf16(L"[S]", false), {{L"S", L"a", L"2"}},
       Utf16(L"[S]", false) + "\r\n[S]\r\na=2\r\n", Utf16(L"[S]\r\na=2\r\n", false)},
      {"so is UTF-8 with a BOM", "\xEF\xBB\xBF[S]\r\na=\xC3\xA9\r\n", {{L"S", L"b", L"2"}},
       "\xEF\xBB\xBF[S]\r\na=\xC3\xA9\r\n[S]\r\nb=2\r\n", "\xEF\xBB\xBF[S]\r\na=\xC3\xA9\r\nb=2\r\n"},
  };
  for (const auto& c : writes) Check(c);
}

TEST_F(IniContract, WriteIntoAMissingFolderFailsAndCreatesNothing) {
  const std::wstring path = MissingFolderFile();
  EXPECT_EQ(platform::IniWriteString(L"S", L"k", L"1", path), 0);
  EXPECT_FALSE(platform::PathExists(folder_ + L"\\missing"));
  EXPECT_EQ(Read(path, L"S", L"k"), L"dflt");
}

// The platform rewrites the whole file in place: on a full disk it is left with the first
// part of its new text, and the player's keys at its end are gone. The write says it
// failed (Wine says so only by the error it leaves, which platform/win32 reads).
TEST_F(IniContract, WriteThatOutgrowsAFullDiskFailsAndLeavesTheFileCut) {
  std::string whyNot;
  const std::wstring small = testenv::SmallDiskFolder(whyNot);
  if (small.empty()) GTEST_SKIP() << "no small file system to fill: " << whyNot;
  // Nearly one 4 KB block, which the write's new text outgrows.
  std::string bytes = "[Display]\r\niSize W=1280\r\n";
  for (int i = 0; bytes.size() < 3950; ++i) bytes += "fKey" + std::to_string(i) + "=1.0000\r\n";
  bytes += "[Mine]\r\nsOwn=last\r\n";
  const std::wstring value(300, L'v');
  const std::wstring roomy = File(bytes);
  ASSERT_EQ(platform::IniWriteString(L"Display", L"sNew", value, roomy), 1);
  const std::string whole = testenv::FileBytes(roomy).value_or("");

  const std::wstring full = small + L"\\prefs.ini";
  testenv::PutFile(full, bytes);
  testenv::FillDisk(small);
  const int written = platform::IniWriteString(L"Display", L"sNew", value, full);
  const auto left = testenv::FileBytes(full);
  testenv::EmptyDisk(small);
  EXPECT_EQ(written, 0);
  ASSERT_TRUE(left);
  EXPECT_LT(left->size(), whole.size());
  EXPECT_EQ(whole.compare(0, left->size(), *left), 0) << "the first part of the new text";
  EXPECT_EQ(Read(full, L"Mine", L"sOwn"), L"dflt");
  platform::RemoveFile(full);
}

TEST_F(IniContract, ReadOnlyFileIsNotWritten) {
  if (!testenv::ReadOnlyFilesRefuseWrites()) GTEST_SKIP() << "this platform writes read-only files";
  const std::string bytes = "[S]\nk=1\n";
  const std::wstring path = File(bytes);
  ASSERT_TRUE(platform::SetAttributes(path, platform::kAttributeReadOnly));
  EXPECT_EQ(platform::IniWriteString(L"S", L"k", L"2", path), 0);
  EXPECT_EQ(platform::IniWriteString(L"S", L"new", L"2", path), 0);
  EXPECT_EQ(testenv::FileBytes(path), bytes);
  EXPECT_EQ(Read(path, L"S", L"k"), L"1");
  EXPECT_TRUE(platform::GetAttributes(path) & platform::kAttributeReadOnly);
  platform::SetAttributes(path, platform::kAttributeNormal);
}

// A file name without a folder names a file in the Windows folder, never one in the
// current folder: a caller that checked the current folder's file would read another.
TEST_F(IniContract, BareFileNameIsTheWindowsFoldersFile) {
  const std::wstring name = L"q4-bare-name.ini";
  const std::wstring remembered = platform::CurrentFolder(260);
  ASSERT_TRUE(platform::ChangeCurrentFolder(folder_));
  const std::string here = "[S]\r\nk=here\r\n";
  testenv::PutFile(folder_ + L"\\" + name, here);
  EXPECT_EQ(Read(name, L"S", L"k"), L"dflt");
  platform::IniWriteString(L"S", L"k", L"written", name);  // fails without rights there
  EXPECT_EQ(testenv::FileBytes(folder_ + L"\\" + name), here);

  const std::wstring windowsFile = testenv::WindowsFolder() + L"\\" + name;
  const bool placed = testenv::PutFile(windowsFile, "[S]\r\nk=windows\r\n");
  EXPECT_EQ(Read(name, L"S", L"k"), placed ? L"windows" : L"dflt");
  testenv::RemoveFile(windowsFile);
  platform::ChangeCurrentFolder(remembered);
  if (!placed) GTEST_SKIP() << "no rights to put a file into the Windows folder";
}

}  // namespace
