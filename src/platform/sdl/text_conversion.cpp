#include "platform/text_conversion.h"

#include <cstdio>

#include "platform/sdl/iconv_conversion.h"

namespace {

// iconv knows the Windows pages by their numbers, the rest by name.
void IconvName(uint16_t codePage, char (&name)[16]) {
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
}

// A conversion stays open once made, as opening one loads the system's module for the page.
// There is room for every page the interface names; another one takes the last place.
IconvConversion& ConversionFrom(uint16_t codePage) {
  struct Conversion {
    uint16_t codePage = 0;
    IconvConversion conversion;
  };
  static Conversion conversions[20];
  Conversion* place = &conversions[std::size(conversions) - 1];
  for (Conversion& made : conversions) {
    if (made.codePage == codePage) return made.conversion;
    if (made.codePage == 0) {
      place = &made;
      break;
    }
  }
  char name[16];
  IconvName(codePage, name);
  place->codePage = codePage;
  place->conversion.Open("UTF-8", name);
  return place->conversion;
}

}  // namespace

bool ConvertCodePageToUtf8(uint16_t codePage, std::string_view bytes, std::string& utf8) {
  IconvConversion& conversion = ConversionFrom(codePage);
  if (!conversion.IsOpen()) return false;
  conversion.Reset();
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
