#include "plugin/dll/commands.h"

#include "plugin/about/frm_about.h"
#include "plugin/indexing/frm_mknmz.h"
#include "plugin/results/frm_result.h"
#include "plugin/search/frm_search.h"
#include "plugin/settings/frm_setting.h"

namespace tvp {

namespace {

// The search dialog, then, on OK, the result window with the request the
// dialog filled.
void SearchCommand(HWND host) {
  TTVPSearchInfo request;
  if (ShowSearchDialog(host, host, request) == 1) OpenResultWindow(host, request, true);
}

}  // namespace

CommandSet& Commands() {
  static CommandSet commands = {ShowIndexUpdateDialog, SearchCommand, ShowSettingDialog, ShowAboutBox};
  return commands;
}

}  // namespace tvp
