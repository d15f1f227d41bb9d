# The Windows side: the stub without a C runtime, and the Win32 programs the tests run
# under Wine.
include(cmake/sources.cmake)

# Only the system libraries named below are linked, nothing by default.
set(CMAKE_C_STANDARD_LIBRARIES "")
set(CMAKE_CXX_STANDARD_LIBRARIES "")

enable_language(RC)
add_executable(tarvex-sfx-stub WIN32 ${PORTABLE_SOURCES} ${STUB_ONLY_SOURCES} src/resources/stub.rc)
# The resources: the manifest and the version texts from the tree, the icon drawn by the
# host build, the version numbers from the project.
configure_file(src/resources/stub_version.h.in ${CMAKE_CURRENT_BINARY_DIR}/stub_version.h)
set_source_files_properties(src/resources/stub.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/src/resources/stub.manifest;${TARVEX_GENERATED_DIR}/tarvex.ico")
target_include_directories(tarvex-sfx-stub PRIVATE src src/resources ${TARVEX_GENERATED_DIR}
  ${CMAKE_CURRENT_BINARY_DIR})
target_sources(tarvex-sfx-stub PRIVATE ${TARVEX_GENERATED_DIR}/catalog_data.cc)
# Sized for the smallest code (-Oz), without frame pointers and with the 4-byte stack
# alignment that the Win32 ABI gives anyway: about 1 KB smaller than -Os alone. The
# decoder keeps -Os: it is where the time goes.
target_compile_options(tarvex-sfx-stub PRIVATE
  -Oz -fomit-frame-pointer -mpreferred-stack-boundary=2 -ffreestanding -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables
  -fno-unwind-tables -fno-stack-protector -fno-threadsafe-statics
  -ffunction-sections -Wall -Wextra)
set_source_files_properties(src/decode/inflate.cc src/decode/crc32.cc PROPERTIES COMPILE_OPTIONS "-Os")
set_source_files_properties(src/startup/runtime.cc PROPERTIES
  COMPILE_OPTIONS "-fno-builtin;-fno-tree-loop-distribute-patterns")
target_link_options(tarvex-sfx-stub PRIVATE
  -nostdlib -nostartfiles -Wl,--gc-sections -s -Wl,--no-seh
  -Wl,-e,_ProgramEntry -Wl,--subsystem,windows:4.0 -Wl,-T,${CMAKE_SOURCE_DIR}/cmake/stub.ld)
set_property(TARGET tarvex-sfx-stub APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/stub.ld)
target_link_libraries(tarvex-sfx-stub PRIVATE kernel32 user32 gdi32 advapi32 gcc)
# libgcc's 64-bit division brings unwind tables that nothing reads without exceptions;
# dropping them keeps the stub a section smaller.
add_custom_command(TARGET tarvex-sfx-stub POST_BUILD
  COMMAND ${CMAKE_OBJCOPY} --remove-section=.eh_fram $<TARGET_FILE:tarvex-sfx-stub>)

if(EXISTS ${CMAKE_SOURCE_DIR}/tests/e2e/driver/CMakeLists.txt)
  add_subdirectory(tests/e2e/driver)
endif()
