// Keeps the dialog alive while an extraction runs: drains the waiting window messages
// after every write, and turns a left click or key press in the dialog into the question
// whether to abort.
#pragma once

// True when the user answered Yes to "Abort unzip operation?".
bool PollAbort();
// After a write: a user who confirms the abort question ends the run.
void PollAbortAfterWrite();
