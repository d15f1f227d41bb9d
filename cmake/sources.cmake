# Source lists shared by the two configurations.

# The stub's portable code: compiled into the stub and into the host library.
set(PORTABLE_SOURCES
  src/decode/crc32.cc
  src/extract/extract_state.cc
  src/image/self_check.cc
  src/image/sfx_header.cc
  src/startup/abort_point.cc
  src/startup/command_line.cc
  src/startup/messages.cc
  src/startup/startup_state.cc
)

# Win32 only: the entry, the start-up sequence, the runtime routines, the dialogs.
set(STUB_ONLY_SOURCES
  src/startup/entry.cc
  src/startup/runtime.cc
  src/startup/startup.cc
)

# The host's implementation of the Win32 seam.
set(HOST_PLATFORM_SOURCES
  src/platform/host/host_boxes.cc
  src/platform/host/host_files.cc
  src/platform/host/host_memory.cc
  src/platform/host/host_process.cc
  src/platform/host/host_text.cc
)
