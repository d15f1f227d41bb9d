# Source lists shared by the two configurations.

# The stub's portable code: compiled into the stub and into the host library.
set(PORTABLE_SOURCES
  src/control/abort_point.cc
  src/control/installer_state.cc
  src/control/messages.cc
  src/control/run_log.cc
  src/control/shown_text.cc
  src/control/startup_state.cc
  src/control/switches.cc
  src/decode/crc32.cc
  src/decode/decrypt.cc
  src/decode/huffman.cc
  src/decode/inflate.cc
  src/extract/aes_entry.cc
  src/extract/aes_stream.cc
  src/extract/archive_block.cc
  src/extract/archive_input.cc
  src/extract/archive_walk.cc
  src/extract/central_check.cc
  src/extract/entry_output.cc
  src/extract/extract_state.cc
  src/extract/folder_cache.cc
  src/extract/made_folders.cc
  src/extract/output_file.cc
  src/extract/output_paths.cc
  src/extract/output_staging.cc
  src/extract/path_parts.cc
  src/extract/poll_abort.cc
  src/extract/progress.cc
  src/extract/spanned_directory.cc
  src/extract/spanned_set.cc
  src/extract/unsafe_names.cc
  src/extract/wide_names.cc
  src/image/zip_signature.cc
  src/image/file_position.cc
  src/image/info_block.cc
  src/image/language_catalog.cc
  src/image/message_catalog.cc
  src/image/self_check.cc
  src/image/sfx_header.cc
  src/image/whole_file_check.cc
  src/startup/command_line.cc
  src/startup/options.cc
  src/startup/prepare_image.cc
)

# Win32 only: the entry, the start-up sequence, the runtime routines, the dialogs, the
# stored texts read from the program's own file.
set(STUB_ONLY_SOURCES
  src/image/catalog_file.cc
  src/control/crypto_module.cc
  src/control/shell_module.cc
  src/launch/launch.cc
  src/launch/run_program.cc
  src/launch/temp_folder.cc
  src/startup/entry.cc
  src/startup/runtime.cc
  src/startup/startup.cc
  src/ui/check_meter.cc
  src/ui/dialog_font.cc
  src/ui/main_dialog.cc
  src/ui/meter.cc
  src/ui/overwrite_dialog.cc
  src/ui/password_dialog.cc
  src/ui/silent_run.cc
  src/ui/small_dialogs.cc
  src/ui/ui_state.cc
  src/ui/unzip_command.cc
  src/ui/unzip_folder.cc
)

# The host's implementation of the Win32 seam, and its own copy of the stored texts.
set(HOST_PLATFORM_SOURCES
  src/image/catalog_builtin.cc
  src/platform/host/host_boxes.cc
  src/platform/host/host_code_pages.cc
  src/platform/host/host_crypto.cc
  src/platform/host/host_drives.cc
  src/platform/host/host_files.cc
  src/platform/host/host_link_guard.cc
  src/platform/host/host_memory.cc
  src/platform/host/host_process.cc
  src/platform/host/host_text.cc
  src/platform/host/host_ui.cc
  src/platform/host/host_wide_files.cc
)

# The generator of the stored texts and dialog templates, with one table per language
# (built by the host configuration and by the fuzzing one).
set(CATALOG_GENERATOR_SOURCES
  tools/catalog/catalog_generator.cc
  tools/catalog/catalog_texts.cc
  tools/catalog/dialog_tables.cc
  tools/catalog/dialog_template.cc
  # One table per language.
  tools/catalog/languages/de.cc
  tools/catalog/languages/es.cc
  tools/catalog/languages/fr.cc
  tools/catalog/languages/it.cc
  tools/catalog/languages/ja.cc
  tools/catalog/languages/ko.cc
  tools/catalog/languages/languages.cc
  tools/catalog/languages/nl.cc
  tools/catalog/languages/pl.cc
  tools/catalog/languages/pt-br.cc
  tools/catalog/languages/ru.cc
  tools/catalog/languages/tr.cc
  tools/catalog/languages/uk.cc
  tools/catalog/languages/zh-hans.cc
  tools/catalog/languages/zh-hant.cc)
