// Thin helpers for the standard controls the forms use.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tvp {

bool IsChecked(HWND checkBox);
void SetChecked(HWND checkBox, bool checked);
std::string WindowText(HWND window);
// The item list of a combo box; setting it keeps the text in its edit box.
std::vector<std::string> ComboItems(HWND combo);
void SetComboItems(HWND combo, const std::vector<std::string>& items);
// The item list of a list box.
std::vector<std::string> ListBoxItems(HWND list);
// The text selected in a combo box's edit box.
std::string ComboSelectedText(HWND combo);
// A tool tip ("hint") for a control of `form`.
void AddHint(HWND form, HWND control, const std::string& text);
// Moves a control; a negative width or height (a window too small) becomes 0.
void PlaceControl(HWND control, int x, int y, int w, int h);
// One simple status-bar panel.
void SetStatusText(HWND statusBar, const std::string& text);
std::string StatusText(HWND statusBar);

// A list of lines with check boxes (a list view in report style with one
// column). Ticks set by the program raise no click notifications.
class CheckList {
 public:
  void Create(HWND parent, int id, int x, int y, int w, int h, HFONT font);
  HWND Handle() const { return hwnd_; }
  void SetItems(const std::vector<std::string>& texts);
  void SetItemText(int item, const std::string& text);
  int Count() const;
  bool Checked(int item) const;
  void SetChecked(int item, bool checked);
  std::vector<bool> Ticks() const;
  void SetTicks(const std::vector<bool>& ticks);
  // For a WM_NOTIFY from this list: the item whose tick the user changed, or -1.
  int ClickedCheck(const NMHDR* header) const;

 private:
  HWND hwnd_ = nullptr;
  bool programmatic_ = false;
};

}  // namespace tvp
