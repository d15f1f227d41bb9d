// The process entry: no C runtime runs before or after it.
#include "platform/win32.h"
#include "startup/command_line.h"
#include "startup/startup.h"

extern "C" __attribute__((force_align_arg_pointer)) void ProgramEntry() {
  char* tail = CommandLineTail(GetCommandLineA());
  ExitProcess(StartUp(GetModuleHandleA(nullptr), tail));
}
