#pragma once
// One iconv conversion, open for the life of the object.

#include <iconv.h>

#include <cstddef>
#include <string_view>

class IconvConversion {
 public:
  IconvConversion() = default;
  IconvConversion(const char* toCode, const char* fromCode);
  ~IconvConversion();
  IconvConversion(const IconvConversion&) = delete;
  IconvConversion& operator=(const IconvConversion&) = delete;

  // Opens the conversion from `fromCode` to `toCode`, closing any open one; false when iconv
  // knows no such conversion.
  bool Open(const char* toCode, const char* fromCode);
  bool IsOpen() const;

  // Why Convert stopped.
  enum class Stop { finished, outputFull, invalidInput, cutShort };

  // Converts from the start of `input` into `output`, which has `outputLeft` bytes of room;
  // `input`, `output` and `outputLeft` are moved past what was read and written. At
  // invalidInput, `input` starts with the byte that cannot be read.
  Stop Convert(std::string_view& input, char*& output, size_t& outputLeft);

  // Back to the initial state, for a text that does not go on from the last one.
  void Reset();

 private:
  iconv_t descriptor_ = closed;
  static inline const iconv_t closed = reinterpret_cast<iconv_t>(static_cast<intptr_t>(-1));
};
