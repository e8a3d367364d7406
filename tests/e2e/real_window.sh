#!/bin/sh
# A real window: records a short autoplay session headless, then replays it under Xvfb in a real
# SDL window with a GL context (the X11 driver, not offscreen): the lobby and a fight
# are captured and must hold real content, the fight must differ from the lobby, and the replay
# in the window must end in the state hash the headless recording did.
# usage: real_window.sh SOULHANDS PNG_PROBE WORKDIR
set -eu
game="$1"
probe="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
lobby_frame=30 # the lobby, before the bot presses Play
fight_frame=720 # level 1's first fight, a power running

"$game" --headless --seed 1 --autoplay --frames "$fight_frame" --record "$work/session.shrec" \
  --data-dir "$work/data" > "$work/record.out"
recorded="$(grep '^state hash: ' "$work/record.out")"

# No session bus under Xvfb: without an address libdbus tries to start one through the X display
# when SDL asks, and that failure leaks a buffer the leak checker reports.
# The display search starts at a number of this process's own, so checkouts testing at the same
# time don't race for the first free one.
display_from=$((100 + $$ % 800))
in_window() {
  DBUS_SESSION_BUS_ADDRESS=disabled: xvfb-run -a -n "$display_from" -s "-screen 0 720x1280x24 -nolisten tcp" \
    env -u SDL_VIDEODRIVER SDL_VIDEODRIVER=x11 "$game" --replay "$work/session.shrec" --fps 1000 "$@"
}
in_window --frames "$lobby_frame" --screenshot "$work/lobby.png" --log-file "$work/lobby.log" > "$work/lobby.out"
in_window --frames "$fight_frame" --screenshot "$work/fight.png" > "$work/fight.out"
grep -q 'soulhands: .* on .*, x11 video' "$work/lobby.log" # a GL context in an X11 window

"$probe" "$work/lobby.png" --colours 60 --content 0.05
"$probe" "$work/fight.png" --colours 80 --content 0.15
if cmp -s "$work/lobby.png" "$work/fight.png"; then
  echo "the fight looks like the lobby" >&2
  exit 1
fi
replayed="$(grep '^state hash: ' "$work/fight.out")"
if [ "$replayed" != "$recorded" ]; then
  echo "in the window: '$replayed'; recorded headless: '$recorded'" >&2
  exit 1
fi
echo "real window: $replayed"
