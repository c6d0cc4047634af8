#!/usr/bin/env bash
# The decisions of scripts/install-deps, with id, sudo, dpkg-query, apt-cache
# and apt-get replaced by stubs that log what they are asked: nothing but
# dpkg-query when all is there; apt-get as root, without the recommended
# packages; sudo for a user (sudo -n without a terminal to ask a password
# on), in the sudo group or not; a clear message and the su command without
# sudo, without a terminal or when sudo refuses; the package lists
# refreshed, quietly, only when a package has no candidate.
#   install-deps-test.sh PATH-TO-install-deps
set -uo pipefail
script=$1
bash=$(command -v bash)
realenv=$(command -v env)
work=$(mktemp -d "${TMPDIR:-/tmp}/boomerang-install-deps-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

# A copy of the script with fixture groups beside it.
mkdir -p "$work/scripts/deps" "$work/bin" "$work/state"
cp "$script" "$work/scripts/install-deps"
printf '# the first group\nalpha  # inline comment\n\nbeta\n' >"$work/scripts/deps/one"
printf 'beta\ngamma' >"$work/scripts/deps/two"

ln -s "$realenv" "$work/bin/env"
stub() { printf '#!%s\n%s\n' "$bash" "$2" >"$work/bin/$1" && chmod +x "$work/bin/$1"; }
# Each state file holds one package a line.
stub has 'while IFS= read -r l; do [ "$l" = "$2" ] && exit 0; done <"$FAKE/$1" 2>/dev/null; exit 1'
stub id 'case $1 in -u) echo "$FAKE_UID" ;; -nG) echo "$FAKE_GROUPS" ;; esac'
stub true 'exit 0'
stub dpkg-query 'echo "dpkg-query" >>"$FAKE/log"; shift 2
for p; do if has installed "$p"; then echo "$p install ok installed"; else echo "dpkg-query: no packages found matching $p" >&2; fi; done
exit 0'
stub apt-cache 'echo "apt-cache $*" >>"$FAKE/log"; shift
for p; do
  if has available "$p"; then printf "%s:\n  Installed: (none)\n  Candidate: 1.0\n  Version table:\n" "$p"
  elif has known "$p"; then printf "%s:\n  Installed: (none)\n  Candidate: (none)\n  Version table:\n" "$p"; fi
done'
stub apt-get 'who=user; [ "$FAKE_UID" = 0 ] || [ -n "${FAKE_SUDOED:-}" ] && who=root
[ "$1" = -o ] && { echo "apt-get option $2" >>"$FAKE/log"; shift 2; }
echo "apt-get[$who] DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-} $*" >>"$FAKE/log"
[ $who = root ] || { echo "E: Could not open lock file - open (13: Permission denied)" >&2; exit 100; }
case $1 in
  update) echo "Hit:1 http://deb.debian.org/debian bookworm InRelease"
          while IFS= read -r l; do echo "$l" >>"$FAKE/available"; done <"$FAKE/after-update" 2>/dev/null; exit 0 ;;
  install) shift; for p; do case $p in -*) continue ;; esac
             has available "$p" || { echo "E: Unable to locate package $p" >&2; exit 100; }; done
           for p; do case $p in -*) ;; *) echo "$p" >>"$FAKE/installed" ;; esac; done ;;
esac'
# FAKE_SUDO: nopasswd, or password (refused with -n, accepted on a terminal),
# or refused (a password is asked, then refused).
stub sudo-stub 'echo "sudo $*" >>"$FAKE/log"; noninteractive=
while [ $# -gt 0 ]; do case $1 in
  -n) noninteractive=1; shift ;;
  -v) [ "$FAKE_SUDO" = refused ] && { echo "Sorry, try again." >&2; exit 1; }
      if [ "$FAKE_SUDO" = password ] && [ -n "$noninteractive" ]; then echo "sudo: a password is required" >&2; exit 1; fi; exit 0 ;;
  *) break ;; esac; done
if [ "$FAKE_SUDO" != nopasswd ] && [ -n "$noninteractive" ]; then echo "sudo: a password is required" >&2; exit 1; fi
FAKE_SUDOED=1 exec "$@"'

failures=0
fail() {
  echo "FAIL [$name]: $*"
  echo "  output: $(cat "$work/out")"
  echo "  log: $(cat "$work/state/log" 2>/dev/null)"
  failures=$((failures + 1))
}
# setup NAME UID SUDO INSTALLED AVAILABLE AFTER-UPDATE KNOWN (lists are space-separated)
setup() {
  name=$1
  rm -f "$work/state/"* "$work/bin/sudo"
  export FAKE="$work/state" FAKE_UID=$2 FAKE_SUDO=$3 FAKE_GROUPS="user cdrom sudo"
  [ "$3" = none ] || ln -s sudo-stub "$work/bin/sudo"
  shift 3
  local file w
  for file in installed available after-update known; do
    : >"$FAKE/$file"
    for w in $1; do echo "$w" >>"$FAKE/$file"; done
    shift
  done
  : >"$FAKE/log"
}
run() { PATH="$work/bin" "$bash" "$work/scripts/install-deps" "$@" >"$work/out" 2>&1 </dev/null; status=$?; }
expect_status() { [ "$status" -eq "$1" ] || fail "status $status, expected $1"; }
expect_log() { grep -qxF -- "$1" "$FAKE/log" || fail "no '$1' in the log"; }
expect_no_log() { ! grep -q -- "$1" "$FAKE/log" || fail "'$1' in the log"; }
expect_out() { grep -qF -- "$1" "$work/out" || fail "no '$1' in the output"; }
expect_no_out() { ! grep -qF -- "$1" "$work/out" || fail "'$1' in the output"; }

setup all-installed 1000 none "alpha beta gamma" "" "" ""
run one two
expect_status 0
[ "$(cat "$FAKE/log")" = dpkg-query ] || fail "more than one dpkg-query was asked"
[ -s "$work/out" ] && fail "it printed something"

setup root 0 none "beta" "alpha beta gamma" "" ""
run one two
expect_status 0
expect_log "apt-get[root] DEBIAN_FRONTEND=noninteractive install -y -q --no-install-recommends alpha gamma"
# Another apt-get holding the lock is waited for.
expect_log "apt-get option DPkg::Lock::Timeout=900"
expect_no_log "update"
expect_no_log "sudo"

setup stale-lists 0 none "" "" "alpha beta" "beta"
run one
expect_status 0
expect_log "apt-get[root] DEBIAN_FRONTEND=noninteractive update -q"
expect_log "apt-get[root] DEBIAN_FRONTEND=noninteractive install -y -q --no-install-recommends alpha beta"
expect_no_out "Unable to locate"
expect_no_out "Hit:1"

setup sudo-without-password 1000 nopasswd "" "alpha beta gamma" "" ""
run two
expect_status 0
expect_log "sudo -n true"
expect_log "apt-get[root] DEBIAN_FRONTEND=noninteractive install -y -q --no-install-recommends beta gamma"
expect_out "with sudo"

setup sudo-password-no-terminal 1000 password "" "alpha beta" "" ""
run one
expect_status 1
expect_out "sudo needs a password and there is no terminal"
expect_out "su -c 'apt-get update && apt-get install --no-install-recommends alpha beta'"
expect_no_log "apt-get"

# script(1) gives the run a terminal.
if typescript=$(command -v script); then
  setup sudo-password-on-a-terminal 1000 password "" "alpha beta" "" ""
  PATH="$work/bin" "$typescript" -qec "'$bash' '$work/scripts/install-deps' one" /dev/null >"$work/out" 2>&1 </dev/null
  status=$?
  expect_status 0
  expect_log "sudo -v"
  expect_log "apt-get[root] DEBIAN_FRONTEND=noninteractive install -y -q --no-install-recommends alpha beta"
fi

# A terminal as su -l user -c '...' leaves it: standard input is one, but
# the session has no controlling terminal for sudo to ask on.
if typescript=$(command -v script) && setsid=$(command -v setsid); then
  setup sudo-password-no-controlling-terminal 1000 password "" "alpha beta" "" ""
  PATH="$work/bin" "$typescript" -qec "'$setsid' -w '$bash' '$work/scripts/install-deps' one" /dev/null >"$work/out" 2>&1 </dev/null
  status=$?
  expect_status 1
  expect_out "sudo needs a password and there is no terminal"
  expect_out "su -c 'apt-get update && apt-get install --no-install-recommends alpha beta'"
  expect_no_log "sudo -v"
  expect_no_log "apt-get"
fi

# Outside the sudo group a rule of the user's own may allow sudo: it is
# tried, and only sudo's refusal sends the user to su.
setup not-in-sudo-group-nopasswd-rule 1000 nopasswd "" "alpha beta" "" ""
FAKE_GROUPS="user cdrom sudoers"
run one
expect_status 0
expect_log "apt-get[root] DEBIAN_FRONTEND=noninteractive install -y -q --no-install-recommends alpha beta"
if [ -n "$typescript" ]; then
  for rule in password refused; do
    setup "not-in-sudo-group-$rule" 1000 $rule "" "alpha beta" "" ""
    FAKE_GROUPS="user cdrom sudoers"
    PATH="$work/bin" "$typescript" -qec "'$bash' '$work/scripts/install-deps' one" /dev/null >"$work/out" 2>&1 </dev/null
    status=$?
    expect_log "sudo -v"
    expect_out "not in the sudo group"
    if [ $rule = password ]; then
      expect_status 0
      expect_log "apt-get[root] DEBIAN_FRONTEND=noninteractive install -y -q --no-install-recommends alpha beta"
    else
      expect_status 1
      expect_out "sudo did not allow it"
      expect_out "su -c 'apt-get update && apt-get install --no-install-recommends alpha beta'"
      expect_no_log "apt-get"
    fi
  done
fi

setup no-sudo 1000 none "gamma" "alpha beta gamma" "" ""
run one two
expect_status 1
expect_out "not root and sudo is not installed"
expect_out "su -c 'apt-get update && apt-get install --no-install-recommends alpha beta'"
expect_no_log "apt-get"
expect_no_out "sudo apt-get"

setup not-in-any-list 0 none "" "alpha" "" ""
run one
expect_status 1
expect_out "no package beta in the package lists"
expect_no_log "install"
expect_no_out "Unable to locate"

setup unknown-group 0 none "" "" "" ""
run one nosuch
expect_status 2
expect_out "no package group 'nosuch'; groups: one two"
expect_no_log "apt"

setup no-group 0 none "" "" "" ""
run
expect_status 2
expect_out "usage: scripts/install-deps GROUP..."

if [ $failures -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "install-deps: all cases pass"
