#pragma once
// Names for the rows of parameterised tables, which gtest allows only letters, digits and "_".

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <utility>

// A row's name text with each run of other characters as one "_": "Alt+Z below a minute
// refused" gives "Alt_Z_below_a_minute_refused".
inline std::string TestName(std::string_view text) {
  std::string name;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      name += c;
    else if (!name.empty() && name.back() != '_')
      name += '_';
  }
  if (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

// A name for data that names itself, every other character spelt out so that no two texts
// share one: " $FA" gives "space_dollar_FA", byte 0xE9 "xE9", the empty text "empty".
inline std::string SpeltName(std::string_view text) {
  static constexpr std::pair<char, std::string_view> words[] = {
      {' ', "space"}, {'\t', "tab"},  {'\r', "CR"},         {'\n', "LF"},
      {'+', "plus"},  {'-', "minus"}, {'$', "dollar"},      {'%', "percent"},
      {'&', "amp"},   {'.', "dot"},   {',', "comma"},       {'{', "open"},
      {'}', "close"}, {'|', "bar"},   {'/', "slash"},       {'\\', "backslash"},
      {'*', "star"},  {'"', "quote"}, {'\'', "apostrophe"}, {'_', "underscore"}};
  if (text.empty()) return "empty";
  std::string name;
  bool inWord = false;  // the last thing added was a letter or digit
  for (const char c : text) {
    const bool alnum = std::isalnum(static_cast<unsigned char>(c)) != 0;
    if (!name.empty() && !(alnum && inWord)) name += '_';
    inWord = alnum;
    if (alnum) {
      name += c;
      continue;
    }
    std::string_view word;
    for (const auto& [character, spelt] : words)
      if (character == c) word = spelt;
    if (!word.empty()) {
      name += word;
    } else {
      static constexpr char hex[] = "0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(c);
      name += {'x', hex[byte >> 4], hex[byte & 15]};
    }
  }
  return name;
}

// The name generator of the tables whose rows have a `name`.
struct RowName {
  template <typename Row>
  std::string operator()(const testing::TestParamInfo<Row>& info) const {
    return TestName(info.param.name);
  }
};
