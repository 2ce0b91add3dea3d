/*
 * Pins down how typed values are read from and written to the INI file named by CurrentIniPath,
 * down to the exact bytes. Most tests put raw bytes into the simulated file, call the typed
 * functions, then compare the returned value or the whole file. Reads fall back to zero, false or
 * empty text, and failed writes show only in the debug trace of the integer writers. Float text
 * has its own rules: six significant digits, three exponent digits, and a clamp to the largest
 * finite value on reading. The later tests feed damaged, random, UTF-16 and read-only files to
 * show that a write leaves everything but its own key alone.
 */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <limits>
#include <random>
#include <vector>

#include "platform/files.h"
#include "settings/ini_files.h"
#include "settings/typed_ini.h"
#include "tests/unit/fixture.h"

namespace {

// Creates the folder but not the file, so a test that does not call Put starts with missing
// preferences. CurrentIniPath is global and has to be set before any typed call.
class TypedIni : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    host::MakeFolders(kFolder);
    CurrentIniPath = kPrefs;
  }
  static void Put(const std::string& bytes) { host::WriteFile(kPrefs, bytes); }
  // The placeholder turns an absent file into a readable comparison failure instead of an access
  // to an empty optional.
  static std::string Bytes() { return host::ReadFile(kPrefs).value_or("(missing)"); }

  static constexpr const wchar_t* kFolder = L"C:\\Users\\player\\Documents\\My Games\\Quorvex4";
  static constexpr const wchar_t* kPrefs =
      L"C:\\Users\\player\\Documents\\My Games\\Quorvex4\\Quorvex4Prefs.ini";
};

TEST_F(TypedIni, MissingFileSectionOrKeyReadsAsTheDefaults) {
  // The null entry has to come first: once Put has run, the file stays for the following rounds.
  // The cast gives the list one element type, since nullptr and string literals would otherwise be
  // deduced differently.
  for (const char* file : {static_cast<const char*>(nullptr), "[Other]\r\nk=5\r\n",
                           "[S]\r\nother=5\r\n"}) {
    SCOPED_TRACE(file ? file : "(no file)");
    if (file) Put(file);
    EXPECT_EQ(ReadIniInt(L"S", L"k"), 0);
    EXPECT_FALSE(ReadIniBool(L"S", L"k"));
    EXPECT_EQ(ReadIniFloat(L"S", L"k"), 0.0f);
    EXPECT_EQ(ReadIniString(L"S", L"k"), L"");
  }
}

TEST_F(TypedIni, ReadsIntegersBooleansAndStrings) {
  // Integers stop at the first character that is not a digit, so "7000.0000" gives 7000, and they
  // wrap at 32 bits: 4294967295 becomes -1 and 2147483648 becomes the smallest value. A boolean is
  // true for any nonzero integer, which is why "-5" and "2" count as true.
  const struct {
    const char* text;
    std::int32_t integer;
    bool boolean;
  } cases[] = {
      {"-5", -5, true},       {"4294967295", -1, true}, {"7000.0000", 7000, true},
      {"abc", 0, false},      {"2", 2, true},           {"0", 0, false},
      {"", 0, false},         {"2147483648", std::numeric_limits<std::int32_t>::min(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Put(std::string("[S]\r\nk=") + c.text + "\r\n");
    EXPECT_EQ(ReadIniInt(L"S", L"k"), c.integer);
    EXPECT_EQ(ReadIniBool(L"S", L"k"), c.boolean);
  }
  // Surrounding quotes are removed from a string, and a long value is cut without an error: 300
  // characters go in and 259 come out.
  Put("[S]\r\nd=\"NVIDIA GeForce GTX 1080\"\r\nlong=" + std::string(300, 'x') + "\r\n");
  EXPECT_EQ(ReadIniString(L"S", L"d"), L"NVIDIA GeForce GTX 1080");
  EXPECT_EQ(ReadIniString(L"S", L"long"), std::wstring(259, L'x'));
}

TEST_F(TypedIni, ReadsFloatsByTheDecimalGrammarOnly) {
  // The longest valid decimal prefix counts and the rest is ignored: "1.5x" gives 1.5 and "1,5"
  // gives 1. An exponent needs at least one digit, so "2e+" falls back to 2. "0x10" stops after
  // its zero, and the words "inf" and "nan" are not numbers here, although the C library's strtod
  // would accept them.
  const struct {
    const char* text;
    float expected;
  } cases[] = {
      {"", 0.0f},           {"abc", 0.0f},        {"1.25", 1.25f},      {"3000.0000", 3000.0f},
      {"1e+006", 1e6f},     {"1e-005", 1e-5f},    {"-2.5E2", -250.0f},  {"0.1", 0.1f},
      {"\" 7.5\"", 7.5f},   {"+.5", 0.5f},        {"5.", 5.0f},         {"1.5x", 1.5f},
      {"1e", 1.0f},         {"2e+", 2.0f},        {".", 0.0f},          {"-", 0.0f},
      {"0x10", 0.0f},       {"inf", 0.0f},        {"nan", 0.0f},        {"1,5", 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Put(std::string("[S]\r\nf=") + c.text + "\r\n");
    // The comparison is exact on purpose: "0.1" must come out as the same float that the compiler
    // makes of 0.1f.
    EXPECT_EQ(ReadIniFloat(L"S", L"f"), c.expected);
  }
}

// Beyond single precision the largest float of the sign is read, and it is written as
// text that reads back as itself: an infinity would be written "inf" and read back as 0.
TEST_F(TypedIni, FloatsBeyondSinglePrecisionReadAsTheLargestAndSurviveAWrite) {
  // The text 3.4028234e38 is slightly below this limit but nearer to it than to the next smaller
  // float, so ordinary rounding gives the limit. 3.4e38 shows that values within range are not
  // clamped.
  constexpr float kLargest = std::numeric_limits<float>::max();
  const struct {
    const char* text;
    float expected;
  } cases[] = {
      {"1e39", kLargest},  {"-1e39", -kLargest}, {"1e999", kLargest},
      {"-1e999", -kLargest}, {"3.4028234e38", kLargest}, {"3.4e38", 3.4e38f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Put(std::string("[S]\r\nf=") + c.text + "\r\n");
    const float read = ReadIniFloat(L"S", L"f");
    EXPECT_EQ(read, c.expected);
    WriteIniFloat(L"S", L"f", read);
    // The texts are compared instead of the floats because six digits cannot hold the limit: it is
    // written as 3.40282e+038, which reads back a little smaller but formats to the same text.
    EXPECT_EQ(FormatIniFloat(ReadIniFloat(L"S", L"f")), FormatIniFloat(read)) << Bytes();
    // Catches the case where the value was lost and read back as 0.
    EXPECT_GT(std::fabs(ReadIniFloat(L"S", L"f")), 3e38f);
  }
}

TEST_F(TypedIni, WritesValuesInTheStreamFormats) {
  WriteIniInt(L"S", L"i", -5);
  WriteIniInt(L"S", L"max", std::numeric_limits<std::int32_t>::min());
  WriteIniUInt(L"S", L"u", 4294967295u);
  WriteIniBool(L"S", L"t", true);
  WriteIniBool(L"S", L"f", false);
  WriteIniFloat(L"S", L"half", 0.5f);
  WriteIniFloat(L"S", L"big", 75000.0f);
  WriteIniFloat(L"S", L"million", 1000000.0f);
  WriteIniFloat(L"S", L"small", 0.00001f);
  WriteIniFloat(L"S", L"quarter", 1.25f);
  WriteIniFloat(L"S", L"seven", 1234567.0f);
  // New keys follow in the order of the writes under a single header. 75000 fits in six digits and
  // stays plain, while 1000000 needs seven and switches to exponent form.
  EXPECT_EQ(Bytes(),
            "[S]\r\ni=-5\r\nmax=-2147483648\r\nu=4294967295\r\nt=1\r\nf=0\r\nhalf=0.5\r\n"
            "big=75000\r\nmillion=1e+006\r\nsmall=1e-005\r\nquarter=1.25\r\n"
            "seven=1.23457e+006\r\n");
  // An unsigned value has no reader of its own here; read as a signed integer, 4294967295 comes
  // back as -1.
  EXPECT_EQ(ReadIniInt(L"S", L"u"), -1);
  EXPECT_EQ(ReadIniFloat(L"S", L"million"), 1e6f);
  // Writing loses digits beyond the sixth: 1234567 is stored as 1.23457e+006 and returns as
  // 1234570.
  EXPECT_EQ(ReadIniFloat(L"S", L"seven"), 1234570.0f);
}

TEST_F(TypedIni, FloatTextMatchesPrintfWithThreeExponentDigits) {
  // The form depends on the exponent after rounding: from -4 up to 5 the text is plain, outside
  // that range it is scientific. So 0.0001 stays plain, while 999999.5 first rounds to 1000000 and
  // then becomes 1e+006. Trailing zeros are dropped and negative zero keeps its sign.
  const struct {
    float value;
    const wchar_t* text;
  } cases[] = {
      {0.0f, L"0"},
      {-0.0f, L"-0"},
      {-2.5f, L"-2.5"},
      {100000.0f, L"100000"},
      {999999.0f, L"999999"},
      {999999.5f, L"1e+006"},  // rounds up into the next power of ten
      {123456.7f, L"123457"},
      {0.0001f, L"0.0001"},
      {0.00012345678f, L"0.000123457"},
      {1.0f / 3.0f, L"0.333333"},
      {2.0f / 3.0f, L"0.666667"},
      {1e-10f, L"1e-010"},
      {std::numeric_limits<float>::max(), L"3.40282e+038"},
      {std::numeric_limits<float>::denorm_min(), L"1.4013e-045"},
      {1234565.0f, L"1.23457e+006"},  // an exact tie rounds away from zero
      {-1234565.0f, L"-1.23457e+006"},
      {std::numeric_limits<float>::infinity(), L"inf"},
      {-std::numeric_limits<float>::infinity(), L"-inf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatIniFloat(c.value), c.text);
  }
}

// Away from exact ties the text must be the C runtime's %g with the exponent widened to
// three digits; the host's runtime prints exact values, so random floats check it.
TEST_F(TypedIni, FloatTextAgreesWithTheRuntimeOnRandomValues) {
  // A fixed seed makes a failing value come back on the next run.
  std::mt19937 random(20240601);
  int compared = 0;
  for (int i = 0; i < 20000; ++i) {
    // Random bit patterns cover the whole range of floats, denormals included. About one in 256
    // has the exponent of an infinity or a NaN and is skipped below.
    std::uint32_t bits = random();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    char exact[200];
    // A float never needs more than 112 significant digits, so 121 of them show its exact value
    // and not a rounded one.
    std::snprintf(exact, sizeof exact, "%.120e", static_cast<double>(std::fabs(value)));
    // Joins the leading digit to the 120 after the point, leaving the point itself out.
    const std::string digits = std::string(exact, 1) + std::string(exact + 2, 120);
    // Index 6 is the first digit that gets dropped. A 5 there with only zeros behind it is an
    // exact tie, which the launcher rounds away from zero but the runtime may round to even, so
    // such values cannot be compared.
    if (digits[6] == '5' && digits.find_first_not_of('0', 7) == std::string::npos) continue;
    char general[64];
    std::snprintf(general, sizeof general, "%g", static_cast<double>(value));
    std::string expected = general;
    const auto e = expected.find('e');
    // A float's decimal exponent lies between -45 and 38, so the runtime prints two digits:
    // "1e+06" becomes "1e+006" by inserting a zero after the sign.
    if (e != std::string::npos && expected.size() - e == 4)  // e+NN: one more digit
      expected.insert(e + 2, "0");
    SCOPED_TRACE(expected);
    ASSERT_EQ(FormatIniFloat(value), std::wstring(expected.begin(), expected.end()));
    ++compared;
  }
  // Keeps the test from passing on skipped values alone; non-finite patterns should cost only
  // about 78 of the 20000.
  EXPECT_GT(compared, 19000);
}

TEST_F(TypedIni, IntegerWritesAreTracedInTenPieces) {
  WriteIniInt(L"Display", L"iSize W", -5);
  WriteIniUInt(L"Launcher", L"uLastAspectRatio", 4294967295u);
  // One write traces section, key, value, path and result, each followed by a separate line feed
  // piece, which makes ten. The split matters because every piece is one debug output call.
  const std::vector<std::wstring> expected = {
      L"Display",  L"\n", L"iSize W",          L"\n", L"-5",         L"\n", kPrefs, L"\n",
      L"true",     L"\n", L"Launcher",         L"\n", L"uLastAspectRatio", L"\n",
      L"4294967295", L"\n", kPrefs,            L"\n", L"true",       L"\n"};
  EXPECT_EQ(host::DebugOutputPieces(), expected);
  WriteIniBool(L"Display", L"bFull Screen", true);
  WriteIniFloat(L"Display", L"fGamma", 1.0f);
  EXPECT_EQ(host::DebugOutputPieces().size(), expected.size()) << "only integer writes trace";
}

TEST_F(TypedIni, MissingFolderGivesDefaultsAndSilentlyFailedWrites) {
  // This folder is not created, and a write must not create it either. The four writers return
  // normally, so callers get no sign of the failure.
  CurrentIniPath = L"C:\\Users\\player\\Missing\\Quorvex4Prefs.ini";
  WriteIniInt(L"S", L"k", 3);
  WriteIniUInt(L"S", L"u", 3);
  WriteIniBool(L"S", L"b", true);
  WriteIniFloat(L"S", L"f", 1.5f);
  EXPECT_FALSE(platform::PathExists(L"C:\\Users\\player\\Missing"));
  EXPECT_EQ(ReadIniInt(L"S", L"k"), 0);
  EXPECT_EQ(ReadIniString(L"S", L"f"), L"");
  const auto& pieces = host::DebugOutputPieces();
  // Only the two integer writes leave a trace, ten pieces each, so the results sit at indexes 8
  // and 18. The failure text ends in a space, unlike "true".
  ASSERT_EQ(pieces.size(), 20u);
  EXPECT_EQ(pieces[6], CurrentIniPath);
  EXPECT_EQ(pieces[8], L"false ");
  EXPECT_EQ(pieces[18], L"false ");
  EXPECT_TRUE(host::ShownMessages().empty());
}

TEST_F(TypedIni, EveryCallGoesToThePathOfTheMoment) {
  const std::wstring preset = L"C:\\Games\\Q4\\High.ini";
  host::WriteFile(preset, "[Display]\r\nfShadowDistance=3000.0000\r\n");
  Put("[Display]\r\nfShadowDistance=1000.0000\r\n");
  CurrentIniPath = preset;
  // The value is read while the path points to the preset and written after it has changed. If the
  // functions remembered an earlier path, the preset would be overwritten or the old 1000 would be
  // read.
  const float fromPreset = ReadIniFloat(L"Display", L"fShadowDistance");
  CurrentIniPath = PrefsIniPath();
  ASSERT_EQ(CurrentIniPath, kPrefs);
  WriteIniFloat(L"Display", L"fShadowDistance", fromPreset);
  EXPECT_EQ(Bytes(), "[Display]\r\nfShadowDistance=3000\r\n");
  EXPECT_EQ(host::ReadFile(preset), "[Display]\r\nfShadowDistance=3000.0000\r\n");
}

TEST_F(TypedIni, EveryReadSeesTheFileAsItIsNow) {
  WriteIniInt(L"S", L"k", 1);
  EXPECT_EQ(ReadIniInt(L"S", L"k"), 1);
  // A cached copy of the file would still answer 1 here, and the next write would put that old
  // value back over the outside change.
  Put("[S]\r\nk=2\r\n");  // the game, or an editor, changed the file
  EXPECT_EQ(ReadIniInt(L"S", L"k"), 2);
  WriteIniInt(L"S", L"other", 5);
  EXPECT_EQ(Bytes(), "[S]\r\nk=2\r\nother=5\r\n");
}

// --- Bad input: nothing crashes or hangs, and a write changes only its key. ---------

const char kTemplate[] =
    "[Display]\r\niSize W=1280\r\niSize H=720\r\nbFull Screen=1\r\n\r\n[Launcher]\r\n"
    "bEnableFileSelection=0\r\nuLastAspectRatio=1\r\n\r\n[Imagespace]\r\nbDoDepthOfField=1\r\n";

// One setting with the integer that kTemplate holds for it; the table and the template have to be
// changed together.
struct Known {
  const wchar_t* section;
  const wchar_t* key;
  std::int32_t value;
};
const Known kKnown[] = {{L"Display", L"iSize W", 1280},     {L"Display", L"iSize H", 720},
                        {L"Display", L"bFull Screen", 1},   {L"Launcher", L"bEnableFileSelection", 0},
                        {L"Launcher", L"uLastAspectRatio", 1}, {L"Imagespace", L"bDoDepthOfField", 1}};

// Lines the engine does not understand: random bytes (never a header, never blank at
// either end, no line end), NUL bytes, a 1 MB line.
std::vector<std::string> GarbageLines(std::mt19937& random) {
  // The leading "~" keeps a line from being taken for a header or a known key, even if random
  // bytes contain "=". The other bytes run from 0x21 to 0xFF, which leaves out blanks, carriage
  // returns and line feeds.
  std::vector<std::string> lines;
  for (int i = 0; i < 6; ++i) {
    std::string line = "~";
    const int length = 1 + static_cast<int>(random() % 200);
    for (int k = 0; k < length; ++k) line += static_cast<char>(0x21 + random() % (0x100 - 0x21));
    lines.push_back(line);
  }
  // The length of 11 is given explicitly because construction from a plain C string would stop at
  // the NUL.
  lines.push_back(std::string("~nul\0inside", 11));
  lines.push_back("~" + std::string(1 << 20, 'M'));
  return lines;
}

TEST_F(TypedIni, GarbageLinesKeepTheirNeighboursAndTheirBytes) {
  std::mt19937 random(7);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const auto garbage = GarbageLines(random);
    std::string file;
    std::size_t next = 0;
    // Puts one garbage line after each of the first eight template lines. The one with the NUL
    // lands after bEnableFileSelection and the 1 MB line right after uLastAspectRatio, the key
    // that is rewritten below. Finding the line end relies on every template line closing with CR
    // LF.
    for (const char* line = kTemplate; *line;) {
      const char* end = std::strstr(line, "\r\n") + 2;
      file.append(line, end);
      if (next < garbage.size()) file += garbage[next++] + "\r\n";
      line = end;
    }
    Put(file);
    for (const auto& known : kKnown) EXPECT_EQ(ReadIniInt(known.section, known.key), known.value);
    WriteIniInt(L"Launcher", L"uLastAspectRatio", 2);
    for (const auto& known : kKnown) {
      SCOPED_TRACE(known.key);
      EXPECT_EQ(ReadIniInt(known.section, known.key),
                std::wstring(known.key) == L"uLastAspectRatio" ? 2 : known.value);
    }
    const std::string after = Bytes();
    // Every line whole, the one with a NUL too: Windows keeps what follows the NUL.
    for (std::size_t i = 0; i < garbage.size(); ++i)
      EXPECT_NE(after.find("\r\n" + garbage[i] + "\r\n"), std::string::npos) << "garbage line " << i;
  }
}

TEST_F(TypedIni, RandomFilesNeitherCrashNorHang) {
  std::mt19937 random(11);
  // The starts are no mark, the UTF-16 marks in both byte orders, the UTF-8 mark, and a valid
  // header, so random content is met under each way of decoding it.
  const char* starts[] = {"", "\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF", "[Display]\r\n"};
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    std::string bytes = starts[round % 5];
    const int length = static_cast<int>(random() % 5000);
    for (int i = 0; i < length; ++i) bytes += static_cast<char>(random() & 0xFF);
    Put(bytes);
    // The results are ignored because random bytes have no expected value; the calls only have to
    // return.
    ReadIniInt(L"Display", L"iSize W");
    ReadIniFloat(L"Display", L"fGamma");
    EXPECT_LE(ReadIniString(L"Display", L"sD3DDevice").size(), 259u);
    WriteIniInt(L"Display", L"iSize W", 1920);
    // Whatever the bytes were, a written value must be found again. If the writer and the reader
    // disagreed on the encoding or on where a section begins, this would fail.
    EXPECT_EQ(ReadIniInt(L"Display", L"iSize W"), 1920);
    const std::string once = Bytes();
    WriteIniInt(L"Display", L"iSize W", 1920);
    EXPECT_EQ(Bytes(), once) << "writing the same value again changes nothing";
  }
}

TEST_F(TypedIni, FileWithoutLineEndsIsOneLine) {
  std::string line = "iSize W=1280";
  while (line.size() < 100000) line += " bFull Screen=1";
  Put(line);
  // The key stands before any section header, so it does not belong to [Display] and the default
  // is read.
  EXPECT_EQ(ReadIniInt(L"Display", L"iSize W"), 0);
  WriteIniInt(L"Display", L"iSize W", 1920);
  // The unfinished last line must be closed with a line end before the new section is added, or
  // the header would become part of that line.
  EXPECT_EQ(Bytes(), line + "\r\n[Display]\r\niSize W=1920\r\n");
}

TEST_F(TypedIni, Utf16PrefsStayUtf16) {
  const std::wstring text = L"[Display]\r\niSize W=1280\r\nfGamma=1.5\r\n";
  auto encode = [](const std::wstring& wide) {
    // Writes the byte order mark and then each character with its low byte first. This holds for
    // characters that fit in 16 bits, as the ones used here do.
    std::string out = "\xFF\xFE";
    for (wchar_t c : wide) out += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    return out;
  };
  Put(encode(text));
  EXPECT_EQ(ReadIniInt(L"Display", L"iSize W"), 1280);
  EXPECT_EQ(ReadIniFloat(L"Display", L"fGamma"), 1.5f);
  WriteIniInt(L"Display", L"iSize H", 720);
  // The added key has to be encoded like the rest; single-byte text appended to this file would be
  // unreadable as UTF-16.
  EXPECT_EQ(Bytes(), encode(text + L"iSize H=720\r\n"));
}

TEST_F(TypedIni, ReadOnlyPrefsStayReadOnlyAndUnchanged) {
  Put(kTemplate);
  ASSERT_TRUE(platform::SetAttributes(kPrefs, platform::kAttributeReadOnly));
  WriteIniInt(L"Display", L"iSize W", 1920);
  WriteIniUInt(L"Launcher", L"uLastAspectRatio", 2);
  WriteIniBool(L"Display", L"bFull Screen", false);
  WriteIniFloat(L"Display", L"fNew", 2.0f);
  EXPECT_EQ(Bytes(), kTemplate);
  // The attribute must survive as well: clearing it to force the write through would undo the
  // user's protection.
  EXPECT_TRUE(platform::GetAttributes(kPrefs) & platform::kAttributeReadOnly);
  EXPECT_EQ(ReadIniInt(L"Display", L"iSize W"), 1280);
  // Index 8 is the result piece of the first integer write, the only place where the refusal
  // shows.
  EXPECT_EQ(host::DebugOutputPieces().at(8), L"false ");
  EXPECT_TRUE(host::ShownMessages().empty());
}

}  // namespace
