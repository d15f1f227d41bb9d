#!/bin/sh
# Compiles one of the stub's sources with clang for the same 32-bit MinGW target. Called
# as the stub's compiler launcher, it is handed the toolchain's g++ and its arguments: the
# g++ is set aside, the arguments go to clang. Clang's -Oz code is about an eighth smaller
# than g++'s for this program; linking stays with the toolchain's g++ and ld.
shift
exec clang++ --target=i686-w64-mingw32 "$@"
