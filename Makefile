# The user's entry point: every target installs the Debian packages it needs
# first (scripts/install-deps GROUP..., groups in scripts/deps/).
#   make run     the program only, built and started (ARGS="..." passes options)
#   make test    the whole suite, then the same suite under the sanitizers,
#                then the browser tests (emscripten and Chromium installed too)
#   make test-web  the browser tests alone
#   make web     the browser page, build-web/boomerang.html
#   make python  the Python module, build/python (PYTHONPATH=build/python)
#   make fuzz    the fuzzers (clang), each run for FUZZ_SECONDS on its corpus
.PHONY: pictures all deps deps-all deps-build deps-test deps-fuzz deps-web deps-python python build run test test-release test-asan fuzz web test-web bench clean
# One apt-get at a time; ninja and ctest run things in parallel themselves.
.NOTPARALLEL:

CMAKE ?= cmake
CTEST ?= ctest
ARGS ?=
FUZZ_SECONDS ?= 20
INSTALL_DEPS = scripts/install-deps
FUZZERS = $(notdir $(wildcard fuzz/corpus/*))

# Configures a preset quietly but for the summary of what is built and why
# a part is left out; all of CMake's output when it fails.
# $(call configure,PRESET,BINARY-DIR[,CMAKE-OPTIONS])
define configure
	@mkdir -p $(2)
	@if $(CMAKE) --preset $(1) $(3) >$(2)/configure.log 2>&1; then \
	  grep -E '^-- boomerang:' $(2)/configure.log || true; \
	else \
	  cat $(2)/configure.log; exit 1; \
	fi
endef

# The program needs neither GoogleTest nor Google Benchmark: a tree that
# make run configured leaves out what they build where they are missing. The
# targets that run them configure them in, once; a library missing then
# stops the configure step.
# $(call with_part,PRESET,BINARY-DIR,OPTION)
define with_part
	@grep -qE '^$(3):[A-Z]+=ON$$' $(2)/CMakeCache.txt || { \
	  if $(CMAKE) --preset $(1) -D$(3)=ON >$(2)/configure.log 2>&1; then \
	    grep -E '^-- boomerang:' $(2)/configure.log || true; \
	  else \
	    cat $(2)/configure.log; exit 1; \
	  fi; }
endef

all: build

deps: deps-test
deps-build:
	@$(INSTALL_DEPS) build
# The package tests are part of make test: one apt-get (one sudo) for all.
deps-test:
	@$(INSTALL_DEPS) build test package python
deps-fuzz:
	@$(INSTALL_DEPS) build fuzz
# The page is configured and built with cmake and ninja too.
deps-web:
	@$(INSTALL_DEPS) build web
deps-python:
	@$(INSTALL_DEPS) build python
# make test: every group it needs in one apt-get (one sudo).
deps-all:
	@$(INSTALL_DEPS) build test package web python

build/build.ninja: CMakeLists.txt CMakePresets.json | deps-build
	$(call configure,release,build)

# The sanitizer build is there for the tests alone.
build-asan/build.ninja: CMakeLists.txt CMakePresets.json | deps-test
	$(call configure,asan,build-asan,-DBOOMERANG_TESTS=ON)

build-fuzz/build.ninja: CMakeLists.txt CMakePresets.json | deps-fuzz
	$(call configure,fuzz,build-fuzz)

build: deps-build build/build.ninja
	@$(CMAKE) --build --preset release

# The Python module, build/python/boomerang (PYTHONPATH=build/python).
# A tree configured before pybind11 was installed is configured again.
REFIND_PYTHON = grep -qs '^pybind11_DIR:PATH=/' build/CMakeCache.txt || \
  $(CMAKE) --preset release >build/configure.log 2>&1 || { cat build/configure.log; exit 1; }
python: deps-python build/build.ninja
	@$(REFIND_PYTHON)
	@$(CMAKE) --build --preset release --target python

run: deps-build build/build.ninja
	@$(CMAKE) --build --preset release --target boomerang
	@build/bin/boomerang $(ARGS)

# The browser tests are part of the suite: make test installs emscripten and
# Chromium (the web group) like every other tool it needs, so that a run
# never passes with the page untested.
test: deps-all test-release test-asan test-web

test-release: deps-test build/build.ninja
	$(call with_part,release,build,BOOMERANG_TESTS)
	@$(REFIND_PYTHON)
	@$(CMAKE) --build --preset release
	@$(CTEST) --preset release -j4

test-asan: deps-test build-asan/build.ninja
	$(call with_part,asan,build-asan,BOOMERANG_TESTS)
	@$(CMAKE) --build --preset asan
	@$(CTEST) --preset asan -j4

# New inputs go to build-fuzz/corpus/NAME, the committed seeds stay as they
# are; a crash leaves its input in build-fuzz/crashes/.
fuzz: deps-fuzz build-fuzz/build.ninja
	@$(CMAKE) --build --preset fuzz --target $(addprefix fuzz-,$(FUZZERS))
	@mkdir -p build-fuzz/crashes
	@for name in $(FUZZERS); do \
	  mkdir -p build-fuzz/corpus/$$name; \
	  log=build-fuzz/fuzz-$$name.log; \
	  if build-fuzz/bin/fuzz-$$name -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	       -artifact_prefix=build-fuzz/crashes/$$name- build-fuzz/corpus/$$name fuzz/corpus/$$name >$$log 2>&1; then \
	    echo "fuzz-$$name: $$(sed -n 's/^stat::number_of_executed_units: *//p' $$log) runs in $(FUZZ_SECONDS) s, no fault"; \
	  else \
	    tail -n 40 $$log; echo "fuzz-$$name: fault found (input in build-fuzz/crashes/, log in $$log)"; exit 1; \
	  fi; \
	done

# The browser page, build-web/boomerang.html (src/host/web/), and its tests
# in headless Chromium against the headless front-end's pictures.
build-web/build.ninja: CMakeLists.txt CMakePresets.json | deps-web
	@emcmake $(CMAKE) --preset web >/dev/null

# The page's size is measured here, where it is built.
web: deps-web build-web/build.ninja
	@$(CMAKE) --build --preset web
	@echo "web: build-web/boomerang.html, $$(wc -c <build-web/boomerang.html) bytes"

# Debian's own Node.js and npm, which the web group installs, whatever else
# comes first on PATH.
NODE = $(if $(wildcard /usr/bin/node),/usr/bin/node,node)
NPM = $(if $(wildcard /usr/bin/npm),/usr/bin/npm,npm)
# npm keeps its download cache beside the page, not in the user's home. It
# trusts the system's certificate authorities, as apt and curl do (a proxy's
# own among them, where the machine's administrator added one), unless the
# user has given npm a cafile of their own.
SYSTEM_CAS = /etc/ssl/certs/ca-certificates.crt
node_modules/.package-lock.json: package.json package-lock.json
	@test -x /usr/bin/npm || command -v npm >/dev/null || $(INSTALL_DEPS) npm
	@cafile=$$($(NPM) config get cafile 2>/dev/null || true); \
	if { [ -z "$$cafile" ] || [ "$$cafile" = null ] || [ "$$cafile" = undefined ]; } && \
	   [ -f $(SYSTEM_CAS) ]; then export npm_config_cafile=$(SYSTEM_CAS); fi; \
	PUPPETEER_SKIP_DOWNLOAD=1 npm_config_cache="$(CURDIR)/build-web/npm-cache" $(NPM) ci --no-audit --no-fund --no-update-notifier --loglevel=error

# A browser test skips itself when what it needs is missing; here, where
# everything it needs has been installed, a skipped test fails the run.
test-web: build web node_modules/.package-lock.json
	@$(NODE) --test --test-reporter=spec --test-reporter-destination=stdout \
	  --test-reporter=tap --test-reporter-destination=build-web/test-web.tap tests/web/
	@! grep -E '^ *(not )?ok .* # SKIP' build-web/test-web.tap || \
	  { echo "test-web: browser tests were skipped (above)"; exit 1; }

bench: deps-test build/build.ninja
	$(call with_part,release,build,BOOMERANG_BENCH)
	@$(CMAKE) --build --preset release
	@for b in build/bin/bench-*; do "$$b"; done

# The README's pictures, docs/pictures/*.png, made anew from the program and
# the page as now built (tests say when the committed ones are stale).
pictures: build web node_modules/.package-lock.json
	@$(CMAKE) --build --preset release --target pictures
	@$(NODE) tests/web/phone-picture.mjs docs/pictures/page-phone.png

clean:
	rm -rf build build-debug build-asan build-fuzz build-web

# Installing, and the Debian package. PREFIX and DESTDIR as usual:
#   make install PREFIX=/usr/local DESTDIR=/tmp/stage
# `make uninstall` (same DESTDIR) removes what the last install put in place,
# as build/install_manifest.txt lists it.
.PHONY: install uninstall deb test-package package-deps
PREFIX ?= /usr/local

# The build group too, so that a missing set is one apt-get (one sudo).
package-deps:
	@$(INSTALL_DEPS) build package

# umask 022: folders the install creates are 755 whatever the caller's umask.
install: build
	@umask 022 && DESTDIR="$(DESTDIR)" $(CMAKE) --install build --prefix "$(PREFIX)"

uninstall:
	@test -f build/install_manifest.txt || \
	  { echo "uninstall: nothing to remove: build/install_manifest.txt (written by make install) is missing" >&2; exit 1; }
	@DESTDIR="$(DESTDIR)" $(CMAKE) -DMANIFEST=build/install_manifest.txt -P packaging/Uninstall.cmake

deb: package-deps build
	@packaging/build-deb build build

test-package: package-deps build
	@$(CTEST) --preset release -L package -j4
