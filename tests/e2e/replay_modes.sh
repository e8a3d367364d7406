#!/bin/sh
# Game state never depends on whether frames are drawn. At each screen size, the bot plays the
# same seeded stretch headless and offscreen, recording both: the two recordings are the same bytes
# and end in the same state hash. The headless recording then replays headless, offscreen and,
# when an Xvfb command is given, in a real X11 window, each at the size it was recorded at (no
# --size given) and each to the same hash.
# usage: replay_modes.sh SOULHANDS WORKDIR FRAMES SIZE... [-- XVFB_RUN]
set -eu
game="$1"
work="$2"
frames="$3"
shift 3
sizes=""
xvfb=""
while [ "$#" -gt 0 ]; do
  if [ "$1" = "--" ]; then
    xvfb="${2:-}"
    break
  fi
  sizes="$sizes $1"
  shift
done
rm -rf "$work"
mkdir -p "$work"

hash_of() { grep '^state hash: [0-9a-f]\{16\}$' "$1"; }
# The runs' logs go to files: an error line there fails the test as one on its output would.
no_errors() {
  if grep '\[error\]' "$@" >&2; then
    exit 1
  fi
}
# A replay on a screen other than the recorded one warns; here every replay must be on its own.
same_screen() {
  if grep -q 'replayed on' "$1"; then
    echo "$1: the replay's screen isn't the recorded one:" >&2
    grep 'replayed on' "$1" >&2
    exit 1
  fi
}
expect() { # WHAT HASH WANTED
  if [ "$2" != "$3" ]; then
    echo "$1 ended in '$2', the headless run in '$3'" >&2
    exit 1
  fi
}

# As in real_window.sh: no session bus under Xvfb, and a display number of this process's own.
display_from=$((100 + $$ % 800))
in_window() {
  DBUS_SESSION_BUS_ADDRESS=disabled: "$xvfb" -a -n "$display_from" -s "-screen 0 1280x1280x24 -nolisten tcp" \
    env -u SDL_VIDEODRIVER SDL_VIDEODRIVER=x11 "$game" "$@"
}

for size in $sizes; do
  dir="$work/$size"
  mkdir -p "$dir"
  for mode in headless offscreen; do
    "$game" "--$mode" --size "$size" --seed 1 --autoplay --frames "$frames" --data-dir "$dir/data-$mode" \
      --record "$dir/$mode.shrec" > "$dir/autoplay-$mode.out" 2> "$dir/autoplay-$mode.err"
  done
  no_errors "$dir"/autoplay-*.err
  recorded="$(hash_of "$dir/autoplay-headless.out")"
  expect "$size: the offscreen autoplay run" "$(hash_of "$dir/autoplay-offscreen.out")" "$recorded"
  if ! cmp -s "$dir/headless.shrec" "$dir/offscreen.shrec"; then
    echo "$size: the bot's touches offscreen differ from its touches headless" >&2
    exit 1
  fi

  for mode in headless offscreen; do
    "$game" "--$mode" --replay "$dir/headless.shrec" > "$dir/replay-$mode.out" 2> "$dir/replay-$mode.err"
    no_errors "$dir/replay-$mode.err"
    same_screen "$dir/replay-$mode.err"
    expect "$size: the $mode replay" "$(hash_of "$dir/replay-$mode.out")" "$recorded"
  done
  if [ -n "$xvfb" ]; then
    in_window --replay "$dir/headless.shrec" --fps 1000 --log-file "$dir/replay-window.log" \
      > "$dir/replay-window.out" 2> "$dir/replay-window.err"
    grep -q 'soulhands: .* on .*, x11 video' "$dir/replay-window.log"
    no_errors "$dir/replay-window.log" "$dir/replay-window.err"
    same_screen "$dir/replay-window.log"
    expect "$size: the replay in an X11 window" "$(hash_of "$dir/replay-window.out")" "$recorded"
  fi
  echo "$size: $recorded in every mode"
done
