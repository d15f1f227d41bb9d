# Thin wrapper over CMake. `make demo` runs the main job, `make check` runs every test,
# `make install PREFIX=DIR` installs the builder and its manual page.
BUILD ?= build
JOBS ?= $(shell nproc)

FUZZ_BUILD ?= $(BUILD)/fuzz
FUZZ_TIME ?= 300

PREFIX ?= /usr/local
INSTALL_BUILD ?= $(BUILD)-install

.PHONY: all bootstrap configure build check demo clean fuzz install

all: build

bootstrap:
	sh scripts/bootstrap.sh

configure: bootstrap
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

check: build
	cd $(BUILD) && ctest --output-on-failure --timeout 900

demo: build
	sh scripts/demo.sh $(BUILD)

# Installs the builder into PREFIX/bin and its manual page into PREFIX/share/man/man1. It
# needs only what the builder is built with (no GoogleTest, Wine or test tools), and is
# configured in a build folder of its own.
install:
	sh scripts/bootstrap.sh --builder
	cmake -S . -B $(INSTALL_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
	  -DTARVEX_BUILDER_ONLY=ON
	cmake --build $(INSTALL_BUILD) -j $(JOBS) --target tarvex-sfx man_page
	cmake --install $(INSTALL_BUILD)

# Fuzzes the decoder, then the archive walk, for FUZZ_TIME seconds each in a configuration
# of its own (clang).
fuzz: bootstrap
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTARVEX_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	mkdir -p $(FUZZ_BUILD)/inflate-corpus $(FUZZ_BUILD)/inflate-findings
	$(FUZZ_BUILD)/tests/fuzz/inflate_fuzz_seeds $(FUZZ_BUILD)/inflate-corpus
	$(FUZZ_BUILD)/tests/fuzz/inflate_fuzz -max_total_time=$(FUZZ_TIME) -max_len=16384 -timeout=10 \
	  -artifact_prefix=$(FUZZ_BUILD)/inflate-findings/ $(FUZZ_BUILD)/inflate-corpus
	mkdir -p $(FUZZ_BUILD)/walk-corpus $(FUZZ_BUILD)/walk-findings
	$(FUZZ_BUILD)/tests/fuzz/walk_fuzz_seeds $(FUZZ_BUILD)/walk-corpus
	$(FUZZ_BUILD)/tests/fuzz/walk_fuzz -max_total_time=$(FUZZ_TIME) -max_len=131072 -timeout=10 \
	  -artifact_prefix=$(FUZZ_BUILD)/walk-findings/ $(FUZZ_BUILD)/walk-corpus

clean:
	rm -rf $(BUILD)
