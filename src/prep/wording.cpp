/*
 * Puts a count before its noun, singular for exactly 1.
 */
#include "prep/wording.h"

std::string Counted(int count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}
