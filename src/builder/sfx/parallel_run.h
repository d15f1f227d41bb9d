// A run of the open extraction session on several worker processes. Each forked worker
// walks the whole archive through the same single-threaded core and decodes the file
// entries it claims first, so each entry is decoded once; the parent replays what the
// workers printed in archive order and reports the run as one process would have.
#pragma once

#include "builder/sfx/host_extraction.h"

// The workers -j takes by default: the processors this process may run on.
int DefaultJobCount();

// RunSessionExtraction on up to `workers` processes, with its result, its messages and
// their order: a failure is that of the first failing entry in archive order, and only
// what the entries before it (and it) printed is shown. A spanned set, or one worker,
// runs in this process. The chooser answers only for the entries its worker decodes, and
// must not ask on the terminal. `summed`, when given, is a counter the chooser raises:
// it comes back summed over the workers. In an extraction a file that exists is replaced
// only once every earlier entry has passed, and new files of entries after a failure are
// removed again.
HostExtractionResult RunSessionExtractionOnWorkers(const HostExtractionOptions& options, int workers,
                                                   int* summed = nullptr);

// The workers of RunOnWorkers, set from the command line's -j as the verbosity is; 1 at
// start.
void SetWorkerCount(int workers);
// RunSessionExtractionOnWorkers with that count, a SessionRun (host_extraction.h).
HostExtractionResult RunOnWorkers(const HostExtractionOptions& options, int* summed);
