#!/bin/sh
# A real window: records a short autoplay session headless, then replays it under Xvfb in a real
# SDL window with a GL context (the X11 driver, not offscreen): the start of the run and a fight
# are captured and must hold real content, the fight must differ from the start, and the replay
# in the window must end in the state hash the headless recording did.
# usage: real_window.sh SOULHANDS PNG_PROBE WORKDIR
set -eu
game="$1"
probe="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
start_frame=30
fight_frame=720 # level 1's first fight, a power running

"$game" --headless --seed 1 --autoplay --frames "$fight_frame" --record "$work/session.shrec" \
  --data-dir "$work/data" > "$work/record.out"
recorded="$(grep '^state hash: ' "$work/record.out")"

# No session bus under Xvfb: without an address libdbus tries to start one through the X display
# when SDL asks, and that failure leaks a buffer the leak checker reports.
in_window() {
  DBUS_SESSION_BUS_ADDRESS=disabled: xvfb-run -a -s "-screen 0 720x1280x24 -nolisten tcp" \
    env -u SDL_VIDEODRIVER SDL_VIDEODRIVER=x11 "$game" --replay "$work/session.shrec" --fps 1000 "$@"
}
in_window --frames "$start_frame" --screenshot "$work/start.png" --log-file "$work/start.log" > "$work/start.out"
in_window --frames "$fight_frame" --screenshot "$work/fight.png" > "$work/fight.out"
grep -q 'soulhands: .* on .*, x11 video' "$work/start.log" # a GL context in an X11 window

"$probe" "$work/start.png" --colours 60 --content 0.05
"$probe" "$work/fight.png" --colours 80 --content 0.15
if cmp -s "$work/start.png" "$work/fight.png"; then
  echo "the fight looks like the start" >&2
  exit 1
fi
replayed="$(grep '^state hash: ' "$work/fight.out")"
if [ "$replayed" != "$recorded" ]; then
  echo "in the window: '$replayed'; recorded headless: '$recorded'" >&2
  exit 1
fi
echo "real window: $replayed"
