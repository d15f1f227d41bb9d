// Process-wide state of the user interface: the dialog font and the main dialog's
// progress timer. Plain records, zero until the dialogs set them.
#pragma once

#include "platform/win32.h"

extern HFONT DialogFont;  // the East Asian and Thai dialog font, or none; made once at start-up
extern UINT_PTR MeterTimer;  // what SetTimer gave for the progress timer, or 0; the Unzip command and its timer

// Control ids of the two dialog templates that the dialogs themselves use.
const int IDC_INTRO = 101;
const int IDC_OVERWRITE = 102;
const int IDC_RUNNAME = 103;
const int IDC_HELPBTN = 104;
const int IDC_FOLDER = 106;
const int IDC_RUNAFTER = 111;
const int IDC_ABOUT = 112;
const int IDC_RUNARCHIVER = 113;
const int IDC_BROWSE = 115;
const int IDC_PASSWORD = 402;
