/*
 * Implements UiSeam with the ANSI Win32 functions and keeps a global pointer to the seam in use.
 * By default it points at a file-scope instance of this class, and SetUi can swap it. ShowError
 * and ShowExclamation call through Ui(), so an installed test seam sees them as well.
 */
#include "plugin/win/ui_seam.h"

#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>

#include "core/common/sjis.h"

namespace tvp {

const char kErrorCaption[] = "エラー";

int UiSeam::MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags) {
  return ::MessageBoxA(owner, text.c_str(), caption.c_str(), flags);
}

bool UiSeam::SetClipboardText(HWND owner, const std::string& text) {
  if (!OpenClipboard(owner)) return false;
  bool ok = false;
  // Emptied before allocating, so a failed allocation still leaves the clipboard cleared rather
  // than holding older text.
  EmptyClipboard();
  // The extra byte carries the terminating NUL that CF_TEXT text needs.
  if (HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
    if (void* p = GlobalLock(mem)) {
      memcpy(p, text.c_str(), text.size() + 1);
      GlobalUnlock(mem);
      ok = SetClipboardData(CF_TEXT, mem) != nullptr;
    }
    // Once SetClipboardData succeeds the system owns the block, so it is freed here only on
    // failure.
    if (!ok) GlobalFree(mem);
  }
  CloseClipboard();
  return ok;
}

bool UiSeam::GetClipboardText(HWND owner, std::string& text) {
  if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(owner)) return false;
  bool ok = false;
  if (HANDLE mem = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(mem))) {
      // The length is bounded by the block's size, so a block without a NUL is not read past its
      // end; on any failure `text` is left untouched.
      text.assign(p, strnlen(p, GlobalSize(mem)));
      GlobalUnlock(mem);
      ok = true;
    }
  }
  CloseClipboard();
  return ok;
}

bool UiSeam::PickFont(HWND owner, std::string& name, int& points, bool& bold) {
  LOGFONTA font = {};
  HDC dc = GetDC(nullptr);
  // Points become a negative logical height, which asks for a character height: 10 points at 96
  // DPI gives -MulDiv(10, 96, 72) = -13.
  font.lfHeight = -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72);
  ReleaseDC(nullptr, dc);
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = SHIFTJIS_CHARSET;
  lstrcpynA(font.lfFaceName, name.c_str(), LF_FACESIZE);
  CHOOSEFONTA cf = {sizeof cf};
  cf.hwndOwner = owner;
  cf.lpLogFont = &font;
  cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
  if (!::ChooseFontA(&cf)) return false;
  name = font.lfFaceName;
  // iPointSize counts tenths of a point and the division truncates: 10.5 points (105) comes back
  // as 10.
  points = cf.iPointSize / 10;
  bold = font.lfWeight >= FW_BOLD;
  return true;
}

void UiSeam::OpenWithShell(const std::string& target) {
  ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void UiSeam::Beep() { MessageBeep(MB_OK); }

bool UiSeam::ShiftHeld() { return GetKeyState(VK_SHIFT) < 0; }

std::string UiSeam::OpenFileName(HWND owner, const std::string& initialDir, const std::string& fileName,
                                 const std::string& filter) {
  // The filter's pairs separated by NULs, ending in two (a trail byte 7C is no separator).
  std::string filters = ReplaceAll(filter, "|", std::string(1, '\0')) + std::string(2, '\0');
  // A 32 KiB buffer for the chosen path. The preset name is cut to one byte short of it, so a NUL
  // always ends it.
  std::string file(32 * 1024, '\0');
  file.replace(0, std::min(fileName.size(), file.size() - 1), fileName, 0, file.size() - 1);
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filters.c_str();
  ofn.lpstrFile = &file[0];
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
  ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ENABLESIZING | OFN_EXPLORER;
  if (!GetOpenFileNameA(&ofn)) return std::string();
  // c_str() stops at the first NUL, dropping the unused rest of the buffer.
  return file.c_str();
}

namespace {
UiSeam g_win32Seam;
UiSeam* g_seam = &g_win32Seam;
}  // namespace

UiSeam& Ui() { return *g_seam; }
// A null seam restores the Win32 one.
void SetUi(UiSeam* seam) { g_seam = seam ? seam : &g_win32Seam; }

void ShowError(HWND owner, const std::string& text) { Ui().MessageBox(owner, text, kErrorCaption, MB_OK | MB_ICONERROR); }
void ShowExclamation(HWND owner, const std::string& text) {
  Ui().MessageBox(owner, text, kErrorCaption, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace tvp
