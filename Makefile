# Thin driver over CMake. `make run` builds the program (nothing else: no
# GoogleTest, no GMP) and starts it on this terminal; `make test` builds
# everything and runs every test through CTest.

BUILD_DIR   ?= build
BUILD_TYPE  ?= Release
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE       ?= cmake
CTEST       ?= ctest

MAKEFLAGS += --no-print-directory

# Configures $(BUILD_DIR) with the given options, quietly: only the
# project's own notices are shown (a missing package, say), and the whole
# log when configuring fails without one.
define configure
	@mkdir -p $(BUILD_DIR)
	@$(CMAKE) -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(1) \
	    >$(BUILD_DIR)/configure.log 2>&1 || \
	  { grep '^bigarith: ' $(BUILD_DIR)/configure.log || cat $(BUILD_DIR)/configure.log; exit 1; }
	@grep '^bigarith: ' $(BUILD_DIR)/configure.log || true
endef

# `make symbols` writes what the shared libraries export, one demangled name
# a line, to abi/lib*.symbols, the committed lists that CI compares a shared
# build against: run it after changing the interface, and commit the lists.
SYMBOLS_BUILD ?= build-shared
SYMBOLS_DIR   ?= abi

.PHONY: all build run test bench symbols clean

all: build

build:
	$(call configure,-DBIGARITH_BUILD_TESTS=ON -DBIGARITH_BUILD_BENCH=ON)
	@$(CMAKE) --build $(BUILD_DIR) --parallel $(JOBS)

# The build is shown only when it fails. At a terminal the program runs as a
# job of its own (set -m), so a Ctrl-C reaches it alone, not make; it is how
# the dialogue is left early, so its status 255 is not reported as a failure.
run:
	$(call configure,-DBIGARITH_BUILD_TESTS=OFF -DBIGARITH_BUILD_BENCH=OFF)
	@$(CMAKE) --build $(BUILD_DIR) --parallel $(JOBS) --target gcd >$(BUILD_DIR)/build.log 2>&1 || \
	  { cat $(BUILD_DIR)/build.log; exit 1; }
	@if [ -t 0 ]; then set -m; fi; $(BUILD_DIR)/bin/gcd; status=$$?; \
	  if [ $$status -eq 255 ]; then exit 0; fi; exit $$status

test: build
	@$(CTEST) --test-dir $(BUILD_DIR) --output-on-failure --parallel $(JOBS)

bench:
	$(call configure,-DBIGARITH_BUILD_BENCH=ON)
	@if grep -q '^bigarith: .*no benchmarks' $(BUILD_DIR)/configure.log; then \
	  echo "make bench: install what is named above"; exit 1; fi
	@$(CMAKE) --build $(BUILD_DIR) --parallel $(JOBS) --target bigarith_bench bigarith_count gcd arith_bench convert_bench
	@$(CMAKE) -S . -B $(BUILD_DIR)/dynamic -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBIGARITH_STATIC_PROGRAM=OFF \
	    -DBIGARITH_BUILD_TESTS=OFF -DBIGARITH_BUILD_BENCH=OFF >$(BUILD_DIR)/dynamic.log 2>&1 && \
	  $(CMAKE) --build $(BUILD_DIR)/dynamic --parallel $(JOBS) --target gcd >>$(BUILD_DIR)/dynamic.log 2>&1 || \
	  { cat $(BUILD_DIR)/dynamic.log; exit 1; }
	$(BUILD_DIR)/bin/bigarith_bench --benchmark_min_time=0.1 --benchmark_repetitions=5 \
	    --benchmark_enable_random_interleaving=true
	$(BUILD_DIR)/bin/arith_bench --benchmark_min_time=0.2
	$(BUILD_DIR)/bin/convert_bench --benchmark_min_time=0.2
	bench/instructions $(BUILD_DIR)/bin/bigarith_count
	bench/python-peers $(BUILD_DIR)/bin/bigarith_count $(BUILD_DIR)/bin/bigarith_bench
	bench/whole-process $(BUILD_DIR)/bin/gcd $(BUILD_DIR)/dynamic/bin/gcd

symbols:
	@$(MAKE) configure-symbols BUILD_DIR=$(SYMBOLS_BUILD)
	@$(CMAKE) --build $(SYMBOLS_BUILD) --parallel $(JOBS) --target bigarith biggcd \
	    >$(SYMBOLS_BUILD)/build.log 2>&1 || { cat $(SYMBOLS_BUILD)/build.log; exit 1; }
	@mkdir -p $(SYMBOLS_DIR)
	@for lib in bigarith biggcd; do \
	  nm -D --defined-only --format=posix $(SYMBOLS_BUILD)/$$lib/lib$$lib.so | cut -d' ' -f1 | \
	    c++filt | LC_ALL=C sort >$(SYMBOLS_DIR)/lib$$lib.symbols || exit 1; \
	  echo "$(SYMBOLS_DIR)/lib$$lib.symbols: $$(wc -l <$(SYMBOLS_DIR)/lib$$lib.symbols) symbols"; \
	done

.PHONY: configure-symbols
configure-symbols:
	$(call configure,-DBUILD_SHARED_LIBS=ON -DBIGARITH_BUILD_PROGRAM=OFF)

clean:
	rm -rf $(BUILD_DIR) $(SYMBOLS_BUILD)
