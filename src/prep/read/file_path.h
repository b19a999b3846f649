#pragma once
// File names, which the tool keeps as the UTF-8 of its command line, as the standard library's
// paths and back: on Windows a path made from a plain string reads it in the ANSI code page, which
// loses every letter outside it.

#include <filesystem>
#include <string>
#include <string_view>

inline std::filesystem::path PathOf(std::string_view name) {
  return std::u8string_view(reinterpret_cast<const char8_t*>(name.data()), name.size());
}

inline std::string NameOf(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return {reinterpret_cast<const char*>(name.data()), name.size()};
}
