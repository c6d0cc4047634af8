#!/usr/bin/env bash
# make for a machine that may not have it yet: ./make run, ./make test and
# every other target of the Makefile work on a bare Debian with only bash.
# The build tools (make among them) are installed first when one is missing,
# as every target then installs the rest of what it needs itself.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
if ! command -v make >/dev/null 2>&1; then
  scripts/install-deps build
  hash -r
fi
exec make "$@"
