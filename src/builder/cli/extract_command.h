// `extract`: unzips a self-extractor, or a spanned set from its disk folders, with the
// stub's own extraction code, as it would on Windows.
#pragma once

int RunExtract(int argc, char** argv);
