// What the native tests that drive Debian's Namazu share: a file read whole,
// an argument quoted for sh, and a command's standard output.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/common/sjis.h"
#include "core/search/search_exec.h"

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

// A suite whose tests share an account that its SetUpTestSuite builds once
// under /tmp and indexes with Debian's mknmz (indexOutput_ holds what went
// wrong); every test is skipped when a tool is missing.
template <typename Suite>
class NativeNamazuSuite : public ::testing::Test {
 protected:
  // The suite's directory; false (and nothing made) when a tool is missing.
  static bool Begin(const char* name) {
    for (const char* tool : {"/usr/bin/namazu", "/usr/bin/mknmz", "/usr/bin/nkf"})
      if (!std::filesystem::exists(tool)) skip_ = std::string(tool) + " is not installed";
    if (!skip_.empty()) return false;
    std::string dir = "/tmp/" + std::string(name) + "_XXXXXX";
    root_ = mkdtemp(&dir[0]);
    return true;
  }
  // namazurc for the Windows account in root_/acct/Namazu, its index root translated.
  static void WriteNamazurc(const std::string& winAccount) {
    std::string config = NamazuConfigText(winAccount + "Namazu", winAccount, {}, false);
    config = ReplaceAll(config, "\"" + ReplaceAll(winAccount + "Namazu", "\\", "/") + "\"",
                        "\"" + root_ + "/acct/Namazu\"");
    std::ofstream(root_ + "/acct/Namazu/namazurc", std::ios::binary) << config;
  }
  static void TearDownTestSuite() {
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }
  void SetUp() override {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    ASSERT_EQ(indexOutput_, "") << "mknmz failed";
  }

  static inline std::string skip_, root_, indexOutput_;
};

}  // namespace tvp::test
