/*
 * Tests NamazuRunProblem, which builds the message shown after a failed namazu search. It takes a
 * problem with the result file, the exit code and namazu's error output. NamazuReason formats that
 * output.
 */
#include "core/search/namazu_reason.h"

#include <gtest/gtest.h>

using namespace tvp;

namespace {

const std::string kEmpty = "検索結果のファイルのサイズが 0 バイトです。\nC:\\A\\Namazu\\result.txt";

struct Case {
  const char* name;
  std::string fileProblem;
  unsigned long exitCode;
  std::string errorText;
  std::string expected;
};

}  // namespace

// Exit code 0 with no file problem gives no message, even with warnings. Otherwise the file
// problem, or a general line, comes first. namazu's lines follow, with CR LF made LF, blank lines
// dropped and at most five kept; blank output adds nothing.
TEST(NamazuRunProblem, TheBoxSaysWhatHappenedThenWhatNamazuSaid) {
  const std::string many = "1\n2\n3\n4\n5\n6\n";
  const Case cases[] = {
      {"all well", "", 0, "", ""},
      {"warnings with a result", "", 0, "namazu: warning\n", ""},
      {"empty result, reason", kEmpty, 1, "namazu: Too many indices.\r\n\r\ninvalid idxname: +b063\r\n",
       kEmpty + "\n\nnamazu のメッセージ:\nnamazu: Too many indices.\ninvalid idxname: +b063"},
      {"empty result, silent", kEmpty, 1, " \r\n", kEmpty},
      {"failure with a result", "", 1, "namazu: 検索式が長すぎます\n",
       "namazu がエラーを報告しました。\n\nnamazu のメッセージ:\nnamazu: 検索式が長すぎます"},
      {"first lines only", kEmpty, 1, many, kEmpty + "\n\nnamazu のメッセージ:\n1\n2\n3\n4\n5"},
  };
  for (const Case& c : cases) EXPECT_EQ(NamazuRunProblem(c.fileProblem, c.exitCode, c.errorText), c.expected) << c.name;
}

// A long line is cut at a whole Shift-JIS character, never inside one.
TEST(NamazuRunProblem, ALongLineIsCutAtAWholeCharacter) {
  std::string line = "x";
  for (int i = 0; i < 150; ++i) line += "あ";  // 1 + 300 bytes
  std::string reason = NamazuReason(line);
  ASSERT_EQ(reason.substr(0, reason.find('\n')), "namazu のメッセージ:");
  std::string kept = reason.substr(reason.find('\n') + 1);
  // 199 is the 'x' plus 99 two-byte characters; one byte more would split the 100th.
  EXPECT_EQ(kept.size(), 199u);
  EXPECT_EQ(kept, line.substr(0, 199));
}
