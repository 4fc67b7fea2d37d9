#include "core/startup/triggers.h"

#include "core/common/sjis.h"

namespace tvp {

bool IsIndexUpdateDue(const TTVPSettings& settings, UpdateTiming when) {
  return settings.When == when && settings.NowCountMail >= settings.IntervalCountMail->value_or(0);
}

std::string AccountDirOfMail(const std::string& mailPath) {
  size_t at = FindLast(mailPath, "\\Inbox.box\\");
  return at == std::string::npos ? std::string() : mailPath.substr(0, at + 1);
}

}  // namespace tvp
