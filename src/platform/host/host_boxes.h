// The host's message boxes: every box is recorded, and its answer comes from a queue
// that the caller fills (tests) or, when the queue is empty, from a chooser function
// (the builder's command-line choices) or the box's first button.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

struct RecordedBox {
  HWND owner;
  std::string caption;
  std::string text;
  UINT type;
  int answer;
};

typedef int (*BoxChooser)(const RecordedBox& box);

// The answer a box gets with nobody to choose: its first button.
int FirstButton(UINT type);

std::vector<RecordedBox>& RecordedBoxes();
void QueueBoxAnswer(int answer);
void SetBoxChooser(BoxChooser chooser);
void ResetHostBoxes();
