/*
 * Wraps an iconv descriptor that can be reopened, and turns iconv's error codes into reasons for
 * stopping. Convert and Reset need an open conversion.
 */
#include "platform/sdl/iconv_conversion.h"

#include <cerrno>
#include <cstdint>

IconvConversion::IconvConversion(const char* toCode, const char* fromCode) {
  Open(toCode, fromCode);
}

IconvConversion::~IconvConversion() {
  if (IsOpen()) iconv_close(descriptor_);
}

bool IconvConversion::Open(const char* toCode, const char* fromCode) {
  if (IsOpen()) iconv_close(descriptor_);
  descriptor_ = iconv_open(toCode, fromCode);
  return IsOpen();
}

bool IconvConversion::IsOpen() const {
  // iconv_open returns this same value on failure, so a failed Open leaves the object closed.
  return descriptor_ != closed;
}

IconvConversion::Stop IconvConversion::Convert(std::string_view& input, char*& output,
                                               size_t& outputLeft) {
  // iconv takes its input as char** though it never writes through it.
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  const size_t result = iconv(descriptor_, &in, &inLeft, &output, &outputLeft);
  const int error = errno;
  input = std::string_view(in, inLeft);
  // Any result but -1 means that the whole input was read.
  if (result != static_cast<size_t>(-1)) return Stop::finished;
  if (error == E2BIG) return Stop::outputFull;
  if (error == EILSEQ) return Stop::invalidInput;
  return Stop::cutShort;
}

void IconvConversion::Reset() {
  // Null buffers make iconv drop its shift state without converting anything.
  iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
}
