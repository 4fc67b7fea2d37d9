// What the native tests that drive Debian's Namazu share: a file read whole,
// an argument quoted for sh, and a command's standard output.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/common/sjis.h"

namespace tvp::test {

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string Quote(const std::string& arg) { return "'" + ReplaceAll(arg, "'", "'\\''") + "'"; }

inline std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[65536];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

}  // namespace tvp::test
