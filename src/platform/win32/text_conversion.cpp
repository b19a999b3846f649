#include "platform/text_conversion.h"

#include <windows.h>

#include <climits>
#include <vector>

namespace {

// Windows gives a byte that a single-byte code page leaves undefined (0x81 in 1250) back as the
// C1 control of the same number instead of refusing it; no code page defines a C1 control, so
// one in the result is such a byte.
bool HoldsUndefinedByte(const std::vector<wchar_t>& wide) {
  for (const wchar_t unit : wide) {
    if (unit >= 0x80 && unit <= 0x9F) return true;
  }
  return false;
}

}  // namespace

bool ConvertCodePageToUtf8(uint16_t codePage, std::string_view bytes, std::string& utf8) {
  if (bytes.empty()) return IsValidCodePage(codePage) != 0;
  if (bytes.size() > INT_MAX) return false;
  const int size = static_cast<int>(bytes.size());
  const int units =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (units <= 0) return false;
  std::vector<wchar_t> wide(static_cast<size_t>(units));
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), units);
  if (HoldsUndefinedByte(wide)) return false;
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return false;
  const size_t start = utf8.size();
  utf8.resize(start + static_cast<size_t>(length));
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, utf8.data() + start, length, nullptr,
                      nullptr);
  return true;
}
