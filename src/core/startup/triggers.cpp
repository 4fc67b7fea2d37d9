#include "core/startup/triggers.h"

#include "core/common/sjis.h"

namespace tvp {

const char kWhenStartUp[] = "StartUp";
const char kWhenCleanUp[] = "CleanUp";

bool IsIndexUpdateDue(const TTVPSettings& settings, const std::string& when) {
  return settings.When == when && ToIntDef(settings.NowCountMail, 0) >= ToIntDef(settings.IntervalCountMail, 0);
}

std::string AccountDirOfMail(const std::string& mailPath) {
  size_t at = FindLast(mailPath, "\\Inbox.box\\");
  return at == std::string::npos ? std::string() : mailPath.substr(0, at + 1);
}

}  // namespace tvp
