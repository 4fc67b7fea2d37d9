/*
 * Tests the decoding of mail for viewing. DecodeHeaderWords rewrites encoded words in the header
 * block only. DecodeMailForView also decodes text bodies and the text parts of multipart mail by
 * their transfer encoding, passing the bytes and a lower-case charset to a converter callback. The
 * local Converter tags what it returns, so each expected text shows which bytes reached it and
 * under which charset. US-ASCII words and EUC-JP text come out without tags, so they are handled
 * without the callback.
 */
#include "core/results/mail_mime.h"

#include <gtest/gtest.h>

using namespace tvp;

namespace {

// Knows two character sets and shows what it was given.
std::optional<std::string> Converter(const std::string& charset, const std::string& bytes) {
  // Any other charset yields nullopt, which the code under test must treat as a failure, leaving
  // the original text in place.
  if (charset != "iso-2022-jp" && charset != "utf-8") return std::nullopt;
  return "<" + charset + ":" + bytes + ">";
}

}  // namespace

TEST(DecodeHeaderWords, HeaderWordsDecodedBodyAndOddWordsLeftAlone) {
  // テスト in JIS, the bytes of GyRCJUYlOSVIGyhC, as the converter above
  // returns it: its escape bytes become blanks like every control byte.
  const std::string test = " $B%F%9%H (B";
  struct Case {
    const char* name;
    std::string mail, expected;
  } cases[] = {
      {"B word, body untouched", "Subject: =?ISO-2022-JP?B?GyRCJUYlOSVIGyhC?=\r\n\r\n=?utf-8?q?a?=",
       "Subject: <iso-2022-jp:" + test + ">\r\n\r\n=?utf-8?q?a?="},
      {"folded words joined, a language dropped, text around kept",
       "Subject: Re: =?iso-2022-jp?b?GyRCJUYlOSVIGyhC?=\r\n\t=?UTF-8*ja?B?44GC?= (2)\r\nTo: a\r\n",
       "Subject: Re: <iso-2022-jp:" + test + "><utf-8:\xE3\x81\x82> (2)\r\nTo: a\r\n"},
      {"US-ASCII Q word here, control bytes blanked", "From: =?US-ASCII?Q?a_b=3Dc=0D=0Ad=80?= <x@y>\n\nbody",
       "From: a b=c  d  <x@y>\n\nbody"},
      {"words apart keep what is between", "S: =?us-ascii?q?a?= - =?us-ascii?q?b?=\r\n", "S: a - b\r\n"},
      {"unknown charset, bad base64, bad Q, blank inside, unterminated stay",
       "A: =?koi8-r?B?44GC?= =?UTF-8?B?!!?= =?us-ascii?Q?=4?= =?us-ascii?q?a b?= =?us-ascii?q?x",
       "A: =?koi8-r?B?44GC?= =?UTF-8?B?!!?= =?us-ascii?Q?=4?= =?us-ascii?q?a b?= =?us-ascii?q?x"},
      {"no header", "\r\nSubject: =?us-ascii?q?a?=", "\r\nSubject: =?us-ascii?q?a?="},
      {"empty", "", ""},
  };
  // Adjacent encoded words are joined with the blank between them dropped, even across a folded
  // line, and a '*ja' language suffix is cut from the charset. In Q, '_' is a blank and CR, LF and
  // 0x80 each become one blank, which gives 'c  d ' before ' <x@y>'. A word that fails to decode,
  // has an unknown charset or contains a blank stays as written. Nothing after the first empty
  // line is touched.
  for (const Case& c : cases) EXPECT_EQ(DecodeHeaderWords(c.mail, Converter), c.expected) << c.name;
}

// In multipart mail the encoded words in part headers are decoded (name="a.pdf"), and a delimiter
// with a trailing blank still counts. Nested boundaries are followed, and an unterminated last
// part is still decoded.
TEST(DecodeMailForView, TextBodiesAndTextPartsDecodedTheRestAsItIs) {
  struct Case {
    const char* name;
    std::string mail, expected;
  } cases[] = {
      {"base64 UTF-8 over two lines",
       "Content-Type: text/plain; charset=\"UTF-8\"\r\nContent-Transfer-Encoding: base64\r\n\r\naGVs\r\nbG8=\r\n",
       "Content-Type: text/plain; charset=\"UTF-8\"\r\nContent-Transfer-Encoding: base64\r\n\r\n<utf-8:hello>\r\n"},
      {"unlabelled quoted-printable with soft breaks, as JIS",
       "Content-Transfer-Encoding: Quoted-Printable\n\nab=\nc=3D=41=\n",
       "Content-Transfer-Encoding: Quoted-Printable\n\n<iso-2022-jp:abc=A>\r\n"},
      {"8bit UTF-8", "Content-Type: text/plain; charset=utf-8\n\nhi",
       "Content-Type: text/plain; charset=utf-8\n\n<utf-8:hi>"},
      {"7bit JIS is converted already", "Content-Type: text/plain; charset=ISO-2022-JP\r\n\r\nhi\r\n",
       "Content-Type: text/plain; charset=ISO-2022-JP\r\n\r\nhi\r\n"},
      {"unknown charset", "Content-Type: text/plain; charset=koi8-r\r\nContent-Transfer-Encoding: base64\r\n\r\naGk=",
       "Content-Type: text/plain; charset=koi8-r\r\nContent-Transfer-Encoding: base64\r\n\r\naGk="},
      {"bad base64", "Content-Transfer-Encoding: base64\r\n\r\na!b=\r\n",
       "Content-Transfer-Encoding: base64\r\n\r\na!b=\r\n"},
      {"not text", "Content-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\naGk=",
       "Content-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\naGk="},
      {"multipart without a boundary", "Content-Type: multipart/mixed\r\n\r\n--x\r\n\r\naGk=\r\n",
       "Content-Type: multipart/mixed\r\n\r\n--x\r\n\r\naGk=\r\n"},
      {"multipart: text part decoded, attachment kept, delimiters, preamble and epilogue as they are",
       "Content-Type: multipart/mixed;\r\n boundary=\"b1\"\r\n\r\npre\r\n--b1\r\n"
       "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\naGVsbG8=\r\n--b1 \r\n"
       "Content-Type: application/pdf; name=\"=?us-ascii?q?a.pdf?=\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
       "aGVsbG8=\r\n--b1--\r\nepi\r\n",
       "Content-Type: multipart/mixed;\r\n boundary=\"b1\"\r\n\r\npre\r\n--b1\r\n"
       "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n<utf-8:hello>\r\n--b1 \r\n"
       "Content-Type: application/pdf; name=\"a.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
       "aGVsbG8=\r\n--b1--\r\nepi\r\n"},
      {"nested multipart, last part unterminated",
       "Content-Type: multipart/mixed; boundary=o\n\n--o\nContent-Type: multipart/alternative; boundary=i\n\n--i\n"
       "Content-Transfer-Encoding: base64\n\naGk=\n--i--\n--o\nContent-Transfer-Encoding: quoted-printable\n\na=3Db",
       "Content-Type: multipart/mixed; boundary=o\n\n--o\nContent-Type: multipart/alternative; boundary=i\n\n--i\n"
       "Content-Transfer-Encoding: base64\n\n<iso-2022-jp:hi>\r\n--i--\n--o\n"
       "Content-Transfer-Encoding: quoted-printable\n\n"
       "<iso-2022-jp:a=b>"},
  };
  // A body with no charset goes to the converter as iso-2022-jp. Base64 lines are joined before
  // decoding, QP soft breaks are removed, and a converted body that ended in a line break gets CR
  // LF. Left as they are: a JIS body without a transfer encoding, an unknown charset, bad base64,
  // non-text parts, and multipart mail with no boundary.
  for (const Case& c : cases) EXPECT_EQ(DecodeMailForView(c.mail, Converter), c.expected) << c.name;
}

// EUC-JP is converted here, whether the text says so or says nothing (or
// that it is JIS): a body, an encoded word, a header written in it. A
// character that Shift-JIS lacks (JIS X 0212) or a broken byte is one "?".
TEST(DecodeMailForView, EucJpWithOrWithoutItsLabelIsShownAsShiftJis) {
  const std::string euc = "\xC6\xFC\xCB\xDC\xB8\xEC\xC9\xBD\xA5\xBD \x8E\xB1\x8F\xB0\xA1\xAD\xA1";
  const std::string sjis = "日本語表ソ ｱ?①";
  struct Case {
    const char* name;
    std::string mail, expected;
  } cases[] = {
      {"labelled body", "Content-Type: text/plain; charset=EUC-JP\r\n\r\n" + euc + "\xA4\r\n",
       "Content-Type: text/plain; charset=EUC-JP\r\n\r\n" + sjis + "?\r\n"},
      {"unlabelled body", "\r\n" + euc, "\r\n" + sjis},
      {"body labelled JIS, base64",
       "Content-Type: text/plain; charset=iso-2022-jp\nContent-Transfer-Encoding: base64\n\nxvzL3A==",
       "Content-Type: text/plain; charset=iso-2022-jp\nContent-Transfer-Encoding: base64\n\n日本"},
      {"encoded word and a header in EUC-JP", "Subject: =?EUC-JP?B?xvzL3A==?=\r\nFrom: \xC6\xFC <a@b>\r\n\r\n",
       "Subject: 日本\r\nFrom: 日 <a@b>\r\n\r\n"},
      {"Shift-JIS stays", "Subject: 日本語\r\n\r\n日本語ｱｲ", "Subject: 日本語\r\n\r\n日本語ｱｲ"},
  };
  // No tag appears in these expected texts, so EUC-JP becomes Shift-JIS here rather than going to
  // Converter, even under an iso-2022-jp label. The lone byte after euc in the first case becomes
  // the extra '?', and text already in Shift-JIS passes unchanged.
  for (const Case& c : cases) EXPECT_EQ(DecodeMailForView(c.mail, Converter), c.expected) << c.name;
}
