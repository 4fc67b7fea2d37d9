/*
 * Lists, deletes and copies files by mask, and creates or queries directories through Win32 calls.
 * DeleteFiles and CopyFiles both build on ListFiles after adding a trailing backslash, so that
 * each listed name is the directory followed by the file name.
 */
#include "plugin/win/file_utils.h"

#include <windows.h>

#include "core/common/sjis.h"
#include "core/common/paths.h"
#include "plugin/win/win_fs.h"

namespace tvp {

void ListFiles(const std::string& dir, const std::string& mask, std::vector<std::string>& list) {
  // Only entries that are neither directories nor hidden are kept; `dir` is prepended exactly as
  // given, so it must already end in a backslash.
  for (const DirEntry& e : DiskFileSystem().ListDir(dir, mask))
    if (!e.directory && !e.hidden) list.push_back(dir + e.name);
}

void DeleteFiles(const std::string& dir, const std::string& mask) {
  std::vector<std::string> files;
  ListFiles(IncludeTrailingBackslash(dir), mask, files);
  for (const std::string& f : files) DeleteFileA(f.c_str());
}

void CopyFiles(const std::string& source, const std::string& target, int move) {
  std::string from = IncludeTrailingBackslash(source), to = IncludeTrailingBackslash(target);
  std::vector<std::string> files;
  ListFiles(from, "*.*", files);
  for (const std::string& f : files) {
    std::string name = f.substr(from.size());
    if (name == "filelist.txt") continue;
    // The copy overwrites any existing target, and with `move` 1 the source is deleted only when
    // its copy succeeded, so a failed copy keeps the file.
    if (CopyFileA(f.c_str(), (to + name).c_str(), FALSE) && move == 1) DeleteFileA(f.c_str());
  }
}

bool DirectoryExists(const std::string& dir) {
  DWORD a = GetFileAttributesA(ExcludeTrailingBackslash(dir).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool ForceDirectories(const std::string& dir) {
  std::string d = ExcludeTrailingBackslash(dir);
  if (d.empty() || DirectoryExists(d)) return !d.empty();
  std::string parent = ExcludeTrailingBackslash(ParentDir(d));
  // Parents are created first. The recursion stops at a drive such as "C:" and wherever ParentDir
  // no longer shortens the path.
  if (!parent.empty() && parent != d && !EndsWith(parent, ":")) ForceDirectories(parent);
  if (CreateDirectoryA(d.c_str(), nullptr)) return true;
  DWORD code = GetLastError();
  // A directory that appeared meanwhile counts as success; the error code is saved first because
  // DirectoryExists may overwrite it.
  if (DirectoryExists(d)) return true;
  SetLastError(code);  // the reason stays for the caller's message
  return false;
}

std::string ShortPathName(const std::string& path) {
  char buf[MAX_PATH * 2];
  DWORD n = GetShortPathNameA(path.c_str(), buf, sizeof buf);
  // Zero means failure, and a value of at least the buffer size is the length that was needed, so
  // both fall back to the path as given.
  return (n == 0 || n >= sizeof buf) ? path : std::string(buf, n);
}

std::string TempDirectory() {
  char buf[MAX_PATH + 1];
  DWORD n = GetTempPathA(sizeof buf, buf);
  if (n == 0 || n >= sizeof buf) return std::string();
  return IncludeTrailingBackslash(std::string(buf, n));
}

}  // namespace tvp
