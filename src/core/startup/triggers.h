// Decisions of the plug-in's entry points that need no window.
#pragma once

#include <string>

#include "core/settings/settings.h"

namespace tvp {

constexpr int kFolderMenuId = 101;

// True when `When` is `when` and the received-mail counter has reached the
// interval (text that is not a number counts as 0).
bool IsIndexUpdateDue(const TTVPSettings& settings, UpdateTiming when);

// The account directory of a received mail: the path up to and including
// the backslash that opens its last "\Inbox.box\" (exact case). Empty when
// the path holds no such part.
std::string AccountDirOfMail(const std::string& mailPath);

}  // namespace tvp
