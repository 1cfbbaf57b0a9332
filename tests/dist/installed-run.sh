#!/bin/sh
# installed-run.sh BUILD WORK: installs BUILD into the folder WORK/root as if it were /usr and
# starts the installed game through PATH from another folder, without --assets, so it must
# find its data from where its own program lies.
set -eu
build=$1
work=$2
rm -rf "$work"
DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
for f in bin/dustline share/dustline/settings.json share/applications/dustline.desktop \
         share/metainfo/dustline.metainfo.xml share/icons/hicolor/256x256/apps/dustline.png \
         share/man/man6/dustline.6.gz share/doc/dustline/copyright; do
    [ -f "$work/root/usr/$f" ] || { echo "not installed: usr/$f"; exit 1; }
done
if readelf --sections "$work/root/usr/bin/dustline" | grep -q '\.debug_info'; then
    echo "the installed program is not stripped"
    exit 1
fi
cd /
PATH="$work/root/usr/bin:$PATH" dustline --headless --frames 10 --data-dir "$work/data"
[ -f "$work/data/prefs.sqlite" ] || { echo "no progress saved in $work/data"; exit 1; }
