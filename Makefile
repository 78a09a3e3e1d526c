# Thin driver over CMake. `make run` builds the program in Release and starts
# it on this terminal; `make test` builds everything and runs every test
# through CTest.

BUILD_DIR   ?= build
BUILD_TYPE  ?= Release
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE       ?= cmake
CTEST       ?= ctest

.PHONY: all configure build run test bench clean

all: build

configure:
	$(CMAKE) -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	$(CMAKE) --build $(BUILD_DIR) --parallel $(JOBS)

run: configure
	$(CMAKE) --build $(BUILD_DIR) --parallel $(JOBS) --target gcd
	@$(BUILD_DIR)/bin/gcd

test: build
	$(CTEST) --test-dir $(BUILD_DIR) --output-on-failure --parallel $(JOBS)

bench: configure
	$(CMAKE) --build $(BUILD_DIR) --parallel $(JOBS) --target bigarith_bench gcd
	$(BUILD_DIR)/bin/bigarith_bench --benchmark_min_time=0.5
	bench/whole-process $(BUILD_DIR)/bin/gcd

clean:
	rm -rf $(BUILD_DIR)
