#include "platform/win32/Win32Folders.h"

#include "platform/win32/Handles.h"
#include "platform/win32/WideText.h"
#include "platform/win32/WinApi.h"
// After windows.h, whose types they use.
#include <shlobj.h>

namespace {

struct TFindCloser {
  void operator()(HANDLE find) const { FindClose(find); }
};
using TFindHandle = std::unique_ptr<void, TFindCloser>;

struct TTaskMemFreer {
  void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};

std::string RoamingAppData() {
  wchar_t* found = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &found);
  // Owned before the result is looked at, because the system wants this memory freed even when the
  // call fails.
  const std::unique_ptr<wchar_t, TTaskMemFreer> path(found);
  return SUCCEEDED(result) && path ? Narrow(path.get()) : std::string();
}

// The folder of the program's own file.
std::string ProgramFolder() {
  const std::string path = ProgramPath();
  return path.substr(0, path.find_last_of("\\/"));
}

std::uint64_t FileTimeValue(const FILETIME& time) {
  return static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

}  // namespace

std::vector<std::string> TWin32Folders::SubFolders(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW entry{};
  const HANDLE first = FindFirstFileExW(Widen(Join(folder, "*")).c_str(), FindExInfoBasic, &entry,
                                        FindExSearchLimitToDirectories, nullptr, 0);
  // A folder that is missing or cannot be opened gives an empty list, not an error.
  if (first == INVALID_HANDLE_VALUE) return names;
  const TFindHandle find(first);
  do {
    const std::wstring name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    // The search limit above is only a hint to the file system, so plain files can still turn up
    // and are dropped here.
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) names.push_back(Narrow(name));
  } while (FindNextFileW(find.get(), &entry));
  return names;
}

std::string TWin32Folders::Join(const std::string& folder, const std::string& name) const {
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder + name;
  return folder + "\\" + name;
}

TFileRead TWin32Folders::ReadFile(const std::string& path, std::size_t limit) {
  const HANDLE opened = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // Denied access or a sharing conflict counts as Unreadable, so that only a file that is not
    // there is called Missing.
    const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return {missing ? TFileStatus::Missing : TFileStatus::Unreadable, {}};
  }
  const TKernelHandle file(opened);
  LARGE_INTEGER size{};
  if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.get(), &size))
    return {TFileStatus::Unreadable, {}};
  // Checked before the buffer is allocated; a file of exactly the limit is accepted.
  if (static_cast<unsigned long long>(size.QuadPart) > limit) return {TFileStatus::TooLarge, {}};
  TFileRead read{TFileStatus::Read, {}};
  // One byte more than the file holds tells a file that grows while it is
  // read, which is not read at all.
  read.Bytes.resize(static_cast<std::size_t>(size.QuadPart) + 1);
  // For a file of 10 bytes the buffer has 11: one read gets 10, the next gets 0 and ends the loop.
  // An eleventh byte would make the result Unreadable. A file that shrank meanwhile is cut to what
  // was read, and an empty one gives Read with no bytes.
  std::size_t done = 0;
  while (done < read.Bytes.size()) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(read.Bytes.size() - done);
    if (!::ReadFile(file.get(), read.Bytes.data() + done, want, &got, nullptr))
      return {TFileStatus::Unreadable, {}};
    if (got == 0) break;
    done += got;
  }
  if (done > static_cast<std::size_t>(size.QuadPart)) return {TFileStatus::Unreadable, {}};
  read.Bytes.resize(done);
  return read;
}

// The file's attributes, read from its folder's entry without opening it,
// which keeps the look cheap; the file's number on the disk would need it
// opened. A file moved over another keeps its own time of making, which
// tells it apart even with the size and time of writing of the one it
// replaces, where the system keeps that time (Wine gives the time of
// writing in its place).
TFileLook TWin32Folders::Look(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data)) return {};
  const std::uint64_t size =
      static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
  return {true, size, FileTimeValue(data.ftLastWriteTime), 0, FileTimeValue(data.ftCreationTime)};
}

std::string ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return Narrow(path);
    }
    path.resize(path.size() * 2);
  }
}

std::string Win32UserCharacterFolder() {
  const std::string appData = RoamingAppData();
  return appData.empty() ? appData : appData + "\\Tessaline\\Morvane\\Characters";
}

std::vector<std::string> Win32CharacterFolders() {
  std::vector<std::string> folders;
  const std::string user = Win32UserCharacterFolder();
  if (!user.empty()) folders.push_back(user);
  const std::string program = ProgramFolder();
  if (!program.empty()) folders.push_back(program + "\\Characters");
  return folders;
}
