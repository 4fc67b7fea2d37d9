// The result window's menus: the bar (sort, summary, count, edit, code
// conversion, settings with its font submenu, help) and the views' popup
// menu popEdit. They keep their check marks and the settings in step, and
// hand each command to the window's handler for it.
#pragma once

#include <windows.h>

#include <functional>

#include "core/results/result_window.h"
#include "core/settings/settings.h"
#include "plugin/win/raii.h"

namespace tvp {

// The window's handlers of the menu commands.
struct ResultMenuHandlers {
  std::function<void(TSortItem)> Sort;
  std::function<void(bool ascend)> SortDirection;
  std::function<void(bool off)> Contents;
  std::function<void(TListCountItem)> ListCount;
  std::function<void()> Copy, CopyQuote;
  std::function<void(bool jisToSjis)> Convert;
  std::function<void(bool mailView)> Font;
  std::function<void()> Color, Highlight, SavePosition, SaveSize, HelpNamazu, HelpAbout;
};

class ResultMenuBar {
 public:
  ResultMenuBar() = default;
  ResultMenuBar(const ResultMenuBar&) = delete;
  ResultMenuBar& operator=(const ResultMenuBar&) = delete;

  // Puts the bar on `window`, checked as `checked` says, with JIS -> Shift-JIS
  // checked (it is not stored).
  void Create(HWND window, const TResultMenus& checked, ResultMenuHandlers handlers);
  // Hands a menu command to its handler; false for any other command.
  bool Dispatch(int id);
  HMENU popEdit() const { return popEdit_.Get(); }

  const TResultMenus& Checked() const { return checked_; }
  bool ConvertJis() const { return convertJis_; }
  // The sort, summary and count choices as the search reads them.
  TResultMenuState SearchState() const;

  // A choice: the check marks change and the setting is written.
  void ChooseSort(TSortItem item, TTVPSettings& settings);
  void ChooseSortDirection(bool ascend, TTVPSettings& settings);
  void ChooseContents(bool off, TTVPSettings& settings);
  void ChooseListCount(TListCountItem item, TTVPSettings& settings);
  void ToggleColour(TTVPSettings& settings);
  void ToggleHighlight(TTVPSettings& settings);
  void ToggleSavePosition();
  void ToggleSaveSize();
  void ChooseConvert(bool jisToSjis);
  // フォント: the font dialog preset with a view's stored font; a confirmed
  // choice is stored (the views take it when the window opens next, as the
  // user is told). A stored size that is no number is an error instead.
  void ChooseFont(HWND owner, bool mailView, TTVPSettings& settings);
  // 位置を保存 and サイズを保存 as stored at closing: the switches and, where
  // checked, the window's place or size from its rectangle `r`.
  void StoreWindowPlace(const RECT& r, TTVPSettings& settings) const;

  // The copy items: in the result view all four follow its selection;
  // elsewhere Copy stays on and the other three need the mail view.
  void EnableCopyItems(bool inResult, bool inMail, bool resultSelected);

 private:
  void Update();  // check and enable the items from the state

  HMENU menuBar_ = nullptr;  // the window's own: destroyed with it
  MenuHandle popEdit_;
  ResultMenuHandlers handlers_;
  TResultMenus checked_;
  bool convertJis_ = true;
};

}  // namespace tvp
