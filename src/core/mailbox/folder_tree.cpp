/*
 * Builds an account's mail folders as one flat list in display order: account.ini's Order places
 * the top level, and each folder of folders is followed at once by its own folders, placed by its
 * entry.ini's Order. TreeLoader::Scan reads a directory's folders once (cached), matches them
 * against the Order and appends them, and Append recurses into Scan for each folder of folders.
 * The other functions map folder directories to index paths, look folders up by index path, read
 * the account title and store a folder choice as "position:title".
 */
#include "core/mailbox/folder_tree.h"

#include <algorithm>
#include <unordered_map>

#include "core/common/sjis.h"
#include "core/common/ini.h"

namespace tvp {

namespace {

const char kInboxTitle[] = "郵便受け";
const char kOutboxTitle[] = "送信箱";

// False only when the file cannot be read; what Parse makes of the text is not checked.
bool ReadIni(const FileSystem& fs, const std::string& path, IniFile& ini) {
  std::string text;
  if (!fs.ReadFile(path, text)) return false;
  ini.Parse(text);
  return true;
}

bool IsDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A folder found in a directory, waiting for the directory's Order to place it.
struct Candidate {
  TFolderInfo info;
  std::string order;  // folders of folders: the Order of their entry file
};

// Holds references to the caller's file system, strings and output vector, so it must not outlive
// the LoadFolderTree call that creates it.
class TreeLoader {
 public:
  TreeLoader(const FileSystem& fs, const std::string& accountDir, const std::string& indexBase,
             std::vector<TFolderInfo>& out)
      : fs_(fs), accountDir_(accountDir), indexBase_(indexBase), out_(out) {}

  // Lists the folders of `dir` (ending in a backslash) in the sequence that
  // `order` gives them, each folder of folders followed by its own.
  void Scan(const std::string& dir, int level, const std::string& order) {
    // This reference stays valid while Append recurses and inserts into read_, because
    // unordered_map insertion never invalidates references to its elements.
    const std::vector<Candidate>& candidates = Candidates(dir, level);
    // Without an Order, folders come in the order ListDir gives them.
    if (order.empty()) {
      for (const Candidate& c : candidates) Append(c);
      return;
    }
    std::unordered_map<std::string, size_t> byName;  // lower-case entry name -> first candidate
    for (size_t i = 0; i < candidates.size(); ++i) {
      const std::string& d = candidates[i].info.Dir;
      byName.emplace(d.substr(dir.size(), d.size() - dir.size() - 1), i);
    }
    auto appendNamed = [&](const std::string& name) {
      auto it = byName.find(name);
      if (it != byName.end()) Append(candidates[it->second]);
    };
    // Order "001002I" places user001.box, user002.box, then inbox.box. A shorter digit run at the
    // end is zero-padded, so "7" gives user007.box. "12I" inside the string is not three digits,
    // so it advances one character at a time.
    for (size_t i = 0; i < order.size();) {
      std::string number = order.substr(i, 3);
      if (IsDigits(number)) {
        appendNamed("user" + std::string(3 - number.size(), '0') + number + ".box");
        i += number.size();
        continue;
      }
      if (order[i] == 'I') appendNamed("inbox.box");
      if (order[i] == 'O') appendNamed("outbox.box");
      i += CharLen(order, i);  // "T" and anything unknown add nothing
    }
  }

 private:
  // An Order may name a folder of folders again and again at every level:
  // each directory is read once, however often it is listed.
  const std::vector<Candidate>& Candidates(const std::string& dir, int level) {
    auto it = read_.find(dir);
    if (it == read_.end()) it = read_.emplace(dir, ReadCandidates(dir, level)).first;
    return it->second;
  }

  std::vector<Candidate> ReadCandidates(const std::string& dir, int level) const {
    std::vector<Candidate> candidates;
    for (const DirEntry& entry : fs_.ListDir(dir, "*.box")) {
      // Hidden entries are never listed.
      if (entry.hidden) continue;
      Candidate c;
      std::string type;
      // The inbox and outbox take fixed titles without reading an entry.ini, so they are always
      // Kind 1 with no Order.
      if (EqualsNoCase(entry.name, "inbox.box")) {
        c.info.Title = kInboxTitle;
      } else if (EqualsNoCase(entry.name, "outbox.box")) {
        c.info.Title = kOutboxTitle;
      } else {
        IniFile ini;
        // Any other box without a readable entry.ini is left out, as is one with an empty Title
        // below.
        if (!ReadIni(fs_, dir + entry.name + "\\entry.ini", ini)) continue;
        c.info.Title = ini.Read("Property", "Title");
        type = ini.Read("Property", "Type");
        c.order = ini.Read("Property", "Order");
      }
      if (c.info.Title.empty()) continue;
      // Only Type "Subfolder" gives Kind 2, the only kind Append descends into.
      c.info.Kind = type == "Subfolder" ? 2 : 1;
      // Lower case, so the byName keys match the lower-case names that Scan builds from the Order.
      c.info.Dir = LowerAscii(dir + entry.name) + "\\";
      c.info.IndexPath = IndexPathFor(accountDir_, c.info.Dir, indexBase_);
      c.info.Level = level;
      candidates.push_back(std::move(c));
    }
    return candidates;
  }

  void Append(const Candidate& c) {
    // Repeated names or directory links can make the list endless.
    if (out_.size() >= kMaxFolders) return;
    out_.push_back(c.info);
    // Levels are capped, so a folder of folders at kMaxFolderLevel is listed but not opened.
    if (c.info.Kind == 2 && c.info.Level < kMaxFolderLevel) Scan(c.info.Dir, c.info.Level + 1, c.order);
  }

  const FileSystem& fs_;
  const std::string& accountDir_;
  const std::string& indexBase_;
  std::vector<TFolderInfo>& out_;
  std::unordered_map<std::string, std::vector<Candidate>> read_;  // directory -> its folders
};

}  // namespace

std::vector<TFolderInfo> LoadFolderTree(const FileSystem& fs, const std::string& accountDir,
                                        const std::string& indexBase) {
  std::vector<TFolderInfo> folders;
  const std::string account = IncludeTrailingBackslash(accountDir);
  IniFile ini;
  // No account.ini gives an empty list.
  if (!ReadIni(fs, account + "account.ini", ini)) return folders;
  TreeLoader(fs, account, indexBase, folders).Scan(account, 0, ini.Read("Property", "Order"));
  return folders;
}

std::string IndexPathFor(const std::string& accountDir, const std::string& dir, const std::string& indexBase) {
  const std::string account = IncludeTrailingBackslash(accountDir);
  std::string part = dir.substr(std::min(account.size() - 1, dir.size()));  // from the account's last backslash
  part = ReplaceAll(ReplaceAll(part, ".box", ""), "user", "b");
  const std::string base = indexBase.empty() ? account : IncludeTrailingBackslash(indexBase);
  return base + "Namazu" + part;
}

// Index paths are compared ignoring letter case; -1 when none matches.
int FindFolderByIndexDir(const std::vector<TFolderInfo>& folders, const std::string& path) {
  for (size_t i = 0; i < folders.size(); ++i)
    if (EqualsNoCase(folders[i].IndexPath, path)) return static_cast<int>(i);
  return -1;
}

std::string RelativeToAccount(const std::string& accountDir, const std::string& path) {
  // Cuts by length only; the prefix is not checked against accountDir.
  return path.substr(std::min(IncludeTrailingBackslash(accountDir).size(), path.size()));
}

std::string AccountTitle(const FileSystem& fs, const std::string& accountDir) {
  IniFile ini;
  if (!ReadIni(fs, IncludeTrailingBackslash(accountDir) + "Account.ini", ini)) return "???";
  std::string title = ini.Read("Property", "Title", "???");
  // '"' is never a trail byte, so the last byte being one is the last character.
  if (title.size() >= 2 && title.front() == '"' && title.back() == '"')
    title = ReplaceAll(title.substr(1, title.size() - 2), "\"\"", "\"");
  return title;
}

// Returns the 1-based byte position of the n-th match counted from the end, or 0. For "a,b,c" and
// ",", hits are {1,3}: n=1 gives 4, n=2 gives 2, n=3 gives 0. Stepping by CharLen means no match
// starts on a trail byte.
int FindFromEnd(const std::string& text, const std::string& pattern, int n) {
  if (n < 1 || pattern.empty()) return 0;
  std::vector<size_t> hits;
  for (size_t i = 0; i + pattern.size() <= text.size(); i += CharLen(text, i))
    if (text[i] == pattern[0] && text.compare(i, pattern.size(), pattern) == 0) hits.push_back(i);
  if (hits.size() < static_cast<size_t>(n)) return 0;
  return static_cast<int>(hits[hits.size() - n]) + 1;
}

// "2:Work" gives 2 only when folders[2] is titled Work, so a stored choice is dropped once the
// tree changes under it.
int StoredFolderPosition(const std::vector<TFolderInfo>& folders, const std::string& entry) {
  size_t colon = Find(entry, ":");
  if (colon == std::string::npos || colon == 0) return -1;
  int position = ToIntDef(entry.substr(0, colon), -1);
  if (position < 0 || static_cast<size_t>(position) >= folders.size()) return -1;
  return folders[position].Title == entry.substr(colon + 1) ? position : -1;
}

std::string StoredFolderEntry(const std::vector<TFolderInfo>& folders, int position) {
  // An out-of-range position gives an empty title ("-1:"), which StoredFolderPosition later
  // rejects.
  std::string title = position >= 0 && static_cast<size_t>(position) < folders.size() ? folders[position].Title : "";
  return std::to_string(position) + ":" + title;
}

}  // namespace tvp
