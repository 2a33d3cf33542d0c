#!/bin/sh
# botinfo --check FILE...: one report per file, in order, and the exit status: 0 without a
# warning, 1 with a warning or a file that cannot be opened, 2 on wrong usage.
set -u
botinfo=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'wait;shirt=\r\nwait;impulse 4\r\nwait;addbot\r\n' > "$dir/clean.bot"
printf 'wait;shirt=\r\nwait;impulse 20\r\nwait;addbot\r\n' > "$dir/broken.bot"
printf 'wait;name=\r\nwait;impulse 7\r\nwait;impulse_0\r\nwait;addbot\r\n' > "$dir/note.bot"
failed=0

expect_status() {
    want=$1
    shift
    "$botinfo" "$@" > "$dir/out" 2>&1
    got=$?
    if [ "$got" -ne "$want" ]; then
        echo "botinfo $*: exit status $got, expected $want"
        cat "$dir/out"
        failed=1
    fi
}

expect_status 0 --check "$dir/clean.bot"
expect_status 0 --check "$dir/note.bot"
expect_status 1 --check "$dir/clean.bot" "$dir/broken.bot"
expect_status 1 --check "$dir/missing.bot" "$dir/clean.bot"
expect_status 1 --check "$dir"
expect_status 2 --check
expect_status 2 --check --json "$dir/clean.bot"
expect_status 2 --check --no-such-option "$dir/clean.bot"

"$botinfo" --check "$dir/broken.bot" "$dir/missing.bot" "$dir/clean.bot" > "$dir/out" 2>&1
expected="$dir/broken.bot:2: warning:
$dir/broken.bot: 1 warning
$dir/missing.bot: error: cannot open the file: there is no such file
$dir/missing.bot: 1 error
$dir/clean.bot: no findings"
got=$(sed 's/\(: warning:\).*/\1/' "$dir/out")
if [ "$got" != "$expected" ]; then
    printf 'botinfo --check printed:\n%s\nexpected (messages cut):\n%s\n' "$(cat "$dir/out")" "$expected"
    failed=1
fi
exit $failed
