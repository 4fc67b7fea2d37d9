/*
 * Tests how the indexer decides whether a mail folder's index is stale. MailMaskOf derives the
 * mail file mask from the mknmz options. CheckIndexFreshness compares the folder's mails in a
 * MemoryFileSystem against the index directory's stamp, or its status file when there is no stamp.
 * It reports whether the folder was indexed, whether it is behind, and how many mails are new.
 */
#include <gtest/gtest.h>

#include "core/indexing/freshness.h"
#include "memory_fs.h"

using namespace tvp;
using namespace tvp::test;

// Only an --allow of the form .*\.ext, quoted or not, becomes a mask. Alternation, an empty
// extension or no --allow at all give an empty mask.
TEST(Freshness, MailMaskFollowsASimpleAllowPatternOnly) {
  struct Case {
    const char *option, *mask;
  } cases[] = {{"--use-kakasi --mailnews -EHK --allow=\".*\\.alm\"", "*.alm"},
               {"--allow=.*\\.txt -K", "*.txt"},
               {"-kh -KP", ""},
               {"--allow=\".*\\.(alm|txt)\"", ""},
               {"--allow=\".*\\.\"", ""}};
  for (const Case& c : cases) EXPECT_EQ(MailMaskOf(c.option), c.mask) << c.option;
}

// A folder of three mails indexed at time 100; each case changes one thing.
TEST(Freshness, AFolderIsBehindWhenAMailIsNewChangedOrGone) {
  struct Case {
    const char* name;
    void (*change)(MemoryFileSystem&);
    bool indexed, behind;
    int newMails;
  } cases[] = {
      {"unchanged", [](MemoryFileSystem&) {}, true, false, 0},
      {"new mail", [](MemoryFileSystem& fs) { fs.AddFile("C:\\a\\in.box\\4.alm", "m"), fs.SetTime("C:\\a\\in.box\\4.alm", 150), fs.SetTime("C:\\a\\in.box", 150); }, true, true, 1},
      {"changed mail", [](MemoryFileSystem& fs) { fs.SetTime("C:\\a\\in.box\\2.alm", 101); }, true, true, 1},
      {"gone mail", [](MemoryFileSystem& fs) { fs.RemoveFile("C:\\a\\in.box\\3.alm"), fs.SetTime("C:\\a\\in.box", 110); }, true, true, 0},
      {"moved in with its old time", [](MemoryFileSystem& fs) { fs.RemoveFile("C:\\a\\in.box\\3.alm"), fs.AddFile("C:\\a\\in.box\\9.alm", "m"), fs.SetTime("C:\\a\\in.box\\9.alm", 5), fs.SetTime("C:\\a\\in.box", 120); }, true, true, 0},
      {"no stamp: the status file's time", [](MemoryFileSystem& fs) { fs.RemoveFile("C:\\i\\in\\NMZ.tvpstamp"), fs.SetTime("C:\\i\\in\\NMZ.status", 100); }, true, false, 0},
      {"other files do not count", [](MemoryFileSystem& fs) { fs.AddFile("C:\\a\\in.box\\folder.idx", "x"), fs.SetTime("C:\\a\\in.box\\folder.idx", 50); }, true, false, 0},
      {"never indexed", [](MemoryFileSystem& fs) { fs.RemoveFile("C:\\i\\in\\NMZ.status"); }, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    for (const char* mail : {"1.alm", "2.alm", "3.alm"}) {
      fs.AddFile(std::string("C:\\a\\in.box\\") + mail, "mail");
      fs.SetTime(std::string("C:\\a\\in.box\\") + mail, 40);
    }
    fs.SetTime("C:\\a\\in.box", 40);
    fs.AddFile("C:\\i\\in\\NMZ.status", "files 3\nkeys 171\n");
    fs.SetTime("C:\\i\\in\\NMZ.status", 130);
    // The stamp's time of 100 wins over the status file's 130. 'changed mail' at 101 is behind
    // only because 100 is taken as the index time.
    fs.AddFile(IndexStampPath("C:\\i\\in\\"), IndexStampText(100));
    c.change(fs);
    // A mail counts as new when its time is after the index time: 4.alm at 150 and 2.alm at 101
    // each give 1. 9.alm, at 5, makes the folder behind without counting as new. folder.idx is
    // skipped because it fails the *.alm mask.
    TIndexFreshness f = CheckIndexFreshness(fs, "C:\\a\\in.box\\", "C:\\i\\in\\", "*.alm");
    EXPECT_EQ(f.Indexed, c.indexed);
    EXPECT_EQ(f.Behind, c.behind);
    EXPECT_EQ(f.NewMails, c.newMails);
    // The quick check misses only a mail rewritten in place (the folder's time stays).
    TIndexFreshness q = CheckIndexFreshness(fs, "C:\\a\\in.box\\", "C:\\i\\in\\", "*.alm", true);
    // Every other behind case also moves the folder's time past 100, which the quick check still
    // catches.
    EXPECT_EQ(q.Behind, c.behind && std::string(c.name) != "changed mail");
  }
}
