# Thin wrapper over CMake. `make demo` runs the main job, `make check` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all bootstrap configure build check demo clean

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

clean:
	rm -rf $(BUILD)
