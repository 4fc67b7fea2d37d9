/*
 * Checks the conversion between Windows paths and the "/C|/..." URL form, and the helpers that
 * find a path's last separator or directory, with Shift-JIS names whose trail bytes look like "\"
 * or "|".
 */
#include "core/common/paths.h"

#include <gtest/gtest.h>

using namespace tvp;

// "表" and "ソ" end in 5C (a backslash); "ポ" is 83 7C (a "|" trail byte).

TEST(Paths, UrlToPathLeavesWebLinksAlone) {
  // A web URL passes untouched, a "|" in its path included.
  for (const std::string url : {"http://www.example.jp/a|b/c", "ftp://ftp.example.jp/pub/", "gopher://g/1",
                                "telnet://host/"})
    EXPECT_EQ(UrlToPath(url), url);
}

TEST(Paths, UrlToPathTurnsFileLinksIntoPaths) {
  // The "file:" prefix with three or two slashes, or none at all, gives the same result: "|"
  // becomes ":" and each "/" becomes "\".
  EXPECT_EQ(UrlToPath("file:///C|/mail/a.txt"), "C:\\mail\\a.txt");
  EXPECT_EQ(UrlToPath("file://C|/a/b"), "C:\\a\\b");
  EXPECT_EQ(UrlToPath("/D|/x/1.alm"), "D:\\x\\1.alm");
  EXPECT_EQ(UrlToPath("//server/share"), "\\server\\share");  // only one backslash is dropped
  EXPECT_EQ(UrlToPath(""), "");
  EXPECT_EQ(UrlToPath("file:///C|/ポ/表/a"), "C:\\ポ\\表\\a");
}

TEST(Paths, PathToUrlUpperCasesTheDriveAndTurnsSeparators) {
  // Every ":" becomes "|" and every "\" a "/", with one "/" put in front, so an empty path gives
  // "/".
  EXPECT_EQ(PathToUrl("c:\\mail\\a.txt"), "/C|/mail/a.txt");
  EXPECT_EQ(PathToUrl("d:\\x"), "/D|/x");
  EXPECT_EQ(PathToUrl("c:\\a:b\\ab"), "/C|/a|b/ab");  // only the part before the first colon is upper-cased
  EXPECT_EQ(PathToUrl("\\\\server\\share\\表"), "///server/share/表");
  EXPECT_EQ(PathToUrl(""), "/");
}

TEST(Paths, PathAndUrlRoundTripWithDoubleByteNames) {
  for (const std::string path : {"C:\\メール\\ソフト開発\\1.alm", "Z:\\tmp\\ポ表\\b001\\2.alm"}) {
    EXPECT_EQ(UrlToPath("file://" + PathToUrl(path)), path);
    EXPECT_EQ(UrlToPath(PathToUrl(path)), path);
  }
}

TEST(Paths, LastPos) {
  // Positions are 1-based, 0 meaning not found: the last "an" of "banana" starts at byte 4.
  EXPECT_EQ(LastPos("banana", "a"), 6);
  EXPECT_EQ(LastPos("banana", "an"), 4);
  EXPECT_EQ(LastPos("", "a"), 0);
  EXPECT_EQ(LastPos("ab", "abc"), 0);
  EXPECT_EQ(LastPos("banana", "x"), 0);
  EXPECT_EQ(LastPos("banana", ""), 0);
  EXPECT_EQ(LastPos("a\\表", "\\"), 2);
  EXPECT_EQ(LastPos("表ソ", "\\"), 0);
}

TEST(Paths, ParentDir) {
  // A trailing separator is ignored, and the result ends with the separator before the last part.
  EXPECT_EQ(ParentDir("c:\\mail\\a.box\\"), "c:\\mail\\");
  EXPECT_EQ(ParentDir("c:\\mail\\a.txt"), "c:\\mail\\");
  EXPECT_EQ(ParentDir("/x/y/"), "/x/");
  EXPECT_EQ(ParentDir("c:/x\\y"), "c:/x\\");
  EXPECT_EQ(ParentDir("abc"), "");
  EXPECT_EQ(ParentDir("a\\"), "");
  EXPECT_EQ(ParentDir("\\"), "");
  EXPECT_EQ(ParentDir(""), "");
  EXPECT_EQ(ParentDir("c:\\ソ\\"), "c:\\");
  EXPECT_EQ(ParentDir("c:\\a\\表"), "c:\\a\\");
  EXPECT_EQ(ParentDir("c:\\a\\x表ソ"), "c:\\a\\");
}

TEST(Paths, ExtractFileDir) {
  // A trailing separator is dropped except at a root such as "C:\" or "\".
  const struct {
    const char *path, *dir;
  } cases[] = {
      {"C:\\namazu\\bin\\mknmz", "C:\\namazu\\bin"},
      {"C:\\perl.exe", "C:\\"},
      {"C:perl.exe", "C:"},
      {"\\perl.exe", "\\"},
      {"\\\\server\\share\\namazu.exe", "\\\\server\\share"},
      {"C:\\表\\ソ.exe", "C:\\表"},  // trail bytes 5C are not delimiters
      {"C:\\bin\\", "C:\\bin"},
      {"namazu.exe", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractFileDir(c.path), c.dir) << c.path;
}
