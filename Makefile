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

# Installing, and the Debian package. PREFIX and DESTDIR as usual:
#   make install PREFIX=/usr/local DESTDIR=/tmp/stage
# `make uninstall` (same DESTDIR) removes what the last install put in place,
# as build/install_manifest.txt lists it.
.PHONY: install uninstall deb test-package package-deps
PREFIX ?= /usr/local

package-deps:
	@scripts/install-deps package

# umask 022: folders the install creates are 755 whatever the caller's umask.
install: build
	@umask 022 && DESTDIR="$(DESTDIR)" $(CMAKE) --install build --prefix "$(PREFIX)"

uninstall:
	@test -f build/install_manifest.txt || \
	  { echo "uninstall: nothing to remove: build/install_manifest.txt (written by make install) is missing" >&2; exit 1; }
	@DESTDIR="$(DESTDIR)" $(CMAKE) -DMANIFEST=build/install_manifest.txt -P packaging/Uninstall.cmake

deb: build package-deps
	@packaging/build-deb build build

test-package: build package-deps
	@ctest --preset release -L package -j4

# The package tests in make test need the packaging tools.
test-release test-asan: package-deps
