/*
 * Defines the plug-in's name and version text, and the message with its caption shown when the
 * host lacks a function.
 */
#include "core/common/product.h"

#include "tvp_version.h"

namespace tvp {

const char kPlugName[] = "Tarvik for Namazu";
const char kVersion[] = TVP_VERSION_TEXT;
const char kBindingFailedCaption[] = "プラグインエラー";

std::string BindingFailedMessage() {
  return std::string("プラグイン「") + kPlugName + "」でエラーが発生しました。\r\n" +
         "AL-Mail32とプラグインのバージョンを確認してください";
}

}  // namespace tvp
