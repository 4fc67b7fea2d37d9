/*
 * Loads and saves a window's folder aliases on disk at its account's settings path;
 * SettingsPathFor throws when the host names no account.
 */
#include "plugin/host/alias_store.h"

#include "plugin/win/win_fs.h"
#include "plugin/host/settings_store.h"

namespace tvp {

void LoadAliases(HWND window, TTVPAliases& aliases) {
  LoadAliases(DiskFileSystem(), SettingsPathFor(window), aliases);
}

void SaveAliases(HWND window, const TTVPAliases& aliases) {
  SaveAliases(DiskFileSystem(), SettingsPathFor(window), aliases);
}

}  // namespace tvp
