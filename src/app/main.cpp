// The executable's entry: the runtime runs the program.
#include <algorithm>

#include "app/program_main.h"
#include "runtime/process.h"

int main(int argumentCount, char* arguments[]) {
  // Files and folders named on the command line ("Open with picbatch") start in the list.
  return rt::RunProcess(ProgramMain,
                        {arguments + std::min(argumentCount, 1), arguments + argumentCount});
}
