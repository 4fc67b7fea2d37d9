// The plug-in's name and version, and the message that names them when the
// host lacks one of its functions.
#pragma once

#include <string>

namespace tvp {

extern const char kPlugName[];  // "Tarvik for Namazu"
extern const char kVersion[];   // the project's version, e.g. "0.9.2"

// Text of the message shown when the host lacks one of its functions.
std::string BindingFailedMessage();
extern const char kBindingFailedCaption[];  // "プラグインエラー"

}  // namespace tvp
