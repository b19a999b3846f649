// Writes every prep fixture, in every encoding and with every line end, as a file of its own in
// the folder named: what tests/win32/compare_prep_outputs.py runs both builds of kestrova-prep
// on.

#include <filesystem>
#include <iostream>
#include <string>

#include "fixture_texts.h"
#include "prep_fixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_prep_fixtures FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  for (const prep_test::FixtureText& fixture : prep_test::FixtureTexts()) {
    for (const prep_test::Variant& variant : prep_test::AllVariants()) {
      prep_test::WriteFile(folder / (std::string(fixture.name) + variant.name + ".sub"),
                           prep_test::Encoded(fixture.text, variant));
    }
  }
  return 0;
}
