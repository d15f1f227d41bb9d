// The preparation step of start-up and the work buffers it allocates.
#pragma once

// Every failure shows its box and leaves through the AbortPoint.
void PrepareImage();
// SlideWindow, InputBuffer and OutputBuffer, zero-filled; any may be missing after it.
void AllocWorkBuffers();
// Releases the work buffers and closes the archive and output files.
void FreeWorkBuffers();
