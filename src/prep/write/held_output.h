#pragma once
// Where the written lines go, and when: the output file (or a string, for the tests and the fuzz
// target), opened only once the lines are known to be wanted.

#include <cstdint>
#include <string>
#include <string_view>

// Where the lines go: the output file, or a string.
struct Destination {
  const std::string& output;
  std::string* memory;
};

// The destination, opened once lines are to be written and finished once all are; a failure
// gives the reason.
class Output {
 public:
  Output(const Destination& destination, bool force) : destination_(destination), force_(force) {}
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  bool Write(std::string_view block, std::string& reason);
  bool Finish(std::string& reason);
  // Drops an unfinished file.
  void Discard();

 private:
  bool Open(std::string& reason);

  const Destination& destination_;
  const bool force_;
  bool open_ = false;  // and not finished
};

// The lines as the writer makes them, held back while the file may still be refused for them (no
// line at all, or more lines than the reader reads without --all-entries): nothing is written in
// vain, and each entry is laid out once. Past the reader's count they are passed on, or, when
// they will be refused, only counted.
class HeldLines {
 public:
  HeldLines(Output& output, bool allEntries, bool holding)
      : output_(output), allEntries_(allEntries), state_(holding ? holding_ : passing_) {}

  // `block` holds `lines` whole lines.
  bool Take(std::string_view block, uint64_t lines, std::string& reason);
  // What was held, written now that it is known to be wanted.
  bool PassHeld(std::string& reason);
  uint64_t Lines() const { return lines_; }

 private:
  enum State : uint8_t { holding_, passing_, counting_ };
  Output& output_;
  const bool allEntries_;
  State state_;
  std::string held_;
  uint64_t lines_ = 0;
};
