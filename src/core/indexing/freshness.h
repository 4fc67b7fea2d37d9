// Whether a mail folder's index is behind its mails, told cheaply from the
// disk: the folder's listing (names and times) against the index's status
// file (how many documents it holds) and the time of its last good run.
// The index update skips folders that are not behind.
#pragma once

#include <string>
#include <vector>

#include "core/common/filesys.h"
#include "core/mailbox/folder_tree.h"

namespace tvp {

struct TIndexFreshness {
  bool Indexed = false;  // the index has its status file
  bool Behind = true;    // a mail is new, changed or gone since the index was made
  int NewMails = 0;      // mails written since then (new or changed)
  FileTime IndexedAt = 0;
};

// The mails of a folder as the indexer's options pick them: "*.alm" for
// --allow=".*\.alm" (quoted or not); "" when the options pick them in a way
// this cannot follow (then every folder counts as behind).
std::string MailMaskOf(const std::string& mknmzOption);

// The stamp of a good run, kept in the index directory: the time the run
// started (mails written while it ran count as new next time).
std::string IndexStampPath(const std::string& indexDir);  // indexDir ends in a backslash
std::string IndexStampText(FileTime startedAt);

// `folderDir` and `indexDir` end in a backslash. Without a stamp, the time
// the status file was written counts. A `quick` check trusts the folder's
// own time when it says no mail was added, removed or renamed since (the
// lists shown in dialogs: a mail rewritten in place is seen only by the
// full check, which the update makes).
TIndexFreshness CheckIndexFreshness(const FileSystem& fs, const std::string& folderDir, const std::string& indexDir,
                                    const std::string& mailMask, bool quick = false);

// What the folder lists show after a mail folder's title: "" when its index
// is up to date or was never made, " (未更新 12通)" when mails were written
// since, " (未更新)" when mails are only gone. One per folder (quick
// checks); "" for groups.
std::string FreshnessMark(const TIndexFreshness& f);
std::string FolderFreshnessMark(const FileSystem& fs, const TFolderInfo& folder, const std::string& mailMask);
std::vector<std::string> FreshnessMarks(const FileSystem& fs, const std::vector<TFolderInfo>& folders,
                                        const std::string& mailMask);

// The line under the hits of a search that covered folders whose indexes are
// behind: "インデックスが古いフォルダ: 「受信」「会議録」"; "" when none.
std::string BehindFoldersNote(const std::vector<std::string>& titles);

}  // namespace tvp
