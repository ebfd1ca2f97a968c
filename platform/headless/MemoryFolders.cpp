/*
 * Holds files and folders under their whole paths, with no tree between them. What lies in a
 * folder is found by comparing path prefixes, so putting a file or folder also enters the folders
 * above it. Reading and looking check the folders first, then the files.
 */
#include "platform/headless/MemoryFolders.h"

void TMemoryFolders::PutFile(const std::string& path, std::string_view bytes) {
  FFiles[path] = std::string(bytes);
  // Even the same bytes put again get a new number, so Look shows the file as changed.
  FWritten[path] = ++FPuts;
  PutFolder(path.substr(0, path.rfind('/')));
}

void TMemoryFolders::PutFolder(const std::string& path) {
  // Starting at 1 passes over a leading slash: "/a/b" enters "/a" here and "/a/b" below.
  for (std::size_t slash = path.find('/', 1); slash != path.npos; slash = path.find('/', slash + 1))
    FFolders.insert(path.substr(0, slash));
  FFolders.insert(path);
}

void TMemoryFolders::PutUnreadable(const std::string& path) {
  PutFile(path, "");
  FUnreadable.insert(path);
}

void TMemoryFolders::Remove(const std::string& path) {
  FFiles.erase(path);
  FWritten.erase(path);
  FUnreadable.erase(path);
  FFolders.erase(path);
}

// The put counter runs on, so a file put again later does not repeat an old time.
void TMemoryFolders::Clear() {
  FFiles.clear();
  FWritten.clear();
  FUnreadable.clear();
  FFolders.clear();
}

std::vector<std::string> TMemoryFolders::SubFolders(const std::string& folder) {
  std::vector<std::string> names;
  const std::string prefix = folder + "/";
  // For "/a", "/a/b" gives "b" and "/a/b/c" is left out as too deep.
  for (const std::string& path : FFolders)
    if (path.starts_with(prefix) && path.find('/', prefix.size()) == path.npos)
      names.push_back(path.substr(prefix.size()));
  return names;
}

std::string TMemoryFolders::Join(const std::string& folder, const std::string& name) const {
  return folder + "/" + name;
}

TFileRead TMemoryFolders::ReadFile(const std::string& path, std::size_t limit) {
  // Failed reads count too.
  ++FReads;
  if (FFolders.contains(path) || FUnreadable.contains(path)) return {TFileStatus::Unreadable, {}};
  const auto it = FFiles.find(path);
  if (it == FFiles.end()) return {TFileStatus::Missing, {}};
  if (it->second.size() > limit) return {TFileStatus::TooLarge, {}};
  return {TFileStatus::Read, {it->second.begin(), it->second.end()}};
}

TFileLook TMemoryFolders::Look(const std::string& path) {
  if (FFolders.contains(path)) return {true, 0, 0, 0, 0};
  const auto it = FFiles.find(path);
  if (it == FFiles.end()) return {};
  return {true, it->second.size(), FWritten.at(path), 0, 0};
}
