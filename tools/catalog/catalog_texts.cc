// Every text the self-extractor shows from its catalogue, by MessageId. Ids that no code
// shows keep their text and their place: the offset table has one entry for each id.
// Changing a text here changes the stored streams and their lengths at the next build.
#include "catalog_texts.h"

// Each entry's id must equal its index and its text must be non-null and plain ASCII, or the
// generator stops. Each text is stored with its zero byte, so id 0 starts at offset 0 and id 1
// starts one byte past the end of id 0's text. A translation must keep the same % conversions in
// the same order: id 30 yields "08lx 08lx ", and its translation must yield exactly that. Longer
// texts take room from the main dialog's copy in the catalogue block, and the generator stops when
// the two no longer fit.
const CatalogText CatalogTexts[kCatalogTextCount] = {
    {0, "This is an incomplete self-extractor;\nplease re-create the file and try again."},
    {1, "Please insert disk %d in drive %s."},
    {2, "Please insert last disk of set in drive %s."},
    {3, "No disk or invalid disk in drive.\nPlease insert disk number %d."},
    {4, "The disk in the drive appears to be\nmissing or has an incorrect label.\n"
        "Insert disk number %d."},
    {5, "No password specified"},
    {6, "Incorrect password specified"},
    {7, "NOAUTO"},
    {8, "Setup"},
    {9, "AUTO"},
    {10, "This 32-bit self-extracting Zip file requires Windows 95, 98 or NT"},
    {11, "Abort unzip operation?"},
    {12, "File %s is in use by the system.  Skipping ..."},
    {13, "Unzip Aborted"},
    {14, "Error %d running command %s"},
    {15, "Error changing to \"Unzip To\" folder"},
    {16, "File %s already exists.  Overwrite file?"},
    {17, "No folder specified."},
    {18, "\\TEMP"},
    {19, "This file is intended for use under Windows 95, 98, or a system with compatible "
         "long filename support.\nOn the version of Windows you are currently running, any "
         "long filenames will probably be truncated and improper operation may result.\n\n"
         "Continue anyway?"},
    {20, "TEMP="},
    {21, "%d file(s) unzipped successfully"},
    {22, "To unzip all files in %s to the specified folder press the Unzip button."},
    {23, "Tarvex"},
    {24, "extensions"},
    {25, "When &done unzipping open: "},
    {26, "File %s was changed after it was encrypted: its authentication code does not match.  It was not unzipped."},
    {27, "Tarvex not found on your system.\n\n"
         "Tarvex is a Zip archiver for Windows: it creates Zip files, shows what they "
         "hold and unzips them. Install it from where you get your software; once it is "
         "installed, Run Tarvex opens this file in it."},
    {28, "Can't create output file: %s"},
    {29, "Unsupported compression method"},
    {30, "ZIP damaged: file %s: Bad CRC %08lx (should be %08lx).  Possible cause: file "
         "transfer error."},
    {31, "Invalid ZIP header.  Possible cause: file transfer error."},
    {32, "Could not create \"%s\" - unzip operation cancelled."},
    {33, "Error in folder name specfied on the command line."},
    {34, "Unzipping %s"},
    {35, "Error writing to %s.  Possible cause: disk full."},
    {36, "Error reading %s.  Possible cause: bad disk or file transfer error."},
    {37, "I/O error on file.  Possible cause: file transfer error."},
    {38, "To unzip all files in %s press the \"Unzip\" button. Files will be unzipped to the "
         "folder specified in the \"Unzip to folder\" field. This folder will be created if "
         "it does not exist.\n\nYou can also unzip this file with a standard zip utility "
         "like Tarvex or PKUNZIP."},
    {39, "Zip file is damaged, truncated, or has been changed since it was created.   If you "
         "downloaded this file, try downloading again."},
    {40, "This self-extracting Zip file was created by\nTarvex Self-Extractor,\n"
         "the tool that turns Zip files made with Tarvex\ninto programs that unzip themselves."},
    {41, "Switches, in any case and anywhere on the command line:\n\n"
         "/auto [FOLDER]\tunzip at once, to FOLDER or the default folder\n"
         "/noauto\twait for the user even if the file unzips at once\n"
         "/silent\tno window at all; an error ends with exit code 2\n"
         "/overwrite, /keep\treplace or keep existing files without asking\n"
         "/password TEXT\tthe password (other programs can see it)\n"
         "/log FILE\twrite what was unzipped and what failed to FILE\n"
         "/language CODE\tshow the texts in that language: de, fr, ja, ...\n"
         "-info\tshow the information text\n"
         "/?, /help\tshow this text\n"
         "-- ARGUMENTS\tgive the rest to the program run after unzipping\n\n"
         "Exit codes: 0 done, 1 cancelled, 2 error, 3 the program could not be started; "
         "the program's own code once it ran."},
    {42, "This file is encrypted with AES, which needs Windows 7 or later."},
    {43, "This self-extracting Zip file was created by\nTarvex Self-Extractor.\n\n"
         "It unzips its files by itself; no other program is needed."},
    {44, "This self-extracting Zip file was created by\nTarvex Self-Extractor.\n\n"
         "It unzips its files by itself; no other program is needed."},
    {45, "Drive %s is not a valid drive, unzip operation cancelled."},
    {46, "Cannot use command file %s\nWindows does not have a program associated to run "
         "with it."},
    {47, "TMP="},
    {48, "Unzip to Folder:"},
    {49, "TEMP"},
    {50, "Zip contains filenames longer than are allowed by\nWindows. Tarvex Self-Extractor "
         "cannot process this\nZip file."},
    {51, "this self-extractor file"},
};
