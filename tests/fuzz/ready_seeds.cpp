// Writes the ready programs into a folder, one file each, for the fuzzer to start from: they
// live in a C++ table, not in files of their own.

#include <cstdio>
#include <fstream>
#include <string>

#include "ready_programs.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  int number = 0;
  for (const lang::ReadyProgram& ready : lang::ReadyPrograms()) {
    const std::string path = std::string(argv[1]) + "/ready-" + std::to_string(++number) + ".pas";
    std::ofstream file(path, std::ios::binary);
    file.write(ready.text.data(), static_cast<std::streamsize>(ready.text.size()));
    if (!file.flush()) {
      std::fprintf(stderr, "%s: could not write %s\n", argv[0], path.c_str());
      return 1;
    }
  }
  std::printf("%d ready programs\n", number);
  return number > 0 ? 0 : 1;
}
