// `build`: a self-extractor, or a spanned disk set, from a ZIP archive or a folder,
// verified once it is written.
#pragma once

int RunBuild(int argc, char** argv);
