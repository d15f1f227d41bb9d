// The four memory routines the compiler emits calls to. Built without loop-pattern
// recognition, so that these loops are not turned back into calls to themselves.
#include <stddef.h>

extern "C" {
void* memcpy(void* to, const void* from, size_t count) {
  char* d = static_cast<char*>(to);
  const char* s = static_cast<const char*>(from);
  while (count--) *d++ = *s++;
  return to;
}

void* memmove(void* to, const void* from, size_t count) {
  char* d = static_cast<char*>(to);
  const char* s = static_cast<const char*>(from);
  if (d < s) {
    while (count--) *d++ = *s++;
  } else {
    while (count--) d[count] = s[count];
  }
  return to;
}

void* memset(void* to, int value, size_t count) {
  unsigned char* d = static_cast<unsigned char*>(to);
  while (count--) *d++ = static_cast<unsigned char>(value);
  return to;
}

int memcmp(const void* a, const void* b, size_t count) {
  const unsigned char* x = static_cast<const unsigned char*>(a);
  const unsigned char* y = static_cast<const unsigned char*>(b);
  for (; count--; ++x, ++y)
    if (*x != *y) return *x - *y;
  return 0;
}
}
