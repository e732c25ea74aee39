// The runtime start-up: hands the program's main routine its instance, the
// previous instance, the command-line text and the show flag, and gives back
// its exit code.
#pragma once

#include <string>

#include "platform/backend.h"
#include "platform/module.h"
#include "platform/types.h"

namespace platform {

// The program's main routine (instance, previous instance, command line, show flag).
typedef int16_t (*MainRoutine)(HINSTANCE, HINSTANCE, LPSTR, int16_t);

// argv[1..] joined by single blanks.
std::string CommandLineText(int argc, char** argv);

// Loads the module, counts this copy among the running ones, runs the main
// routine and tears down what is left: the windows, then the module's
// classes. The backend must be installed first.
// The previous instance is nonzero exactly when another copy of the program
// runs where the backend shows (the backend's rule decides).
int RunProgram(const ModuleImage& module, const std::string& commandLine, MainRoutine main);
// The same for a module the caller has loaded already, which can then be
// run again: its classes went with the first run.
int RunProgram(HINSTANCE instance, const std::string& commandLine, MainRoutine main);

// What the program defines: the entry points under programs/ hand these to
// RunProgram.
extern const ModuleImage ProgramModule;

}  // namespace platform

int16_t SaverMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
                  int16_t showFlag);
