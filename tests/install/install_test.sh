#!/usr/bin/env bash
# The game installed as a player gets it: installed into a temporary prefix, its
# desktop entry and metainfo validated, the installed program started from
# another working folder under a virtual display until it reaches the main menu
# and ended with Alt+F4; then the Debian package made and looked into.
#
#     install_test.sh BUILD_DIR
#
# Runs under xvfb-run (DISPLAY set). Needs desktop-file-validate, appstreamcli,
# xdotool, cpack, dpkg-deb and lintian.
set -uo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'kill "$game" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
app=net.brackenmoor.Orrendale

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"
for f in games/orrendale bin/orrendale share/orrendale/Game/data/sounds.txt share/orrendale/Game/gfx/fonts/font.ttf \
         share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
         share/icons/hicolor/48x48/apps/$app.png share/icons/hicolor/256x256/apps/$app.png \
         share/icons/hicolor/scalable/apps/$app.svg share/doc/orrendale/LICENSE \
         share/doc/orrendale/fonts/font-LICENSE.txt share/doc/orrendale/copyright \
         share/doc/orrendale/changelog.gz share/man/man6/orrendale.6.gz; do
    [[ -e $prefix/$f ]] || fail "not installed: $f"
done
desktop-file-validate "$prefix/share/applications/$app.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" >/dev/null || fail "metainfo"

# The options answer without a display and end.
version=$("$prefix/games/orrendale" --version) || fail "--version"
[[ $version == "orrendale "* ]] || fail "--version printed '$version'"
"$prefix/games/orrendale" --help | grep -q -- "--version" || fail "--help"
"$prefix/games/orrendale" --frobnicate >/dev/null 2>"$work/err"
[[ $? -ne 0 && $(wc -l <"$work/err") -eq 1 ]] || fail "an unknown option is not refused in one line"

# Started from another folder, the installed program finds its data and reaches the menu.
mkdir -p "$work/elsewhere" "$work/home/brackenmoor/Orrendale/Data"
printf 'settings {\n\tfullscreen = 0\n\tsoundVolume = 0\n\tmusicVolume = 0\n}\n' \
    >"$work/home/brackenmoor/Orrendale/Data/settings.txt"
(cd "$work/elsewhere" && XDG_DATA_HOME=$work/home SDL_AUDIODRIVER=dummy \
    exec "$prefix/games/orrendale" >"$work/out.txt" 2>&1) &
game=$!
for _ in $(seq 1 300); do
    grep -q "where = 1" "$work/out.txt" 2>/dev/null && break
    kill -0 "$game" 2>/dev/null || { cat "$work/out.txt"; fail "the installed game ended early"; }
    sleep 0.1
done
grep -q "where = 1" "$work/out.txt" || { cat "$work/out.txt"; fail "no main menu"; }
if grep -qi "missing\|couldn't" "$work/out.txt"; then
    cat "$work/out.txt"
    fail "the installed game misses part of its data"
fi
wid=$(xdotool search --name '^Orrendale$' | head -1)
[[ -n $wid ]] || fail "no window"
xdotool windowfocus --sync "$wid"
sleep 1
xdotool keydown Alt_L sleep 0.3 key F4 sleep 0.3 keyup Alt_L
for _ in $(seq 1 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "Alt+F4 did not end the installed game"
wait "$game" || fail "the installed game ended with an error"

# The Debian package.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >/dev/null) || fail "cpack"
deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -1)
[[ -n $deb ]] || fail "no package made"
dpkg-deb -x "$deb" "$work/unpacked" || fail "dpkg-deb -x"
[[ -e $work/unpacked/usr/bin/orrendale ]] && fail "the package has a program in /usr/bin"
for f in usr/games/orrendale usr/share/orrendale/Game/data/sounds.txt \
         usr/share/applications/$app.desktop usr/share/icons/hicolor/48x48/apps/$app.png; do
    [[ -e $work/unpacked/$f ]] || fail "not in the package: $f"
done
info=$(dpkg-deb -I "$deb")
depends=$(grep '^ Depends:' <<<"$info")
for lib in libsdl2 libfreetype libpng libjpeg libexpat libvorbisfile liblua5.1 libgl1 \
           fonts-vollkorn fonts-averia-sans-gwf fonts-kaushanscript; do
    grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done
# The fonts are links to the font packages' files, relative inside /usr.
for font in font.ttf font1.ttf ui.ttf; do
    link=$work/unpacked/usr/share/orrendale/Game/gfx/fonts/$font
    [[ -L $link && $(readlink "$link") == ../../../../fonts/* ]] || fail "$font is not a relative link to a font package"
done
# Debian's own checker: no error and no warning.
lintian --fail-on error,warning "$deb" 2>/dev/null || fail "lintian"
echo "PASS ($(basename "$deb"))"
