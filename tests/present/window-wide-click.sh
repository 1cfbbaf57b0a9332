#!/bin/sh
# A 21:9 window (2520 x 1080) shows a canvas as wide as the window, with the menu's corner
# buttons out in its corners. A click where "Watch video" is drawn there, left of where a
# 16:9 picture would start, plays the sponsor video, whose reward then shows in the coins.
# Run under a 2520 x 1080 Xvfb screen: window-wide-click.sh DUSTLINE ASSETS WORKDIR
set -eu
game=$1 assets=$2 work=$3
rm -rf "$work" && mkdir -p "$work/data"
python3 - "$work/data/prefs.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)")
rows = [("WindowWidth", 2520), ("WindowHeight", 1080), ("User", 1), ("Name", "Ada")]
db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, ?)", rows)
db.commit()
PY
# long enough for the five-second video after the click
printf 'wait 8\ndump %s/state.json\n' "$work" > "$work/script.txt"
SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
  "$game" --assets "$assets" --data-dir "$work/data" --script "$work/script.txt" 2>"$work/errors.txt" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Dustline$' | head -n 1)
sleep 1.5
xdotool getwindowgeometry "$window" | grep -q 'Geometry: 2520x1080' || { echo "the window is not 2520x1080"; exit 1; }
xdotool mousemove --window "$window" 200 987 click 1
wait $pid || { cat "$work/errors.txt"; exit 1; }
python3 - "$work/state.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
coins = d["prefs"].get("Coins")
print("coins after the click:", coins)
sys.exit(0 if coins == 1100 else 1)
PY
