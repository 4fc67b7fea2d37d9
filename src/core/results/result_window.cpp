/*
 * Pure functions that turn the settings into the result window's starting menus, update the sort
 * menu on each choice, and build the stored history, folder entries, font, manual path and message
 * texts. The sort menu is passed by value: each Choose call takes the current TSortMenu and
 * returns the next one, and MenuStateOf flattens it with the other menu values for a search run.
 * No state is shared between the functions.
 */
#include "core/results/result_window.h"

#include <algorithm>

#include "core/common/sjis.h"

namespace tvp {

const char kCommandLineCopiedMessage[] = "コマンドラインは、クリップボードにコピーされています。";

TResultMenus InitialMenus(const TTVPSettings& s) {
  bool namazu13 = IsNamazu13(s.NamazuVersion);
  TResultMenus m;
  TSortMenu& sort = m.SortMenu;
  sort.DirectionEnabled = false;
  bool byDate = s.Sort == TSortItem::Later || s.Sort == TSortItem::Earlier;
  // Namazu 1.3 with a non-date sort falls back to Score with neither direction checked; date sorts
  // keep their item but leave the direction items disabled.
  if (!byDate && namazu13) {
    sort.Sort = TSortItem::Score;
    sort.Ascend = sort.Descend = false;
  } else {
    sort.Sort = s.Sort;
    sort.DirectionEnabled = !byDate;
  }
  // Namazu 1.3 disables the field and direction items whatever the sort; otherwise exactly one
  // direction is checked, from the stored setting.
  if (namazu13) {
    sort.FieldsEnabled = false;
    sort.DirectionEnabled = false;
  } else {
    sort.Ascend = s.SortDirection == TSortDirection::Ascend;
    sort.Descend = !sort.Ascend;
  }
  m.ContentsOff = !s.ShowContents;
  m.ListCount = s.ListCount;
  m.NoColour = !s.Color;
  m.HighlightWords = s.HighlightWords;
  m.SavePosition = s.SaveWindowPos;
  m.SaveSize = s.SaveWindowSize;
  return m;
}

TSortMenu ChooseSortItem(TSortMenu menu, TSortItem item, bool namazu13) {
  menu.Sort = item;
  menu.DirectionEnabled = item != TSortItem::Earlier && item != TSortItem::Later;
  // Score under namazu 1.3 has no direction, so both radio items are cleared; other choices keep
  // the previous direction.
  if (item == TSortItem::Score && namazu13) menu.Ascend = menu.Descend = false;
  return menu;
}

TSortMenu ChooseDirection(TSortMenu menu, bool ascend) {
  menu.Ascend = ascend;
  menu.Descend = !ascend;
  menu.DirectionEnabled = true;
  return menu;
}

TResultMenuState MenuStateOf(const TSortMenu& sort, bool contentsOff, TListCountItem count) {
  TResultMenuState state;
  state.Sort = sort.Sort;
  state.Ascend = sort.Ascend;
  state.ContentsOff = contentsOff;
  state.ListCount = count;
  return state;
}

std::vector<std::string> HistoryItems(const TTVPSettings& s) {
  int n = s.FormulaHistoryCount;
  std::vector<std::string> items;
  // Blank entries within the first FormulaHistoryCount still use up the count: with a count of 3
  // and history {"a", " ", "b", "c"}, only "a" and "b" are listed.
  for (int i = 0; i < n && i < static_cast<int>(s.History.size()); ++i)
    if (!TrimBlanks(s.History[i]).empty()) items.push_back(s.History[i]);
  return items;
}

std::vector<std::string> HistoryToStore(const std::vector<std::string>& items, int historyCount) {
  size_t n = static_cast<size_t>(std::max(0, historyCount));
  return std::vector<std::string>(items.begin(), items.begin() + std::min(n, items.size()));
}

std::vector<std::string> SearchFolderEntries(const TTVPSearchInfo& request, const std::vector<TFolderInfo>& folders) {
  std::vector<std::string> entries;
  for (int i = 0; i < request.FolderCount && i < static_cast<int>(request.FolderIndexes.size()); ++i) {
    int p = request.FolderIndexes[i];
    if (p >= 0 && p < static_cast<int>(folders.size())) entries.push_back(std::to_string(p) + ":" + folders[p].Title);
  }
  return entries;
}

TFontChoice FontOf(const std::string& name, const std::optional<int>& size, bool bold) {
  TFontChoice f;
  f.Name = name;
  f.Size = size.value_or(9);
  f.Bold = bold;
  return f;
}

std::string NamazuManualPath(const std::string& namazuPath, bool namazu13) {
  int p = FindFromEnd(namazuPath, "\\", 2);
  return namazuPath.substr(0, static_cast<size_t>(p)) +
         (namazu13 ? "doc\\ja\\manual.html" : "share\\namazu\\doc\\ja\\manual.html");
}

std::string CommandLineViewText(const std::string& workDir, const std::string& commandLine) {
  return "WorkDir: \r\n" + workDir + "\r\n\r\nCommandLine: \r\n" + commandLine + "\r\n\r\n" + kCommandLineCopiedMessage;
}

std::string VanishedMailMessage(const std::string& path) {
  return "メールのファイル " + path +
         " が見つかりません。\n削除されたか移動されたようです。このフォルダのインデックスを更新してください。";
}

}  // namespace tvp
