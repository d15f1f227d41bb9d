// Included first in every source of the stub (clang's -include). The stub is one program
// linked from its own objects, so its variables are never imported from a DLL: hidden
// visibility tells clang so, and it addresses them directly instead of through the
// pointers it keeps for data a DLL might supply. A few hundred bytes of code and
// relocations smaller.
#pragma GCC visibility push(hidden)
