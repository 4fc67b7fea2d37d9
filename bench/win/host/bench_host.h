// What the benchmarks that play the host share: the account they report and
// a folder window on the screen.
#pragma once

#include <windows.h>

#include <string>

#include "standin-host/standin.h"

namespace tvp::bench {

// The account directory (and mailbox root) the host reports from now on.
inline void UseAccount(const std::string& account) {
  standin::SetAccount(account);
  standin::SetMailbox(account);
}

// A shown folder window of the host.
inline HWND Host() {
  HWND host = standin::CreateFolderWindow("bench");
  ShowWindow(host, SW_SHOW);
  return host;
}

}  // namespace tvp::bench
