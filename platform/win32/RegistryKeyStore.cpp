#include "platform/win32/RegistryKeyStore.h"

#include <vector>

#include "platform/win32/WideText.h"

namespace {

bool IsTextType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

std::string TextOfUnits(const std::vector<BYTE>& data) {
  std::wstring units(data.size() / sizeof(wchar_t), L'\0');
  std::copy_n(data.data(), units.size() * sizeof(wchar_t), reinterpret_cast<BYTE*>(units.data()));
  return Narrow(units);
}

}  // namespace

std::unique_ptr<TStoreKey> TRegistryKeyStore::OpenKey(std::string_view path, bool create) {
  const std::wstring widePath = Widen(path);
  HKEY key = nullptr;
  const LSTATUS status =
      create ? RegCreateKeyExW(FRoot, widePath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_ALL_ACCESS, nullptr, &key, nullptr)
             : RegOpenKeyExW(FRoot, widePath.c_str(), 0, KEY_ALL_ACCESS, &key);
  if (status != ERROR_SUCCESS) return nullptr;
  return std::make_unique<TRegistryKey>(TKeyHandle(key));
}

std::optional<TValueInfo> TRegistryKey::ValueInfo(std::string_view name) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(FKey.get(), Widen(name).c_str(), nullptr, &type, nullptr, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return TValueInfo{type, size};
}

std::optional<std::string> TRegistryKey::ValueData(std::string_view name) {
  const std::wstring wideName = Widen(name);
  // Another program may change the value between asking its size and
  // fetching it; a value that grew meanwhile is asked again, a few times.
  for (int attempt = 0; attempt < 3; ++attempt) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(FKey.get(), wideName.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS)
      return std::nullopt;
    std::vector<BYTE> data(size);
    const LSTATUS status =
        RegQueryValueExW(FKey.get(), wideName.c_str(), nullptr, &type, data.data(), &size);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) return std::nullopt;
    data.resize(size);
    if (IsTextType(type)) return TextOfUnits(data);
    return std::string(data.begin(), data.end());
  }
  return std::nullopt;
}

bool TRegistryKey::SetText(std::string_view name, std::string_view text) {
  // The system counts a terminating zero into the data when the buffer has
  // one right after the characters given; the buffer goes on with another
  // character instead, so that the value holds the characters only.
  std::wstring buffer = Widen(text);
  const auto size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
  buffer.push_back(L' ');
  const auto* bytes = reinterpret_cast<const BYTE*>(buffer.data());
  return RegSetValueExW(FKey.get(), Widen(name).c_str(), 0, REG_SZ, bytes, size) == ERROR_SUCCESS;
}

bool TRegistryKey::DeleteValue(std::string_view name) {
  const LSTATUS status = RegDeleteValueW(FKey.get(), Widen(name).c_str());
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}
