#pragma once
// `kestrova-prep check`: the reader's own name test and line checks over a file, said compiler
// style, then what will not refuse but will surprise.

#include <optional>
#include <ostream>
#include <string_view>

struct CheckRequest {
  std::string_view name;                 // as the reader takes argument 1
  std::optional<std::string_view> rate;  // argument 2, when given
  bool measureWidths = true;             // needs the faces; off where only the verdict counts
};

inline constexpr int checkOpens = 0;
inline constexpr int checkRefused = 1;

// Writes the findings to `out`; checkOpens when the reader opens the file as it is.
int RunCheck(const CheckRequest& request, std::ostream& out);
