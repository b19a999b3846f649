/*
 * Runs ParseNumber over texts that are read as a 32-bit number or rejected whole. A text is
 * optional blanks, an optional sign, an optional base mark and digits, with nothing after them.
 * The marks are "$" or "0x" for base 16, "%" for base 2 and "&" for base 8.
 */
#include "subtitles/number_syntax.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/row_name.h"

namespace {

struct NumberCase {
  const char* text;
  std::optional<int32_t> value;  // nullopt: malformed
};

// Decimal texts must fit the signed range, but marked ones may fill all 32 bits and are then taken
// as signed: "$FFFFFFFF" is -1, and "-$FFFFFFFF" turns that into 1. The limit is on the value, not
// on the digits, so leading zeros do no harm.
const NumberCase numberCases[] = {
    {"250", 250},
    {"0", 0},
    {"007", 7},
    {"00000000000000000000000000042", 42},
    {" 250", 250},
    {"\t250", 250},
    {" \t 24", 24},
    {"+5", 5},
    {"-5", -5},
    {"-0", 0},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"$FA", 250},
    {"$fa", 250},
    {"0x12C", 300},
    {"0X12c", 300},
    {"%11", 3},
    {"&17", 15},
    {"$FFFFFFFF", -1},
    {"$80000000", INT32_MIN},
    {"$7FFFFFFF", INT32_MAX},
    {"$100000000", std::nullopt},
    {"$000000000FF", 255},
    {"-$10", -16},
    {"-$FFFFFFFF", 1},
    {"-$80000000", INT32_MIN},
    {"+$10", 16},
    {"%11111111111111111111111111111111", -1},
    {"%111111111111111111111111111111111", std::nullopt},
    {"&37777777777", -1},
    {"&40000000000", std::nullopt},
    {"", std::nullopt},
    {"  ", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"%", std::nullopt},
    {"&", std::nullopt},
    {"- 5", std::nullopt},
    {"5 ", std::nullopt},
    {"24 ", std::nullopt},
    {"23.976", std::nullopt},
    {"1A", std::nullopt},
    {"abc", std::nullopt},
    {"%12", std::nullopt},
    {"&8", std::nullopt},
    {"$G", std::nullopt},
    {"--5", std::nullopt},
    {"+-5", std::nullopt},
    {"$-5", std::nullopt},
    {"0x0x5", std::nullopt},
    {"5}", std::nullopt},
};

class NumberText : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberText, IsReadOrRejected) {
  // No row expects 12345, so a parse that reports success without storing a value fails the
  // comparison.
  int32_t value = 12345;
  const bool parsed = ParseNumber(GetParam().text, value);
  EXPECT_EQ(parsed, GetParam().value.has_value());
  if (parsed && GetParam().value) {
    EXPECT_EQ(value, *GetParam().value);
  }
}

INSTANTIATE_TEST_SUITE_P(, NumberText, testing::ValuesIn(numberCases),
                         [](const testing::TestParamInfo<NumberCase>& info) {
                           return SpeltName(info.param.text);
                         });

}  // namespace
