// Raw Deflate streams (no zlib or gzip wrapper) made by zlib, for tests, fuzz seeds and
// benchmarks that need reference streams.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <zlib.h>

#include <vector>

inline std::vector<uint8_t> RawDeflate(const void* data, size_t size, int level,
                                       int strategy = Z_DEFAULT_STRATEGY, int memLevel = 8) {
  z_stream z = {};
  deflateInit2(&z, level, Z_DEFLATED, -15, memLevel, strategy);
  std::vector<uint8_t> out(deflateBound(&z, size) + 16);
  z.next_in = static_cast<Bytef*>(const_cast<void*>(data));
  z.avail_in = static_cast<uInt>(size);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}
