#!/bin/sh
# A player's first clicks in a real window: the name field, "Ana", then Start. The press
# on Start commits the name and shows the menu; its release must leave the menu's main
# screen shown, not click the button that appeared under the pointer.
# Run under Xvfb: window-start-click.sh DUSTLINE ASSETS WORKDIR
set -eu
game=$1 assets=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
# The script keeps the window up while the pointer plays, then reports what is shown.
printf 'wait 5\ndump %s/state.json\n' "$work" > "$work/script.txt"
SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
  "$game" --assets "$assets" --data-dir "$work/data" --script "$work/script.txt" 2>"$work/errors.txt" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Dustline$' | head -n 1)
sleep 1
xdotool mousemove --window "$window" 640 360 click 1
sleep 0.3
xdotool type --delay 50 Ana
sleep 0.3
# Start, on the name panel; the menu's GARAGE button lies at the same spot
xdotool mousemove --window "$window" 640 457 mousedown 1
sleep 0.2
xdotool mouseup 1
wait $pid || { cat "$work/errors.txt"; exit 1; }
python3 - "$work/state.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
shown = {o["path"] for o in d["objects"] if o["active"]}
name = d["prefs"].get("Name")
ok = "Canvas/menu/Menuscreen/PlayButton" in shown and "Canvas/menu/garage" not in shown and name == "Ana"
print("name:", name, "| main screen:", "Canvas/menu/Menuscreen" in shown, "| garage:", "Canvas/menu/garage" in shown)
sys.exit(0 if ok else 1)
PY
