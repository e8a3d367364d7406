#!/bin/sh
# Renews the README's pictures in docs/screenshots/: the lobby, a fight, the finish celebration,
# the win screen with its leaderboard and the fail screen, each a real frame of the game drawn offscreen at phone portrait
# size (540x960 points).
#
# Runs repeat exactly (a fixed seed, 1/60 s per frame, a fresh data folder), so a first run of the
# same command finds the frame where a screen shows (the bot's log names each hub event's frame)
# and a second run writes that frame, a moment later.
#
# Usage: tools/screenshots/make_screenshots.sh [build dir, default build/release]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build/release"}
game="$build/app/soulhands"
out="$root/docs/screenshots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -x "$game" ] || { echo "make_screenshots: no game at $game (build the release preset first)" >&2; exit 2; }
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen

# run NAME ARGS...: the game offscreen at fixed frames from a fresh data folder, its log kept.
run() {
    name=$1
    shift
    rm -rf "$work/data-$name"
    if ! "$game" --offscreen --delta 0.0166667 --seed 1 --data-dir "$work/data-$name" \
        --log-file "$work/$name.log" "$@" > /dev/null 2>&1; then
        echo "make_screenshots: the $name run failed:" >&2
        tail -n 5 "$work/$name.log" >&2
        exit 1
    fi
}
# frame_of NAME EVENT: the frame of the first EVENT in run NAME's log.
frame_of() {
    frame=$(sed -n "s/.*autoplay: hub $2 (frame \([0-9]*\)).*/\1/p" "$work/$1.log" | head -n 1)
    [ -n "$frame" ] || { echo "make_screenshots: no $2 in the $1 run" >&2; exit 1; }
    echo "$frame"
}

run lobby --frames 45 --screenshot "$out/lobby.png"

run find-win --autoplay --levels 1
started=$(frame_of find-win LevelStarted)
shown=$(frame_of find-win WinSceenShown)
# Fourteen seconds into the first fight: souls pulled, a power running.
run fight --autoplay --frames $((started + 840)) --screenshot "$out/fight.png"
# The celebration at the finish, before the win panel comes.
run finish --autoplay --levels 1 --finish-shot "$out/finish.png"
# The win panel faded in and the board's climb played (the bot looks at it before going on).
run win --autoplay --frames $((shown + 170)) --screenshot "$out/win.png"

run find-fail --autoplay --lose --levels 1
failed=$(frame_of find-fail LevelFailed)
run fail --autoplay --lose --frames $((failed + 45)) --screenshot "$out/fail.png"

echo "make_screenshots: wrote lobby, fight, finish, win and fail to $out"
