/*
 * Decides whether a folder's index is behind its mails from file times and counts alone. The
 * index's status file must exist; a stamp file, or else the status file's own time, gives when the
 * index was made. The folder directory's time, the number of mails against the status file's
 * "files" count, and the mails written since decide the rest. MailMaskOf turns the indexer's
 * --allow option into the listing mask this needs, and the mark and note functions turn results
 * into the texts the folder lists and search results show.
 */
#include "core/indexing/freshness.h"

#include <algorithm>

#include "core/common/sjis.h"

namespace tvp {

namespace {

const char kStatusFile[] = "NMZ.status";
const char kStampFile[] = "NMZ.tvpstamp";  // goes with the other NMZ.* files when the index is rebuilt

// "files N" of the status file; -1 when it has none.
int StatusDocuments(const std::string& status) {
  for (const std::string& line : SplitLines(status))
    if (StartsWith(line, "files ")) return ToIntDef(line.substr(6), -1);
  return -1;
}

FileTime ParseTime(const std::string& text) {
  std::string t = Trim(text);
  // Anything but 1 to 20 decimal digits counts as no stamp (0).
  if (t.empty() || t.size() > 20 || t.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoull(t);
}

}  // namespace

std::string MailMaskOf(const std::string& mknmzOption) {
  size_t at = Find(mknmzOption, "--allow=");
  if (at == std::string::npos) return "";
  std::string pattern = mknmzOption.substr(at + 8);
  if (StartsWith(pattern, "\"")) {
    size_t close = pattern.find('"', 1);
    // A quoted pattern without its closing quote gives an empty pattern, and so no mask.
    pattern = close == std::string::npos ? "" : pattern.substr(1, close - 1);
  } else {
    // Unquoted, the pattern runs to the first blank or to the end.
    pattern = pattern.substr(0, pattern.find(' '));
  }
  // Only ".*\.ext" with a plain extension: anything else is a pattern of its own.
  if (!StartsWith(pattern, ".*\\.") || pattern.size() == 4) return "";
  std::string ext = pattern.substr(4);
  bool plain = std::all_of(ext.begin(), ext.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
  // Traced: ".*\.alm" gives ext "alm" and "*.alm"; ".*\.(alm|txt)" has parentheses, so it gives
  // "".
  return plain ? "*." + ext : "";
}

std::string IndexStampPath(const std::string& indexDir) { return indexDir + kStampFile; }

std::string IndexStampText(FileTime startedAt) { return std::to_string(startedAt) + "\r\n"; }

TIndexFreshness CheckIndexFreshness(const FileSystem& fs, const std::string& folderDir, const std::string& indexDir,
                                    const std::string& mailMask, bool quick) {
  TIndexFreshness f;
  FileTime statusWritten = fs.ModifiedTime(indexDir + kStatusFile);
  // Without a status file Indexed stays false, so FreshnessMark shows nothing even though Behind
  // is true.
  if (statusWritten == 0) return f;
  f.Indexed = true;
  std::string stamp, status;
  f.IndexedAt = fs.ReadFile(IndexStampPath(indexDir), stamp) ? ParseTime(stamp) : 0;
  if (f.IndexedAt == 0) f.IndexedAt = statusWritten;
  // A mail added, removed or renamed (also one moved in with its old time)
  // changes the folder's own time.
  bool folderWritten = fs.ModifiedTime(ExcludeTrailingBackslash(folderDir)) > f.IndexedAt;
  // A quick check that finds the folder unchanged answers without reading the status file or
  // listing the mails.
  if (quick && !folderWritten) {
    f.Behind = false;
    return f;
  }
  int documents = fs.ReadFile(indexDir + kStatusFile, status) ? StatusDocuments(status) : -1;
  // With no mask or no readable count, the result stays Behind, the default.
  if (mailMask.empty() || documents < 0) return f;
  int mails = 0;
  for (const DirEntry& e : fs.ListDir(folderDir, mailMask)) {
    if (e.directory || e.hidden) continue;
    ++mails;
    if (e.modified > f.IndexedAt) ++f.NewMails;
  }
  // A count that differs catches removed mails; folderWritten catches renames where the count
  // still matches.
  f.Behind = f.NewMails > 0 || mails != documents || folderWritten;
  return f;
}

std::string FreshnessMark(const TIndexFreshness& f) {
  if (!f.Indexed || !f.Behind) return "";
  // Traced: NewMails 12 gives " (未更新 12通)"; 0 with Behind set gives the mark without a count.
  return f.NewMails > 0 ? " (未更新 " + std::to_string(f.NewMails) + "通)" : " (未更新)";
}

std::string FolderFreshnessMark(const FileSystem& fs, const TFolderInfo& folder, const std::string& mailMask) {
  // Only Kind 1 folders get a quick check; every other kind gets "".
  return folder.Kind == 1 ? FreshnessMark(CheckIndexFreshness(fs, folder.Dir, folder.IndexPath, mailMask, true)) : "";
}

std::vector<std::string> FreshnessMarks(const FileSystem& fs, const std::vector<TFolderInfo>& folders,
                                        const std::string& mailMask) {
  std::vector<std::string> marks;
  marks.reserve(folders.size());
  for (const TFolderInfo& f : folders) marks.push_back(FolderFreshnessMark(fs, f, mailMask));
  return marks;
}

std::string BehindFoldersNote(const std::vector<std::string>& titles) {
  if (titles.empty()) return "";
  constexpr size_t kNamed = 5;
  std::string note = "インデックスが古いフォルダ: ";
  for (size_t i = 0; i < titles.size() && i < kNamed; ++i) note += "「" + titles[i] + "」";
  // With seven titles, the first five are named and " ほか 2" follows.
  if (titles.size() > kNamed) note += " ほか " + std::to_string(titles.size() - kNamed);
  return note;
}

}  // namespace tvp
