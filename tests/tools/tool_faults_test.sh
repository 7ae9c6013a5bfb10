#!/bin/bash
# The level tools on broken, foreign and borderline input: each case once failed
# (an abort, a silent pass, a rule one tool kept and the other did not, binary
# echoed back, messages in the file reader's own words).
# Usage: tool_faults_test.sh LEVELC NONOCHECK SOURCE_DIR
set -u
LEVELC=$1
NONOCHECK=$2
SRC=$3
TABLE=$SRC/Game/data/rgbs.txt
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0

# expect NAME STATUS PATTERN command...: the exit status, and PATTERN (extended
# regular expression) found in what the command printed.
expect() {
    local name=$1 status=$2 pattern=$3
    shift 3
    "$@" >"$WORK/out" 2>&1
    local got=$?
    if [ "$got" != "$status" ]; then
        echo "FAIL $name: exit $got, expected $status"; sed 's/^/    /' "$WORK/out" | head -20
        failures=$((failures + 1))
    elif ! grep -Eq -- "$pattern" "$WORK/out"; then
        echo "FAIL $name: no \"$pattern\" in"; sed 's/^/    /' "$WORK/out" | head -20
        failures=$((failures + 1))
    elif grep -q "Napotkano\|Nie znaleziono\|Blad nawias" "$WORK/out"; then
        echo "FAIL $name: the file reader's own words reached the user"; head -5 "$WORK/out"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

# A level file with one row of colours $2 listed as $1.
level() {
    printf 'level {\n\tdata {\n\t\tcolors = "%s"\n\t\tsize = 0\n\t\tdims = 1, %s\n\t\tMistakes = 0, 4\n\t}\n\ttiles {\n\t\trow0 = %s\n\t}\n}\n' "$1" "$3" "$2"
}

printf 'A = 1\nAA\n' >"$WORK/two.txt"
# The table read back through /proc/self/mem exists but cannot be read, even by root.
expect "levelc: unreadable colour table" 1 "colour table cannot be read" \
    "$LEVELC" --colors /proc/self/mem -o "$WORK/two.rql" "$WORK/two.txt"
"$LEVELC" --colors "$TABLE" -o "$WORK/two.rql" "$WORK/two.txt" >/dev/null
expect "nonocheck: unreadable colour table" 2 "colour table cannot be read" \
    "$NONOCHECK" --colors /proc/self/mem "$WORK/two.rql"
expect "nonocheck: missing colour table" 2 "no such file" "$NONOCHECK" --colors "$WORK/none.txt" "$WORK/two.rql"
printf 'not a table at all\n' >"$WORK/junk.txt"
expect "nonocheck: junk colour table" 2 "lists no colour" "$NONOCHECK" --colors "$WORK/junk.txt" "$WORK/two.rql"
expect "nonocheck: no table above the level" 1 "no colour table found" "$NONOCHECK" "$WORK/two.rql"
level "99" "99, 99" 2 >"$WORK/foreign.rql"
expect "nonocheck: colour not in the table" 1 "FAIL" "$NONOCHECK" --colors "$TABLE" "$WORK/foreign.rql"

# One rule for both tools and the importer: four colours are played, five are not.
printf 'A = 1\nB = 2\nC = 3\nD = 4\nABCD\n' >"$WORK/four.txt"
expect "levelc: four colours" 0 "1 x 4, 4 colours" "$LEVELC" --colors "$TABLE" -o "$WORK/four.rql" "$WORK/four.txt"
expect "nonocheck proves levelc's four colours" 0 "1 level checked, 0 failed" "$NONOCHECK" --colors "$TABLE" "$WORK/four.rql"
level "1 2 3 4" "1, 2, 3, 4" 4 >"$WORK/four-written.rql"
expect "nonocheck: four colours" 0 "solved; 1 x 4; 4 colours" "$NONOCHECK" --colors "$TABLE" "$WORK/four-written.rql"
printf 'width 4\nheight 4\ncolor a #c83228\ncolor b #2850c8\ncolor c #28a040\ncolor d #e0c020\nrows\n4a\n4b\n4c\n4d\ncolumns\n1a,1b,1c,1d\n1a,1b,1c,1d\n1a,1b,1c,1d\n1a,1b,1c,1d\n' >"$WORK/four.non"
expect "levelc imports a puzzle of four colours" 0 "4 x 4" "$LEVELC" --colors "$TABLE" -o "$WORK/four-non.rql" "$WORK/four.non"
expect "nonocheck proves the imported four colours" 0 "1 level checked, 0 failed" "$NONOCHECK" --colors "$TABLE" "$WORK/four-non.rql"
printf 'A = 1\nB = 2\nC = 3\nD = 4\nE = 5\nABCDE\n' >"$WORK/five.txt"
expect "levelc: five colours" 1 "more than 4 colours" "$LEVELC" --colors "$TABLE" -o "$WORK/five.rql" "$WORK/five.txt"
level "1 2 3 4 5" "1, 2, 3, 4, 5" 5 >"$WORK/five.rql"
expect "nonocheck: five colours" 1 "more than 4 colours" \
    "$NONOCHECK" --colors "$TABLE" "$WORK/five.rql"
printf 'width 5\nheight 5\ncolor a #c83228\ncolor b #2850c8\ncolor c #28a040\ncolor d #e0c020\ncolor e #000000\nrows\n5a\n5b\n5c\n5d\n5e\ncolumns\n' >"$WORK/five.non"
for c in 1 2 3 4 5; do echo "1a,1b,1c,1d,1e" >>"$WORK/five.non"; done
expect "levelc refuses a puzzle of five colours" 1 "5 colours" "$LEVELC" --colors "$TABLE" -o "$WORK/five-non.rql" "$WORK/five.non"
printf 'A = 1\nB = 2\nAA\n' >"$WORK/unused.txt"
expect "levelc: a colour no cell has" 1 "named but no cell has it" \
    "$LEVELC" --colors "$TABLE" -o "$WORK/unused.rql" "$WORK/unused.txt"
level "1 2" "1, 1" 2 >"$WORK/unused.rql"
expect "nonocheck: a colour no cell has" 1 "colour 2 is listed but no cell has it" \
    "$NONOCHECK" --colors "$TABLE" "$WORK/unused.rql"

# Grids whose clues fit the play area at no cell size are zoomed in play: thirty
# rows of twenty cells, every other row striped, and sixty by sixty with thirty
# numbers in every other line, as a text picture and as a puzzle file.
striped() {
    local rows=$1 cols=$2 r c line
    for r in $(seq 1 "$rows"); do
        line=""
        for c in $(seq 1 "$cols"); do
            if [ $((r % 2)) = 1 ] && [ $((c % 2)) = 1 ]; then line="${line}A"; else line="${line}."; fi
        done
        echo "$line"
    done
}
{ echo "A = 1"; striped 30 20; } >"$WORK/thirty.txt"
{ echo "A = 1"; striped 60 60; } >"$WORK/sixty.txt"
ones=$(printf '1,%.0s' $(seq 1 30)); ones=${ones%,}
{
    printf 'width 60\nheight 60\nrows\n'
    for r in $(seq 1 60); do if [ $((r % 2)) = 1 ]; then echo "$ones"; else echo 0; fi; done
    printf 'columns\n'
    for c in $(seq 1 60); do if [ $((c % 2)) = 1 ]; then echo "$ones"; else echo 0; fi; done
} >"$WORK/sixty.non"
for f in thirty.txt sixty.txt sixty.non; do
    expect "levelc: $f fits at no cell size and is zoomed" 0 "Size 11|cells \(rows x columns\)" \
        "$LEVELC" --colors "$TABLE" -o "$WORK/$f.rql" "$WORK/$f"
    expect "nonocheck proves $f" 0 "1 level checked, 0 failed" "$NONOCHECK" --colors "$TABLE" "$WORK/$f.rql"
done

# Binary input: a short message, not the bytes.
head -c 40000 /dev/urandom >"$WORK/noise.txt"
printf '\0' >>"$WORK/noise.txt"
expect "levelc: binary picture" 1 "not a text picture" "$LEVELC" --colors "$TABLE" -o "$WORK/noise.rql" "$WORK/noise.txt"
if [ "$(wc -c <"$WORK/out")" -gt 400 ]; then
    echo "FAIL levelc: binary picture: $(wc -c <"$WORK/out") bytes of message"; failures=$((failures + 1))
fi
{ printf 'A = '; head -c 30000 /dev/zero | tr '\0' 'x'; printf '\nA\n'; } >"$WORK/long.txt"
expect "levelc: a long junk value" 1 "needs numbers" "$LEVELC" --colors "$TABLE" -o "$WORK/long.rql" "$WORK/long.txt"
if [ "$(wc -c <"$WORK/out")" -gt 400 ]; then
    echo "FAIL levelc: a long junk value: $(wc -c <"$WORK/out") bytes of message"; failures=$((failures + 1))
fi
cp "$WORK/noise.txt" "$WORK/noise.rql"
expect "nonocheck: binary level" 1 "FAIL" "$NONOCHECK" --colors "$TABLE" "$WORK/noise.rql"
if [ "$(wc -c <"$WORK/out")" -gt 2000 ]; then
    echo "FAIL nonocheck: binary level: $(wc -c <"$WORK/out") bytes of message"; failures=$((failures + 1))
fi
printf 'level {\n' >"$WORK/braces.rql"
expect "nonocheck: unbalanced braces in plain words" 1 "braces do not balance" \
    "$NONOCHECK" --colors "$TABLE" "$WORK/braces.rql"

expect "nonocheck: --search abc" 2 "whole number" "$NONOCHECK" --search abc "$WORK/two.rql"
expect "nonocheck: --search -1" 2 "whole number" "$NONOCHECK" --search -1 "$WORK/two.rql"
expect "nonocheck: --search 0" 0 "solved" "$NONOCHECK" --colors "$TABLE" --search 0 "$WORK/two.rql"

# The examples in levelc --help and in the level pictures' README compile as they stand.
"$LEVELC" --help | sed -n 's/^                       //p' >"$WORK/help-example.txt"
expect "levelc --help: its example compiles" 0 "2 x 6, 2 colours" \
    "$LEVELC" --colors "$TABLE" -o "$WORK/help-example.rql" "$WORK/help-example.txt"
awk '/^```$/ { n++; next } n == 1' "$SRC/assets/levels/README.md" >"$WORK/readme-example.txt"
expect "assets/levels/README.md: its example compiles" 0 "colours" \
    "$LEVELC" --colors "$TABLE" -o "$WORK/readme-example.rql" "$WORK/readme-example.txt"

# Pictures and puzzle files read by levelc: every level it writes is proven by
# nonocheck, and a refused puzzle writes nothing.
FIXTURES=$SRC/tests/fixtures/import
for f in transparent.png photo.png photo.jpg house-goal.non house-no-goal.non house.xml; do
    expect "levelc reads $f" 0 "cells \(rows x columns\)" "$LEVELC" --colors "$TABLE" -o "$WORK/import/$f.rql" "$FIXTURES/$f"
    expect "nonocheck proves the level of $f" 0 "1 level checked, 0 failed" "$NONOCHECK" --colors "$TABLE" "$WORK/import/$f.rql"
done
expect "levelc refuses an ambiguous puzzle" 1 "more than one solution" \
    "$LEVELC" --colors "$TABLE" -o "$WORK/import/ambiguous.rql" "$FIXTURES/ambiguous.non"
[ -e "$WORK/import/ambiguous.rql" ] && { echo "FAIL levelc wrote a refused puzzle"; failures=$((failures + 1)); }

echo "$failures failed"
[ "$failures" = 0 ]
