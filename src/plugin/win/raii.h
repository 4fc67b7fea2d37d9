// Owners of Windows resources: each frees what it holds when it goes out of
// scope, so that no path out of a function (an early return, an exception)
// leaks a handle, a GDI object or a menu, or leaves a window unpainted.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace tvp {

// A resource of type T with one way of freeing it and one invalid value.
template <typename T, typename Traits>
class Owned {
 public:
  Owned() = default;
  explicit Owned(T value) : value_(value) {}
  ~Owned() { Reset(); }
  Owned(Owned&& other) noexcept : value_(other.Release()) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  T Get() const { return value_; }
  explicit operator bool() const { return Traits::Valid(value_); }
  // Frees what is held (if anything) and takes `value`.
  void Reset(T value = Traits::Invalid()) {
    if (Traits::Valid(value_)) Traits::Free(value_);
    value_ = value;
  }
  T Release() { return std::exchange(value_, Traits::Invalid()); }

 private:
  T value_ = Traits::Invalid();
};

// Kernel handles: both NULL (processes, events) and INVALID_HANDLE_VALUE
// (files, pipes) mean none.
struct HandleTraits {
  static HANDLE Invalid() { return nullptr; }
  static bool Valid(HANDLE h) { return h && h != INVALID_HANDLE_VALUE; }
  static void Free(HANDLE h) { CloseHandle(h); }
};
using UniqueHandle = Owned<HANDLE, HandleTraits>;

struct FindTraits {
  static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
  static bool Valid(HANDLE h) { return h != INVALID_HANDLE_VALUE; }
  static void Free(HANDLE h) { FindClose(h); }
};
using FindHandle = Owned<HANDLE, FindTraits>;

// Resources for which null means none, freed by one function.
template <typename T, auto FreeFunction>
struct NullMeansNone {
  static T Invalid() { return nullptr; }
  static bool Valid(T value) { return value != nullptr; }
  static void Free(T value) { FreeFunction(value); }
};
using FontHandle = Owned<HFONT, NullMeansNone<HFONT, DeleteObject>>;
using BitmapHandle = Owned<HBITMAP, NullMeansNone<HBITMAP, DeleteObject>>;
using BrushHandle = Owned<HBRUSH, NullMeansNone<HBRUSH, DeleteObject>>;
using MenuHandle = Owned<HMENU, NullMeansNone<HMENU, DestroyMenu>>;
using ImageListHandle = Owned<HIMAGELIST, NullMeansNone<HIMAGELIST, ImageList_Destroy>>;
using MemoryDc = Owned<HDC, NullMeansNone<HDC, DeleteDC>>;

// A window's device context, released at the end.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() { ReleaseDC(window_, dc_); }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// An object selected into a device context for a while; the one it replaced
// goes back in at the end.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~SelectedObject() { SelectObject(dc_, old_); }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// A window that does not redraw while it changes, and repaints once after.
class RedrawOff {
 public:
  explicit RedrawOff(HWND window) : window_(window) { SendMessageA(window_, WM_SETREDRAW, FALSE, 0); }
  ~RedrawOff() {
    SendMessageA(window_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(window_, nullptr, TRUE);
  }
  RedrawOff(const RedrawOff&) = delete;
  RedrawOff& operator=(const RedrawOff&) = delete;

 private:
  HWND window_;
};

// Windows disabled for a while, as a modal loop disables its owner: those
// that were enabled are enabled again at the end.
class DisabledWindows {
 public:
  DisabledWindows() = default;
  explicit DisabledWindows(std::initializer_list<HWND> windows) {
    for (HWND w : windows) Add(w);
  }
  ~DisabledWindows() {
    for (HWND w : disabled_) EnableWindow(w, TRUE);
  }
  DisabledWindows(const DisabledWindows&) = delete;
  DisabledWindows& operator=(const DisabledWindows&) = delete;
  void Add(HWND w) {
    if (!w || !IsWindowEnabled(w)) return;
    EnableWindow(w, FALSE);
    disabled_.push_back(w);
  }

 private:
  std::vector<HWND> disabled_;
};

// The items of a window's menu bar greyed for a while; those that were
// enabled are enabled again at the end.
class DisabledMenuBar {
 public:
  explicit DisabledMenuBar(HWND window) : window_(window), menu_(GetMenu(window)) {
    for (int i = 0, n = menu_ ? GetMenuItemCount(menu_) : 0; i < n; ++i)
      if (!(GetMenuState(menu_, i, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED))) {
        EnableMenuItem(menu_, i, MF_BYPOSITION | MF_GRAYED);
        greyed_.push_back(i);
      }
    DrawMenuBar(window_);
  }
  ~DisabledMenuBar() {
    for (int i : greyed_) EnableMenuItem(menu_, i, MF_BYPOSITION | MF_ENABLED);
    DrawMenuBar(window_);
  }
  DisabledMenuBar(const DisabledMenuBar&) = delete;
  DisabledMenuBar& operator=(const DisabledMenuBar&) = delete;

 private:
  HWND window_;
  HMENU menu_;
  std::vector<int> greyed_;
};

// Runs an action when the scope is left, however it is left.
template <typename Action>
class ScopeExit {
 public:
  explicit ScopeExit(Action action) : action_(std::move(action)) {}
  ~ScopeExit() { action_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  Action action_;
};

}  // namespace tvp
