// A fresh folder for one test, removed with everything in it afterwards;
// its Windows path is what the tests hand to the file calls.
#pragma once
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/path_map.h"

class TempFolder {
 public:
  TempFolder() {
    char tmpl[] = "/tmp/zq-files-XXXXXX";
    posix_ = mkdtemp(tmpl);
    windows_ = platform::posix_to_windows(posix_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(posix_, ec);
  }
  const std::string& posix() const { return posix_; }
  // Windows path of a name inside the folder ("" for the folder itself).
  std::string win(const std::string& name = "") const { return name.empty() ? windows_ : windows_ + "\\" + name; }
  std::string px(const std::string& name) const { return posix_ + "/" + name; }

  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(px(name), std::ios::binary) << bytes;
  }
  std::string get(const std::string& name) const {
    std::ifstream in(px(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool has(const std::string& name) const {
    struct stat st;
    return lstat(px(name).c_str(), &st) == 0;
  }

 private:
  std::string posix_, windows_;
};
