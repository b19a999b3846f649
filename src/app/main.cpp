/*
 * Hands the command line to RunReader and returns its exit code unchanged.
 */
#include "app/reader_program.h"

int main(int argc, char** argv) {
  return RunReader(argc, argv);
}
