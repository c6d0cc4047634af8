# The user's entry point: every target sets up what it needs first.
.PHONY: all deps build run test test-release test-asan test-web web bench clean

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

test: test-release test-asan test-web

test-release: build
	@ctest --preset release -j4

test-asan: deps build-asan/build.ninja
	@$(CMAKE) --build --preset asan
	@ctest --preset asan -j4

# The browser page, build-web/boomerang.html (src/host/web/), and its tests
# in headless Chromium against the headless front-end's pictures.
build-web/build.ninja: CMakeLists.txt CMakePresets.json
	@scripts/install-deps web
	@emcmake $(CMAKE) --preset web >/dev/null

web: build-web/build.ninja
	@scripts/install-deps web
	@$(CMAKE) --build --preset web

node_modules/.package-lock.json: package.json package-lock.json
	@command -v npm >/dev/null || { echo "test-web: npm is missing (Debian: apt-get install npm)" >&2; exit 1; }
	@PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error

test-web: build web node_modules/.package-lock.json
	@node --test tests/web/

bench: build
	@for b in build/bin/bench-*; do "$$b"; done

clean:
	rm -rf build build-debug build-asan build-fuzz build-web
