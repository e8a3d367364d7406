#!/bin/sh
# Records an autoplay session of two levels headless, replays it twice: the three runs end in the
# same state hash, and the replays leave the player's profile alone. Damaged, truncated, foreign
# and missing recordings are refused with one line naming the file, exit 2.
# usage: record_replay.sh SOULHANDS WORKDIR
set -eu
game="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"

hash_of() { grep '^state hash: [0-9a-f]\{16\}$' "$1"; }

"$game" --headless --seed 2 --autoplay --levels 2 --report "$work/report.json" --data-dir "$work/data" \
  --record "$work/run.shrec" > "$work/record.out"
test "$(grep -c '"result": ' "$work/report.json")" -eq 2
recorded="$(hash_of "$work/record.out")"
cp "$work/data/Data/PlayerData.dat" "$work/profile-after-recording.dat"

for run in 1 2; do
  "$game" --headless --replay "$work/run.shrec" > "$work/replay-$run.out"
  replayed="$(hash_of "$work/replay-$run.out")"
  if [ "$replayed" != "$recorded" ]; then
    echo "replay $run ended in '$replayed', the recording in '$recorded'" >&2
    exit 1
  fi
done
cmp "$work/data/Data/PlayerData.dat" "$work/profile-after-recording.dat"
# The hash follows the state: the same replay stopped in the first level ends in another one.
"$game" --headless --replay "$work/run.shrec" --frames 900 > "$work/replay-short.out"
if [ "$(hash_of "$work/replay-short.out")" = "$recorded" ]; then
  echo "a replay stopped at frame 900 ends in the whole run's hash" >&2
  exit 1
fi
# A replay takes its seed from the recording: asking for another is refused before anything runs.
status=0
"$game" --headless --replay "$work/run.shrec" --seed 5 > /dev/null 2> "$work/seed.err" || status=$?
test "$status" -eq 2
grep -q -- '--replay takes .* drop --seed' "$work/seed.err"

# Each bad file: exit 2 and one line on stderr naming the file and saying what is wrong.
size="$(wc -c < "$work/run.shrec")"
head -c "$((size - 7))" "$work/run.shrec" > "$work/truncated.shrec"
cp "$work/run.shrec" "$work/damaged.shrec"
printf '\377' | dd of="$work/damaged.shrec" bs=1 seek=200 conv=notrunc 2> /dev/null
cp "$work/report.json" "$work/foreign.shrec"
for entry in truncated:truncated damaged:checksum foreign:'not a recording' missing:"can't be opened"; do
  name="${entry%%:*}"
  says="${entry#*:}"
  file="$work/$name.shrec"
  status=0
  "$game" --headless --replay "$file" > "$work/$name.out" 2> "$work/$name.err" || status=$?
  if [ "$status" -ne 2 ] || [ "$(wc -l < "$work/$name.err")" -ne 1 ] ||
     ! grep -q "$file: .*$says" "$work/$name.err"; then
    echo "the $name recording: exit $status, said:" >&2
    cat "$work/$name.err" >&2
    exit 1
  fi
done
echo "record and replay: $recorded"
