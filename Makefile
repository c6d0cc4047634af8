# The user's entry point: every target sets up what it needs first.
.PHONY: all deps build run test test-release test-asan bench clean

CMAKE ?= cmake
ARGS ?=

all: build

deps:
	@scripts/install-deps

build/build.ninja: CMakeLists.txt CMakePresets.json | deps
	@$(CMAKE) --preset release >/dev/null

build-asan/build.ninja: CMakeLists.txt CMakePresets.json | deps
	@$(CMAKE) --preset asan >/dev/null

build: deps build/build.ninja
	@$(CMAKE) --build --preset release

run: build
	@build/bin/boomerang $(ARGS)

test: test-release test-asan

test-release: build
	@ctest --preset release -j4

test-asan: deps build-asan/build.ninja
	@$(CMAKE) --build --preset asan
	@ctest --preset asan -j4

bench: build
	@for b in build/bin/bench-*; do "$$b"; done

clean:
	rm -rf build build-debug build-asan build-fuzz
