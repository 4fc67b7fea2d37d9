// Helpers for driving dialogs with real key messages from inside their modal loop.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "plugin/forms/form.h"
#include "plugin/win/controls.h"  // ComboItems, ListBoxItems

namespace tvp::test {

// Runs the messages waiting for `form` as its modal loop does (dialog keys first).
inline void PumpDialog(Form& form) {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!IsDialogMessageA(form.Handle(), &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

// A key pressed on `control` (it gets the focus first); `ch` also sends WM_CHAR.
inline void PressKey(Form& form, HWND control, UINT vk, char ch = 0) {
  SetFocus(control);
  HWND target = GetFocus();
  PostMessageA(target, WM_KEYDOWN, vk, 1);
  if (ch) PostMessageA(target, WM_CHAR, static_cast<unsigned char>(ch), 1);
  PostMessageA(target, WM_KEYUP, vk, 0xC0000001);
  PumpDialog(form);
}

// Holds Ctrl (or not) in the thread's key state, as GetKeyState sees it.
inline void HoldCtrl(bool down) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

inline int ComboSelection(HWND combo) { return static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)); }
inline void SelectCombo(HWND combo, int index) { SendMessageA(combo, CB_SETCURSEL, index, 0); }

// A control's rectangle in its parent's client coordinates.
inline RECT ControlRect(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace tvp::test
