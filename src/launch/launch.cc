// The Help and About boxes, each one formatted text in a box without an icon. Both are
// formatted into MessageBuffer, which holds any result wsprintfA can give.
#include "launch/launch.h"

#include "extract/output_paths.h"
#include "image/message_catalog.h"
#include "startup/messages.h"
#include "startup/startup_state.h"

// Comes with the launch work: until then no archiver is found.
bool OpenInArchiver() { return false; }

void ShowHelp() {
  wsprintfA(MessageBuffer, MessageText(MsgHelp), FileNamePart(ProgramPath));
  MessageBoxA(MainWindow, MessageBuffer, ProgramCaption, MB_OK);
}

void ShowAbout(HWND dialog) {
  wsprintfA(MessageBuffer, MessageText(MsgAbout));
  MessageBoxA(dialog, MessageBuffer, ProgramCaption, MB_OK);
}
