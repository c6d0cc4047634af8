#!/usr/bin/env bash
# Runs test programs as if from a desktop terminal: DISPLAY names a live
# decoy X server, DBUS_SESSION_BUS_ADDRESS a decoy session bus (when D-Bus is
# installed), WAYLAND_DISPLAY, TMUX and SDL's settings are set, and HOME is a
# home with a long shell history and start-up files that leave a mark when
# read. The programs must pass, no client may ever connect to the decoys, and
# the home must be left exactly as it was.
#   check-isolation.sh PROGRAM GTEST_FILTER [PROGRAM GTEST_FILTER]...
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "check-isolation: skipped, Xvfb or xdotool is not installed"
  exit 77
fi
if [ $# -eq 0 ] || [ $(($# % 2)) -ne 0 ]; then
  echo "usage: check-isolation.sh PROGRAM GTEST_FILTER [PROGRAM GTEST_FILTER]..." >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/boomerang-isolation-XXXXXX") || exit 1
xvfb='' bus='' monitor=''
cleanup() {
  local pid
  for pid in $monitor $bus $xvfb; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

# The decoy: audit level 4 logs every client that connects.
Xvfb -displayfd 5 -audit 4 -nolisten tcp -screen 0 640x480x24 5>"$work/display" 2>"$work/decoy.log" &
xvfb=$!
number=
for _ in $(seq 150); do
  read -r number <"$work/display" 2>/dev/null && [ -n "$number" ] && break
  sleep 0.1
done
if [ -z "$number" ]; then
  echo "check-isolation: the decoy Xvfb did not start" >&2
  exit 1
fi
decoy=":$number"

connections() { grep -c ' connected from ' "$work/decoy.log"; }
# The decoy must see a client that comes to it, or its silence proves nothing.
# On a loaded machine the report may take a while.
DISPLAY=$decoy xdotool getdisplaygeometry >/dev/null 2>&1
for _ in $(seq 200); do
  [ "$(connections)" -ge 1 ] && break
  sleep 0.1
done
if [ "$(connections)" -lt 1 ]; then
  echo "check-isolation: the decoy display does not report its clients" >&2
  exit 1
fi
before=$(connections)

# The decoy session bus: every client that connects takes a unique name,
# which the monitor sees announced.
bus_address=
if command -v dbus-daemon >/dev/null && command -v dbus-monitor >/dev/null && command -v dbus-send >/dev/null; then
  bus_address="unix:path=$work/bus"
  dbus-daemon --session --nofork --nopidfile --address="$bus_address" >/dev/null 2>&1 &
  bus=$!
  for _ in $(seq 100); do
    [ -S "$work/bus" ] && break
    sleep 0.05
  done
  DBUS_SESSION_BUS_ADDRESS=$bus_address dbus-monitor --monitor \
    "type='signal',sender='org.freedesktop.DBus',member='NameOwnerChanged'" >"$work/bus.log" 2>&1 &
  monitor=$!
  bus_clients() { grep -o 'string ":[0-9.]*"' "$work/bus.log" | sort -u | wc -l; }
  # As with the display: a client that comes must be seen (the monitor may
  # take a while to start on a loaded machine).
  for _ in $(seq 200); do
    DBUS_SESSION_BUS_ADDRESS=$bus_address dbus-send --session --type=signal / org.boomerang.Probe.Ping 2>/dev/null
    sleep 0.1
    [ "$(bus_clients)" -gt 0 ] && break
  done
  if [ "$(bus_clients)" -eq 0 ]; then
    echo "check-isolation: the decoy session bus does not report its clients" >&2
    exit 1
  fi
  sleep 0.2
  bus_before=$(bus_clients)
fi

home="$work/home"
mkdir -p "$home/.config" "$home/.cache" "$home/.local/share" "$home/.local/state" "$home/runtime" "$home/tmux"
chmod 700 "$home/runtime"
seq -f 'echo history line %g' 2000 >"$home/.bash_history"
cp "$home/.bash_history" "$work/history"
for f in .bashrc .profile .bash_profile; do
  echo "echo read >>'$home/$f-was-read'" >"$home/$f"
done
snapshot() { (cd "$home" && find . -printf '%p %y %s %T@\n' | sort); }
snapshot >"$work/home-before"

failed=0
while [ $# -gt 0 ]; do
  program=$1 filter=$2
  shift 2
  echo "check-isolation: $(basename "$program") --gtest_filter=$filter with DISPLAY=$decoy"
  env DISPLAY="$decoy" WAYLAND_DISPLAY=wayland-0 DBUS_SESSION_BUS_ADDRESS="${bus_address:-unix:path=$work/no-bus}" XAUTHORITY="$home/.Xauthority" \
      HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
      XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$home/runtime" \
      HISTFILE="$home/.bash_history" HISTSIZE=500 HISTFILESIZE=500 \
      TMUX="$home/tmux/default,1,0" TMUX_TMPDIR="$home/tmux" \
      SDL_VIDEODRIVER=wayland SDL_AUDIODRIVER=pulseaudio \
      "$program" --gtest_filter="$filter" >"$work/output" 2>&1
  status=$?
  if [ $status -ne 0 ]; then
    echo "check-isolation: $(basename "$program") failed with status $status:" >&2
    tail -n 40 "$work/output" >&2
    failed=1
  fi
done

sleep 0.2
if [ "$(connections)" -ne "$before" ]; then
  echo "check-isolation: the tests connected to the user's display $decoy:" >&2
  grep ' connected from ' "$work/decoy.log" | tail -n +$((before + 1)) >&2
  failed=1
fi
if [ -n "$bus_address" ] && [ "$(bus_clients)" -ne "$bus_before" ]; then
  echo "check-isolation: the tests connected to the user's session bus ($(($(bus_clients) - bus_before)) clients)" >&2
  failed=1
fi
if ! cmp -s "$home/.bash_history" "$work/history"; then
  echo "check-isolation: the shell history was changed ($(wc -l <"$home/.bash_history") lines of 2000 left)" >&2
  failed=1
fi
if ! snapshot | diff "$work/home-before" - >"$work/home-diff"; then
  echo "check-isolation: the tests changed the home folder:" >&2
  cat "$work/home-diff" >&2
  failed=1
fi
[ $failed -eq 0 ] && echo "check-isolation: nothing reached the display $decoy, the session bus or the home folder"
exit $failed
