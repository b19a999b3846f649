#include "platform/text_conversion.h"

#include <cstdio>

#include "platform/sdl/iconv_conversion.h"

bool ConvertCodePageToUtf8(uint16_t codePage, std::string_view bytes, std::string& utf8) {
  // iconv knows the Windows pages by their numbers, the rest by name.
  char name[16];
  switch (codePage) {
    case 20866:
      std::snprintf(name, sizeof name, "KOI8-R");
      break;
    case 21866:
      std::snprintf(name, sizeof name, "KOI8-U");
      break;
    case 54936:
      std::snprintf(name, sizeof name, "GB18030");
      break;
    default:
      std::snprintf(name, sizeof name, "CP%u", static_cast<unsigned>(codePage));
  }
  IconvConversion conversion("UTF-8", name);
  if (!conversion.IsOpen()) return false;
  char buffer[16384];
  for (;;) {
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    const IconvConversion::Stop stop = conversion.Convert(bytes, out, outLeft);
    utf8.append(buffer, static_cast<size_t>(out - buffer));
    if (stop == IconvConversion::Stop::finished) return true;
    if (stop != IconvConversion::Stop::outputFull) return false;
  }
}
