#include "plugin/host/host_api.h"

#include <algorithm>
#include <stdexcept>

#include "core/common/product.h"
#include "core/common/sjis.h"
#include "plugin/host/host_functions.h"

namespace tvp::host {

namespace {

#define TVP_INDEX(name, bytes) k##name,
enum Index { TVP_HOST_FUNCTIONS(TVP_INDEX) kCount };
#undef TVP_INDEX
#define TVP_NAME(name, bytes) "_" #name "@" #bytes,
const char* const kNames[] = {TVP_HOST_FUNCTIONS(TVP_NAME)};
#undef TVP_NAME
#define TVP_BYTES(name, bytes) bytes,
constexpr int kArgumentBytes[] = {TVP_HOST_FUNCTIONS(TVP_BYTES)};
#undef TVP_BYTES

HMODULE g_module = nullptr;
FARPROC g_functions[kCount] = {};

// Calls host function `i` with `args`; a call whose arguments do not add up to
// the bytes of the function's decorated name does not compile (the 32-bit
// host would pop the wrong number of bytes).
template <Index i, typename R, typename... A>
R Call(A... args) {
  static_assert(StdcallArgumentBytes<A...>() == kArgumentBytes[i], "arguments differ from the host's function");
  // Nothing may call the host before the binding succeeded.
  if (!g_module) throw std::runtime_error(BindingFailedMessage());
  return reinterpret_cast<R(__stdcall*)(A...)>(reinterpret_cast<void*>(g_functions[i]))(args...);
}

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

}  // namespace

bool Bind() {
  if (g_module) return true;
  HMODULE module = LoadLibraryA("Almail.exe");
  if (!module) return false;
  FARPROC found[kCount];
  for (int i = 0; i < kCount; ++i) {
    found[i] = GetProcAddress(module, kNames[i]);
    if (!found[i]) {
      FreeLibrary(module);
      return false;
    }
  }
  std::copy(found, found + kCount, g_functions);
  g_module = module;
  return true;
}

bool IsBound() { return g_module != nullptr; }

UINT RegistCallback(MenuCallback callback, int value) {
  return Call<kAPARegistCallback, UINT>(callback, value);
}

std::string GetAccount(HWND window) {
  // No account directory stays empty: a bare "\\" would name the drive's root.
  std::string account = Trim(Text(Call<kAPAGetAccount, const char*>(window)));
  return account.empty() ? account : IncludeTrailingBackslash(account);
}

std::string GetMailbox() { return Text(Call<kAPAGetMailbox, const char*>()); }

void FolderOpenMail(HWND window, const std::string& relativePath) {
  Call<kAPAFolderOpenMail, int>(window, relativePath.c_str(), 1);
}

std::string JisToSjis(const std::string& jis) {
  // The host's text is zero-terminated: a NUL (never part of a JIS
  // character) goes to it as a blank, so that what follows is not lost.
  std::string source = jis;
  std::replace(source.begin(), source.end(), '\0', ' ');
  // The host never makes the text longer than its JIS form.
  std::string buffer(source.size() + 1, '\0');
  Call<kAPAJisToSjis, int>(&buffer[0], source.c_str(), static_cast<int>(source.size()));
  buffer.back() = '\0';
  return std::string(buffer.c_str());
}

}  // namespace tvp::host
