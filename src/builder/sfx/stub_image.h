// The stub's bytes, embedded into the builder at build time.
#pragma once

#include <stddef.h>

extern const unsigned char StubImage[];
extern const size_t StubImageSize;
