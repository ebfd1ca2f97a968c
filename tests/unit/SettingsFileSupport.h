// A private folder for the settings file suites, removed with its contents.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The folder lives exactly as long as the object, and the path comes from mkdtemp, so two tests
// that run at once get different folders.
class TScratchFolder {
 public:
  TScratchFolder() {
    // mkdtemp writes the unique name over the six X in place, so FPath is set only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "morvane-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
    FPath = pattern;
  }
  ~TScratchFolder() {
    // The overload with an error code reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  std::string Path(const std::string& name = "") const {
    return name.empty() ? FPath.string() : (FPath / name).string();
  }

 private:
  std::filesystem::path FPath;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Old content is replaced, and the temporary stream closes within the statement, so the text can
// be read back at once.
inline void WriteWholeFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}
