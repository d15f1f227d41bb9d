# The host side: the stub's portable code as a library, the builder, the tests, and the
# Windows side as an external project of this same source tree.
include(cmake/sources.cmake)

# --- Fuzzing (clang, -DTARVEX_FUZZ=ON): only tarvex_core and the fuzz targets ----------
if(TARVEX_FUZZ)
  find_package(ZLIB REQUIRED)
  find_package(OpenSSL REQUIRED)
  add_compile_options(-Wall -Wextra -g -O1 -fno-omit-frame-pointer
                      -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
  find_path(LIBDEFLATE_INCLUDE_DIR libdeflate.h REQUIRED)
  find_library(LIBDEFLATE_LIBRARY deflate REQUIRED)
  add_library(tarvex_core STATIC ${PORTABLE_SOURCES} ${HOST_PLATFORM_SOURCES})
  target_include_directories(tarvex_core PUBLIC src)
  target_include_directories(tarvex_core PRIVATE ${LIBDEFLATE_INCLUDE_DIR})
  target_link_libraries(tarvex_core PUBLIC OpenSSL::Crypto ${LIBDEFLATE_LIBRARY})
  target_compile_options(tarvex_core PRIVATE -fsanitize=fuzzer-no-link)
  add_subdirectory(tests/fuzz)
  return()
endif()

include(ExternalProject)
enable_testing()

# `make install` builds the builder and its manual page only: no tests, no benchmarks,
# so neither GoogleTest nor Wine is needed.
option(TARVEX_BUILDER_ONLY "configure the builder and its manual page only" OFF)

find_package(ZLIB REQUIRED)
if(NOT TARVEX_BUILDER_ONLY)
  find_package(GTest REQUIRED)
endif()
find_package(Threads REQUIRED)
# libcrypto: AES entries on the host (platform/host/host_crypto.cc).
find_package(OpenSSL REQUIRED)
# libdeflate: the host's CRC-32 (decode/crc32.cc) and the builder's compressor for the
# folders it zips (bench/deflate_choice.cc: why).
find_path(LIBDEFLATE_INCLUDE_DIR libdeflate.h REQUIRED)
find_library(LIBDEFLATE_LIBRARY deflate REQUIRED)

add_compile_options(-Wall -Wextra)

# --- Stored texts and dialog templates ---------------------------------------------
add_executable(catalog_generator ${CATALOG_GENERATOR_SOURCES})
target_include_directories(catalog_generator PRIVATE src tools/catalog)
target_link_libraries(catalog_generator PRIVATE ZLIB::ZLIB)
set(CATALOG_DATA_SOURCE ${CMAKE_BINARY_DIR}/generated/catalog_data.cc)
set(LANGUAGE_DATA_SOURCE ${CMAKE_BINARY_DIR}/generated/language_data.cc)
add_custom_command(OUTPUT ${CATALOG_DATA_SOURCE} ${LANGUAGE_DATA_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND catalog_generator ${CATALOG_DATA_SOURCE} ${LANGUAGE_DATA_SOURCE}
  DEPENDS catalog_generator
  COMMENT "Generating the stored texts and dialog templates")
add_custom_target(catalog_data DEPENDS ${CATALOG_DATA_SOURCE})

# --- The builder's case table, from the Unicode data Debian packages (unicode-data) ---
set(UNICODE_DATA_FILE /usr/share/unicode/UnicodeData.txt CACHE FILEPATH "UnicodeData.txt of the Unicode Character Database")
add_executable(case_table_generator tools/case_table/case_table_generator.cc)
set(CASE_TABLE_SOURCE ${CMAKE_BINARY_DIR}/generated/case_table.cc)
add_custom_command(OUTPUT ${CASE_TABLE_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND case_table_generator ${UNICODE_DATA_FILE} ${CASE_TABLE_SOURCE}
  DEPENDS case_table_generator ${UNICODE_DATA_FILE}
  COMMENT "Generating the case table from the Unicode data")

# --- The stub's icon, drawn by a tool of the tree ------------------------------------
add_executable(icon_maker tools/icon/icon_maker.cc)
target_link_libraries(icon_maker PRIVATE ZLIB::ZLIB)
set(STUB_ICON ${CMAKE_BINARY_DIR}/generated/tarvex.ico)
add_custom_command(OUTPUT ${STUB_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND icon_maker ${STUB_ICON}
  DEPENDS icon_maker
  COMMENT "Drawing the stub's icon")
add_custom_target(stub_icon DEPENDS ${STUB_ICON})

# --- The Windows side --------------------------------------------------------------
set(TARVEX_WIN32_BIN_DIR ${CMAKE_BINARY_DIR}/windows)
set(TARVEX_STUB_EXE ${TARVEX_WIN32_BIN_DIR}/tarvex-sfx-stub.exe)
ExternalProject_Add(windows_side
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${TARVEX_WIN32_BIN_DIR}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-i686.cmake
             -DCMAKE_BUILD_TYPE=MinSizeRel
             -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=${TARVEX_WIN32_BIN_DIR}
             -DTARVEX_GENERATED_DIR=${CMAKE_BINARY_DIR}/generated
  BUILD_ALWAYS ON
  DEPENDS catalog_data stub_icon
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${TARVEX_STUB_EXE})

# --- The stub's portable code on the host -------------------------------------------
add_library(tarvex_core STATIC ${PORTABLE_SOURCES} ${HOST_PLATFORM_SOURCES})
target_include_directories(tarvex_core PUBLIC src)
target_include_directories(tarvex_core PRIVATE ${LIBDEFLATE_INCLUDE_DIR})
target_link_libraries(tarvex_core PUBLIC OpenSSL::Crypto ${LIBDEFLATE_LIBRARY})
target_sources(tarvex_core PRIVATE ${CATALOG_DATA_SOURCE})

# --- The builder ------------------------------------------------------------------
# The stub, stamped with its own entry point and PE checksum, is what the builder carries and what the
# build ships beside it.
add_executable(embed_stub tools/embed/embed_stub.cc tools/embed/pe_tighten.cc src/image/sfx_header.cc
  src/builder/pe/pe_checksum.cc)
target_include_directories(embed_stub PRIVATE src)
set(STUB_IMAGE_SOURCE ${CMAKE_BINARY_DIR}/generated/stub_image.cc)
set(TARVEX_STAMPED_STUB ${CMAKE_BINARY_DIR}/tarvex-sfx-stub.exe)
add_custom_command(OUTPUT ${STUB_IMAGE_SOURCE} ${TARVEX_STAMPED_STUB}
  COMMAND embed_stub ${TARVEX_STUB_EXE} ${TARVEX_STAMPED_STUB} ${STUB_IMAGE_SOURCE}
  DEPENDS ${TARVEX_STUB_EXE} windows_side embed_stub
  COMMENT "Stamping the stub and embedding it into the builder")

# libarchive decodes the entries of a ZIP input in methods the stub does not decode
# (src/builder/zip/method_decode.cc alone includes it).
find_path(LIBARCHIVE_INCLUDE_DIR archive.h REQUIRED)
find_library(LIBARCHIVE_LIBRARY archive REQUIRED)

add_library(tarvex_builder STATIC
  # base/: text and files
  src/builder/base/code_page.cc
  src/builder/base/file_write.cc
  src/builder/base/file_bytes.cc
  src/builder/base/ordered_work.cc
  src/builder/base/terminal_text.cc
  src/builder/base/utf8.cc
  src/builder/base/written_files.cc
  # zip/: reading, writing and rewriting ZIP archives; entry names
  src/builder/zip/aes_encrypt.cc
  src/builder/zip/aes_fields.cc
  src/builder/zip/archive_checks.cc
  src/builder/zip/archive_names.cc
  src/builder/zip/entry_attributes.cc
  src/builder/zip/entry_names.cc
  src/builder/zip/folder_zip.cc
  src/builder/zip/method_decode.cc
  src/builder/zip/name_case.cc
  src/builder/zip/name_conflicts.cc
  src/builder/zip/recompress.cc
  src/builder/zip/stub_texts.cc
  src/builder/zip/zip_archive.cc
  src/builder/zip/zip_encrypt.cc
  src/builder/zip/zip_output.cc
  src/builder/zip/zip_rewrite.cc
  # pe/: PE images: resources, icon, version information, checksum
  src/builder/pe/branding.cc
  src/builder/pe/icon_file.cc
  src/builder/pe/pe_checksum.cc
  src/builder/pe/pe_image.cc
  src/builder/pe/resource_tree.cc
  src/builder/pe/version_info.cc
  # sfx/: the self-extractor: options, image checksum, spanned sets, verify and extract on the host
  src/builder/sfx/disk_folders.cc
  src/builder/sfx/disk_set.cc
  src/builder/sfx/host_extraction.cc
  src/builder/sfx/parallel_run.cc
  src/builder/sfx/image_checksum.cc
  src/builder/sfx/installer_options.cc
  src/builder/sfx/sfx_builder.cc
  src/builder/sfx/sfx_options.cc
  src/builder/sfx/stored_catalog.cc
  src/builder/sfx/stored_languages.cc
  ${LANGUAGE_DATA_SOURCE}
  src/builder/sfx/span_writer.cc
  src/builder/sfx/verify_image.cc
  # cli/: the command line: commands, options, help, reports
  src/builder/cli/build_command.cc
  src/builder/cli/build_report.cc
  src/builder/cli/check_commands.cc
  src/builder/cli/command_exit.cc
  src/builder/cli/command_options.cc
  src/builder/cli/commands.cc
  src/builder/cli/describe.cc
  src/builder/cli/extract_command.cc
  src/builder/cli/help_texts.cc
  src/builder/cli/man_page.cc
  src/builder/cli/options_file.cc
  src/builder/cli/verbosity.cc
  ${CASE_TABLE_SOURCE}
  ${STUB_IMAGE_SOURCE})
target_include_directories(tarvex_builder PRIVATE ${LIBDEFLATE_INCLUDE_DIR})
target_link_libraries(tarvex_builder PUBLIC tarvex_core ${LIBDEFLATE_LIBRARY} Threads::Threads)
target_include_directories(tarvex_builder PRIVATE ${LIBARCHIVE_INCLUDE_DIR})
target_link_libraries(tarvex_builder PRIVATE ${LIBARCHIVE_LIBRARY})

add_executable(tarvex-sfx src/builder/cli/main.cc)
target_link_libraries(tarvex-sfx PRIVATE tarvex_builder)
target_compile_definitions(tarvex-sfx PRIVATE TARVEX_VERSION="${PROJECT_VERSION}")

# --- The manual page and the installation (make install PREFIX=...) -----------------
# The page is written from the help texts at build time, so it says what --help says.
include(GNUInstallDirs)
add_executable(man_page_generator src/builder/cli/man_page_main.cc src/builder/cli/man_page.cc src/builder/cli/help_texts.cc)
target_include_directories(man_page_generator PRIVATE src)
set(TARVEX_MAN_PAGE ${CMAKE_BINARY_DIR}/tarvex-sfx.1)
add_custom_command(OUTPUT ${TARVEX_MAN_PAGE}
  COMMAND man_page_generator ${TARVEX_MAN_PAGE} ${PROJECT_VERSION}
  DEPENDS man_page_generator
  COMMENT "Writing the manual page tarvex-sfx.1 from the help texts")
add_custom_target(man_page ALL DEPENDS ${TARVEX_MAN_PAGE})
install(TARGETS tarvex-sfx RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TARVEX_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(TARVEX_BUILDER_ONLY)
  return()
endif()

# --- Tests ------------------------------------------------------------------------
add_subdirectory(tests)

# --- Benchmarks -------------------------------------------------------------------
add_subdirectory(bench)
