// The control ids of the stored dialog templates: the one list that the template
// generator builds them from and the dialogs and the extraction side address them by.
// OK, Cancel, Yes and No are Windows' own ids, 1, 2, 6 and 7.
#pragma once

// The main dialog.
const int IDC_INTRO = 101;
const int IDC_OVERWRITE = 102;
const int IDC_RUNNAME = 103;
const int IDC_HELPBTN = 104;
const int IDC_FOLDERLABEL = 105;
const int IDC_FOLDER = 106;
const int IDC_STATUS = 109;
const int IDC_RUNAFTER = 111;
const int IDC_ABOUT = 112;
const int IDC_RUNARCHIVER = 113;
const int IDC_BROWSE = 115;
const int IDC_METER = 201;

// The password dialog.
const int IDC_PWPROMPT = 401;
const int IDC_PASSWORD = 402;

// The overwrite question. A button's id is the dialog's answer.
const int IDC_OWQUESTION = 501;
const int IDC_YESTOALL = 502;
const int IDC_NOTOALL = 503;
