/*
 * Ties the disk-based settings routines to a host window by resolving the settings path from the
 * window's account directory, and throws when the host names none. Writes go through
 * WriteUnlessReadOnly, which turns a ReadOnlyFileError into an information box shown at most once
 * per path and lets every other error propagate. SaveSettingsBeforeClosing wraps a save in a loop
 * driven by message boxes and decides whether the closing window may go.
 */
#include "plugin/host/settings_store.h"

#include <set>
#include <stdexcept>

#include "core/common/sjis.h"
#include "plugin/win/win_fs.h"
#include "plugin/host/host_api.h"
#include "plugin/win/guard.h"
#include "plugin/win/ui_seam.h"

namespace tvp {

const char kReadOnlySettingsMessage[] = "設定ファイルが読み取り専用のため、設定の変更は保存しません。\n";
const char kSaveFailedMessage[] = "設定を保存できません。\n";
const char kCloseWithoutSavingQuestion[] = "設定を保存せずに閉じますか?";

namespace {

// A write to a read-only settings file: told once per file, then skipped.
template <typename Write>
void WriteUnlessReadOnly(Write write) {
  try {
    write();
  } catch (const ReadOnlyFileError& e) {
    // The static set keeps its contents across calls; paths are compared in lower case, so
    // differently cased spellings of one file are told only once.
    static std::set<std::string> told;
    if (told.insert(LowerAscii(e.path())).second)
      Ui().MessageBox(GetActiveWindow(), kReadOnlySettingsMessage + e.path(), "情報", MB_OK | MB_ICONINFORMATION);
  }
}

}  // namespace

bool HasAccount(HWND window) { return !host::GetAccount(window).empty(); }

std::string SettingsPathFor(HWND window) {
  std::string account = host::GetAccount(window);
  if (account.empty()) throw std::runtime_error("このウィンドウのアカウントのフォルダが分かりません。");
  return SettingsPath(account);
}

void WriteDefaultSettings(HWND window) { WriteDefaultSettings(DiskFileSystem(), SettingsPathFor(window)); }

void EnsureSettings(HWND window, TTVPSettings& settings) {
  EnsureSettings(DiskFileSystem(), SettingsPathFor(window), settings);
}

void LoadSettings(HWND window, TTVPSettings& settings) {
  LoadSettings(DiskFileSystem(), SettingsPathFor(window), settings);
}

TTVPSettings EnsureAndLoadSettings(HWND window) {
  TTVPSettings settings;
  EnsureSettings(window, settings);
  LoadSettings(window, settings);
  return settings;
}

void SaveSettings(HWND window, const TTVPSettings& settings) {
  WriteUnlessReadOnly([&] { SaveSettings(DiskFileSystem(), SettingsPathFor(window), settings); });
}

void SetMailCount(HWND window, int count) {
  WriteUnlessReadOnly([&] { SetMailCount(DiskFileSystem(), SettingsPathFor(window), count); });
}

bool SaveSettingsBeforeClosing(HWND owner, HWND window, const TTVPSettings& settings) {
  for (;;) {
    try {
      SaveSettings(window, settings);
      return true;
    } catch (const FileError& e) {
      // Reading the file is part of saving it: either failure is a save that failed.
      std::string text = kSaveFailedMessage + e.path() + "\n" + e.reason();
      // Retry loops back to a fresh SaveSettings; Cancel leads to the close-without-saving
      // question, whose default button is No.
      if (Ui().MessageBox(owner, text, kErrorCaption, MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY) continue;
      return Ui().MessageBox(owner, kCloseWithoutSavingQuestion, "確認", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
             IDYES;
    } catch (...) {
      // Any other exception is reported and the window is still allowed to close.
      ReportException(owner);
      return true;
    }
  }
}

}  // namespace tvp
