# The two commands that do everything: `make run` and `make test`. Both first
# install what the build lacks (tools/install-deps), then build into
# $(BUILD); the program is $(BUILD)/src/app/lamso5.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
PROGRAM = $(abspath $(BUILD))/src/app/lamso5

.PHONY: all deps build run test bench install clean

all: build

deps:
	tools/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd examples && $(PROGRAM)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/lamso5_bench
	PYTHONPATH=$(BUILD)/python /usr/bin/python3 bench/python_bench.py --program $(PROGRAM)

# The program, LAMINS.DAT, the man page and the Python package under
# $(PREFIX), complete or not at all (tools/install-prefix).
install: build
	tools/install-prefix $(BUILD) $(PREFIX)

clean:
	rm -rf $(BUILD)
