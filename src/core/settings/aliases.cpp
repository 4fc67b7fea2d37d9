/*
 * Maps folder aliases to and from section [Alias] of an ini file held in memory, edits the alias
 * list, resolves an alias to folder positions and plans the edit dialog's save. A load reads the
 * keys in batches, names and counts first and then every member key. It joins each alias's members
 * into one carriage-return-terminated string, which AliasMembers splits again on save. Every
 * function that adds or removes an alias sets Count back to Items.size().
 */
#include "core/settings/aliases.h"

#include <algorithm>
#include <unordered_map>

#include "core/common/sjis.h"
#include "core/settings/settings.h"

namespace tvp {

namespace {
const char kAlias[] = "Alias";
const char kSearch[] = "Search";
const char kFullWidthSpace[] = "　";

std::string Num(int n) { return std::to_string(n); }
}  // namespace

void LoadAliases(const IniFile& ini, TTVPAliases& aliases) {
  // Reset first, so a file with no aliases leaves an empty list and an empty SelectedName.
  aliases = TTVPAliases();
  // Counts are bounded as the settings lists are: far above any real
  // account, far below what would exhaust the memory or freeze the host.
  // The members of all aliases together share one such bound.
  int count = std::clamp(ToIntDef(ini.Read(kAlias, "Max", "0"), 0), 0, kMaxListEntries);
  std::vector<std::string> nameKeys, countKeys;
  nameKeys.reserve(count);
  countKeys.reserve(count);
  for (int i = 1; i <= count; ++i) {
    nameKeys.push_back("Name" + Num(i));
    countKeys.push_back("DirCount" + Num(i));
  }
  // Both lists are indexed by alias below, so ReadMany is relied on to give one value per key, in
  // key order; a missing DirCount reads as 0.
  std::vector<std::string> names = ini.ReadMany(kAlias, nameKeys), counts = ini.ReadMany(kAlias, countKeys, "0");
  std::vector<std::string> dirKeys;
  std::vector<int> memberCounts(count);
  int budget = kMaxListEntries;
  for (int i = 1; i <= count; ++i) {
    // Each alias takes its members from what earlier aliases left: with DirCount1=99999 and
    // DirCount2=5, alias 2 keeps only 1 member. Since n never exceeds budget, budget stays at 0 or
    // above.
    int n = std::clamp(ToIntDef(counts[i - 1], 0), 0, budget);
    budget -= n;
    memberCounts[i - 1] = n;
    for (int k = 1; k <= n; ++k) dirKeys.push_back("Dir" + Num(i) + "-" + Num(k));
  }
  std::vector<std::string> dirs = ini.ReadMany(kAlias, dirKeys);
  aliases.Items.resize(count);
  aliases.Count = count;
  size_t next = 0;
  for (int i = 0; i < count; ++i) {
    TAliasInfo& a = aliases.Items[i];
    a.Name = std::move(names[i]);
    // next walks dirs in the order dirKeys was built: for counts 3 and 2, alias 1 takes positions
    // 0 to 2 and alias 2 takes 3 and 4.
    for (int k = 0; k < memberCounts[i]; ++k) a.Dirs += dirs[next++] + "\r";
  }
  if (count >= 1) aliases.SelectedName = ini.Read(kSearch, "Alias");
}

void SaveAliases(IniFile& ini, const TTVPAliases& aliases) {
  std::vector<std::pair<std::string, std::string>> values;
  // Max comes from Items.size() and each DirCount from the split members, so the written counts
  // match the keys written after them.
  values.emplace_back("Max", Num(static_cast<int>(aliases.Items.size())));
  for (size_t i = 0; i < aliases.Items.size(); ++i) {
    std::string n = Num(static_cast<int>(i + 1));
    values.emplace_back("Name" + n, aliases.Items[i].Name);
    std::vector<std::string> members = AliasMembers(aliases.Items[i].Dirs);
    values.emplace_back("DirCount" + n, Num(static_cast<int>(members.size())));
    for (size_t k = 0; k < members.size(); ++k)
      values.emplace_back("Dir" + n + "-" + Num(static_cast<int>(k + 1)), std::move(members[k]));
  }
  ini.WriteMany(kAlias, values);
  // SelectedName is written even with no aliases, though a load then ignores it.
  ini.Write(kSearch, "Alias", aliases.SelectedName);
}

void LoadAliases(const FileSystem& fs, const std::string& path, TTVPAliases& aliases) {
  LoadAliases(ReadIniFile(fs, path), aliases);
}

void SaveAliases(FileSystem& fs, const std::string& path, const TTVPAliases& aliases) {
  UpdateIniFile(fs, path, [&](IniFile& ini) { SaveAliases(ini, aliases); });
}

int FindAlias(const std::string& name, const TTVPAliases& aliases) {
  for (size_t i = 0; i < aliases.Items.size(); ++i)
    if (aliases.Items[i].Name == name) return static_cast<int>(i);
  return -1;
}

void AddOrReplaceAlias(TTVPAliases& aliases, const std::string& name, const std::string& dirs) {
  int i = FindAlias(name, aliases);
  if (i >= 0) {
    aliases.Items[i].Dirs = dirs;
    return;
  }
  // A replace keeps the alias in its place; only an append changes the count.
  aliases.Items.push_back({name, dirs});
  aliases.Count = static_cast<int>(aliases.Items.size());
}

void RenameAlias(TTVPAliases& aliases, int index, const std::string& name) {
  // An index out of range is ignored, and the name is not checked against the other aliases.
  if (index >= 0 && index < static_cast<int>(aliases.Items.size())) aliases.Items[index].Name = name;
}

void MoveAlias(TTVPAliases& aliases, int from, int to) {
  int n = static_cast<int>(aliases.Items.size());
  if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
  auto& v = aliases.Items;
  // For [A,B,C,D], from=1 to=3 gives [A,C,D,B], and from=3 to=1 gives [A,D,B,C].
  if (from < to)
    std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
  else
    std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
}

bool DeleteAlias(TTVPAliases& aliases, const std::string& name) {
  int i = FindAlias(name, aliases);
  if (i < 0) return false;
  aliases.Items.erase(aliases.Items.begin() + i);
  aliases.Count = static_cast<int>(aliases.Items.size());
  return true;
}

std::vector<std::string> AliasNames(const TTVPAliases& aliases) {
  std::vector<std::string> names;
  for (const TAliasInfo& a : aliases.Items) names.push_back(a.Name);
  return names;
}

std::vector<std::string> AliasMembers(const std::string& dirs) { return SplitLines(dirs); }

std::vector<int> ResolveAlias(const TAliasInfo& alias, const std::vector<TFolderInfo>& folders,
                              const std::string& prefix) {
  // One look-up table instead of a search of the list per member: an alias
  // of every folder of a large account stays linear. The first folder of a
  // directory wins, as FindFolderByIndexDir finds it.
  std::unordered_map<std::string, int> byIndexDir;
  byIndexDir.reserve(folders.size());
  // Keys and look-ups both go through LowerAscii, so a member matches its folder whatever the
  // ASCII letter case.
  for (size_t i = 0; i < folders.size(); ++i) byIndexDir.emplace(LowerAscii(folders[i].IndexPath), static_cast<int>(i));
  std::vector<int> positions;
  // A member named twice (in another letter case, say) is searched once:
  // namazu would merge the two into one index and its hit counts would
  // then name the wrong folders.
  std::vector<bool> taken(folders.size(), false);
  for (const std::string& member : AliasMembers(alias.Dirs)) {
    // Empty members name no folder.
    if (member.empty()) continue;
    auto it = byIndexDir.find(LowerAscii(prefix + member));
    if (it == byIndexDir.end() || taken[it->second]) continue;
    taken[it->second] = true;
    positions.push_back(it->second);
  }
  return positions;
}

TAliasSavePlan PlanAliasSave(const std::vector<std::string>& names, int edited, int chosenName,
                             const std::string& newName, int insertAt) {
  TAliasSavePlan plan;
  if (edited < 0 || edited >= static_cast<int>(names.size())) {
    plan.error = "編集対象のエイリアスを選択してください。";
    return plan;
  }
  // Full-width spaces are removed before the emptiness test, so a name made only of them counts as
  // empty.
  if (ReplaceAll(newName, kFullWidthSpace, "").empty()) {
    plan.error = "新エイリアス名を入力してください。\n順番のみを変更するときは編集対象と同じものを選択してください。";
    return plan;
  }
  int target = insertAt >= 0 ? insertAt : edited;
  // Choosing the edited alias itself in the name list means no rename and no name check.
  if (chosenName != edited) {
    int found = -1;
    // The comparison ignores letter case, so a rename to another alias's name in different case is
    // refused as a duplicate.
    for (size_t i = 0; i < names.size() && found < 0; ++i)
      if (EqualsIgnoringLetterCase(names[i], newName)) found = static_cast<int>(i);
    if (found < 0) {
      plan.rename = true;
    } else if (found == edited) {
      // The new name differs from the edited one only in letter case: there is no rename, and the
      // alias moves only if an insert position was chosen.
      target = insertAt;
    } else {
      plan.error = "すでに存在する名称には変更できません。";
      return plan;
    }
  }
  // For names [A,B,C], edited=0 with insertAt=2 gives moveTo=2, and insertAt=0 gives -1.
  if (target >= 0 && target != edited && target < static_cast<int>(names.size())) plan.moveTo = target;
  return plan;
}

std::vector<std::string> InsertPositionItems(int count) {
  std::vector<std::string> items;
  for (int i = 1; i <= count; ++i) {
    std::string item = Num(i);
    // The first test wins, so a single alias gets only "1 (先頭)"; count 0 gives no items.
    if (i == 1) item += " (先頭)";
    else if (i == count) item += " (最後)";
    items.push_back(item);
  }
  return items;
}

}  // namespace tvp
