// The settings operations for a host window: the file is "tarvikp.ini" in
// the window's account directory.
#pragma once

#include <windows.h>

#include "core/settings/settings.h"

namespace tvp {

// False when the host names no account directory for the window: there is
// no settings file then, and SettingsPathFor throws.
bool HasAccount(HWND window);
std::string SettingsPathFor(HWND window);
void WriteDefaultSettings(HWND window);
void EnsureSettings(HWND window, TTVPSettings& settings);
void LoadSettings(HWND window, TTVPSettings& settings);
// Ensure, then load: what every dialog and export does first.
TTVPSettings EnsureAndLoadSettings(HWND window);
// A settings file the user made read-only is never replaced: the first
// write refused so is told once (per file, while the host runs) and the
// later ones are skipped without a word. Other failures throw FileError.
void SaveSettings(HWND window, const TTVPSettings& settings);
void SetMailCount(HWND window, int count);
// SaveSettings before a window closes. When the disk refuses, the box over
// `owner` says so and offers 再試行 and キャンセル; after キャンセル the user
// says whether to close without saving. False: the window stays open.
bool SaveSettingsBeforeClosing(HWND owner, HWND window, const TTVPSettings& settings);

extern const char kReadOnlySettingsMessage[];  // + the path: saves are skipped
extern const char kSaveFailedMessage[];        // + the path, a line break and the reason
extern const char kCloseWithoutSavingQuestion[];

}  // namespace tvp
