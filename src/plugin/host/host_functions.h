// The functions the host executable exports for plug-ins, each with the bytes
// of its stdcall arguments (the decoration of its name: "_APAGetAccount@4"),
// in the order the binding looks them up. The one list that the binding, the
// .def files of the stand-in host and of the test programs (written by CMake
// from the X(...) lines below) and the stand-in's own functions are made from.
#pragma once

#define TVP_HOST_FUNCTIONS(X) \
  X(APARegistCallback, 8) \
  X(APASetTimer, 12) \
  X(APAKillTimer, 4) \
  X(APAGetMailbox, 0) \
  X(APAGetAccount, 4) \
  X(APAImportFile, 12) \
  X(APAMoveMail, 8) \
  X(APAMarkMail, 12) \
  X(APADeleteMail, 4) \
  X(APAFolderGetCurrentFolder, 4) \
  X(APAFolderGetCurrentEntry, 4) \
  X(APAFolderGetSelectEntry, 8) \
  X(APAFolderOpenMail, 12) \
  X(APASendGetText, 8) \
  X(APASendGetHeader, 4) \
  X(APASendSetText, 8) \
  X(APASendSetHeader, 8) \
  X(APAViewGetText, 4) \
  X(APAViewGetHeader, 4) \
  X(APAViewSetText, 8) \
  X(APAViewGetPath, 4) \
  X(APASjisToJis, 12) \
  X(APAJisToSjis, 12)

namespace tvp::host {

// The stdcall argument bytes of a function taking `A...`: every argument the
// host's functions take (handles, pointers, int) is 4 bytes in the 32-bit
// build, whatever its size in the 64-bit test build.
template <typename... A>
constexpr int StdcallArgumentBytes() {
  return 4 * static_cast<int>(sizeof...(A));
}

}  // namespace tvp::host
