/*
 * Reads and changes one named value under the HKLM Run key, opening the key afresh for each call
 * and closing it through UniqueHKey. It also reads and runs SQL on the catalogue's Install table,
 * where each call is a whole open-to-close catalogue operation.
 */
#include "client/win32/services/settings_registry.h"

#include <windows.h>

#include "client/core/sqlite_session.h"
#include "client/win32/services/msqlite.h"
#include "handles.h"
#include "wide.h"

namespace zuvo::client {

namespace {
// Converted once at start-up from kRunKeyPath, so every method opens the same key.
const std::wstring kRunKey = ToWide(kRunKeyPath);
}

bool RunRegistry::ValueExists() {
  UniqueHKey key;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey.c_str(), 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) return false;
  return ::RegQueryValueExW(key.get(), name_.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::wstring RunRegistry::ReadValue() {
  UniqueHKey key;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey.c_str(), 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) return {};
  wchar_t buf[1024] = {};
  // One wchar_t is held back from the size, so the zero-filled buffer keeps a terminating NUL even
  // when the stored string fills the rest.
  DWORD size = sizeof(buf) - sizeof(wchar_t), type = 0;
  if (::RegQueryValueExW(key.get(), name_.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS)
    return {};
  return buf;
}

bool RunRegistry::WriteValue(const std::u16string& data) {
  UniqueHKey key;
  // RegCreateKeyExW makes the Run key when it is missing, so a first write succeeds where the
  // plain opens in the other methods would fail.
  if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kRunKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(), nullptr) !=
      ERROR_SUCCESS)
    return false;
  const std::wstring w = ToWide(data);
  return ::RegSetValueExW(key.get(), name_.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(w.c_str()),
                          static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool RunRegistry::DeleteValue() {
  UniqueHKey key;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey.c_str(), 0, KEY_SET_VALUE, key.put()) != ERROR_SUCCESS) return false;
  return ::RegDeleteValueW(key.get(), name_.c_str()) == ERROR_SUCCESS;
}

std::optional<std::vector<std::u16string>> CatalogInstallTable::ReadRows() {
  std::vector<std::u16string> rows;
  // Only column 0 of each row is kept; a failed read drops the rows already collected and returns
  // nullopt.
  const OpStatus st = RunReader(mSqlite::Module(), AppCatalog().location(), u"Select * From [Install]",
                                [&](const RowReader& r) { rows.push_back(r.Text(0)); });
  if (st != OpStatus::kOk) return std::nullopt;
  return rows;
}

bool CatalogInstallTable::Exec(const std::string& sql) {
  const std::u16string statements[] = {std::u16string(sql.begin(), sql.end())};
  return RunWriter(mSqlite::Module(), AppCatalog().location(), statements) == OpStatus::kOk;
}

}  // namespace zuvo::client
