#pragma once
#include <string>
#include <vector>

namespace kalto {

struct ProgramResult {
    bool started = false;   // false: the program was not found or could not be started
    int exitCode = -1;
    std::string output;     // standard output and error together
};

// Runs a program found on PATH with the arguments given (no shell) and waits for it.
ProgramResult runProgram(const std::vector<std::string>& arguments);

} // namespace kalto
