#!/bin/sh
# wine_start.py with a `wine` of the test's own first on PATH, which plays the program: it
# fails the first FAILS starts at once and silently (exit status 1, nothing written), then
# does what the case asks. Checks what the launcher starts again, what it relays and what
# it hands over untouched.
set -u
launcher=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
mkdir bin
cat >bin/wine <<'WINE'
#!/bin/sh
n=$(($(cat starts 2>/dev/null || echo 0) + 1))
echo "$n" >starts
[ "$n" -le "${FAILS:-0}" ] && exit 1
case $1 in
    ok) printf 'out\n'; printf 'err\n' >&2 ;;
    fail-loudly) echo "a real fault" >&2; exit 3 ;;
    fail-quietly) exit 4 ;;
    slow-quiet) sleep 3; exit 1 ;;
    bytes) head -c 300000 /dev/urandom | tee sent ;;
    stdin) cat ;;
    # The program writes to standard output and tells whether that worked.
    to-stdout) printf 'bot\n' || { echo "cannot write" >&2; exit 3; } ;;
    kind) [ -p /dev/stdout ] && echo pipe; [ -f /dev/stdout ] && echo file; [ -S /dev/stdout ] && echo socket; exit 0 ;;
    terminated) kill -TERM $$ ;;
    killed) kill -KILL $$ ;;
    # Fails silently, and stops the launcher while it waits to start it again.
    stop-in-pause) (sleep 0.05; kill -TERM $PPID) & exit 1 ;;
    # Runs until it is stopped; a second start (only a fault starts one) ends at once.
    sleep) [ -s pid ] && exit 0; echo $$ >pid; exec sleep 30 ;;
esac
WINE
chmod +x bin/wine
PATH=$dir/bin:$PATH
export PATH
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# run FAILS ARGS...: the launcher with output to files, its log in retries.
run() {
    FAILS=$1
    export FAILS
    shift
    rm -f starts retries
    KOLVANE_WINE_RETRIES=$dir/retries "$launcher" "$@" >out 2>err
    status=$?
    retried=$(cat retries 2>/dev/null | wc -l)
}

# expect ARGS STATUS RETRIED STARTS: what run gave.
expect() {
    [ "$status" -eq "$2" ] || fail "$1: exit status $status, expected $2"
    [ "$retried" -eq "$3" ] || fail "$1: $retried retries logged, expected $3"
    [ "$(cat starts)" -eq "$4" ] || fail "$1: started $(cat starts) times, expected $4"
}

# Which starts are made again: args, silent failures first, status, retries, starts.
while read -r args fails want_status want_retried want_starts; do
    run "$fails" $args
    expect "$args after $fails silent failures" "$want_status" "$want_retried" "$want_starts"
done <<'CASES'
ok              0    0  0  1
ok              1    0  1  2
ok              2    0  2  3
ok              3    1  2  3
fail-loudly     0    3  0  1
fail-quietly    0    4  2  3
slow-quiet      0    1  0  1
terminated      0  143  0  1
killed          0  137  0  1
CASES

# A start made again writes its output once, and the log says what was started again.
run 2 ok
[ "$(cat out)" = out ] && [ "$(cat err)" = err ] || fail "a retried start's output: '$(cat out)' '$(cat err)'"
grep -q "^wine_start: ok: ended with exit status 1 after [0-9]* ms and wrote nothing; started again (2 of 3)$" retries ||
    fail "the log line: $(cat retries)"
# A start that fails every time says so on standard error.
run 3 ok
grep -q "^wine_start: ok: ended with exit status 1 after [0-9]* ms and wrote nothing, 3 times$" err ||
    fail "a start that never came up: $(cat err)"
# Without a log file the retries go to standard error.
rm -f starts
FAILS=1 "$launcher" ok 2>err >/dev/null
grep -q "started again (2 of 3)" err || fail "no retry on standard error without a log file"

# Through a pipe: every byte relayed, in order, and a pipe is what the program writes to.
export KOLVANE_WINE_RETRIES="$dir/retries"
rm -f starts
FAILS=1 "$launcher" bytes | cat >got
cmp -s got sent || fail "the bytes through the pipe are not the bytes written"
[ "$(FAILS=0 "$launcher" kind | cat)" = pipe ] || fail "standard output a pipe does not reach the program as a pipe"
[ "$(rm -f starts; FAILS=0 "$launcher" kind >k; cat k)" = file ] || fail "a file does not reach the program as it is"
# Standard input reaches the retried start whole.
rm -f starts
[ "$(printf 'abc\n' | FAILS=1 "$launcher" stdin)" = abc ] || fail "standard input did not reach the retried start"

# A full disk as standard output: the program itself sees the write fail.
if [ -w /dev/full ]; then
    rm -f starts
    FAILS=0 "$launcher" to-stdout >/dev/full 2>err
    [ $? -eq 3 ] && grep -q "cannot write" err || fail "a write to /dev/full did not fail in the program"
    # Its start still is made again when it fails silently: standard error is a file.
    run 1 to-stdout
    rm -f starts
    FAILS=1 KOLVANE_WINE_RETRIES=$dir/retries2 "$launcher" to-stdout >/dev/full 2>err
    [ $? -eq 3 ] && [ "$(cat starts)" -eq 2 ] || fail "a silent failure with standard output on /dev/full was not made again"
fi

# Stopped, the launcher passes the signal on to the program that runs, starts nothing again
# and ends by that signal: the case, the signal sent to the launcher once the program runs
# (- for none: the program sends it), the launcher's exit status.
while read -r args sig want_status; do
    rm -f starts pid
    FAILS=0 "$launcher" $args >out 2>err &
    launcher_pid=$!
    if [ "$sig" != - ]; then
        for _ in $(seq 50); do [ -s pid ] && break; sleep 0.1; done
        kill -"$sig" "$launcher_pid"
    fi
    wait "$launcher_pid"
    status=$?
    [ "$status" -eq "$want_status" ] && [ "$(cat starts)" -eq 1 ] && ! [ -s err ] ||
        fail "$args, stopped by $sig: exit status $status after $(cat starts) starts, expected $want_status after 1; $(cat err)"
done <<'CASES'
sleep          TERM  143
sleep          HUP   129
stop-in-pause  -     143
CASES

# Killed as ctest kills a test that runs too long, the launcher takes the program along.
rm -f starts pid
FAILS=0 "$launcher" sleep >/dev/null 2>&1 &
launcher_pid=$!
for _ in $(seq 50); do [ -s pid ] && break; sleep 0.1; done
kill -KILL "$launcher_pid"
wait "$launcher_pid" 2>/dev/null
sleep 0.5
# (once ended it may stay a zombie: nothing here reaps it)
if ps -o stat= -p "$(cat pid)" | grep -qv Z; then
    fail "the program outlived the launcher"
    kill "$(cat pid)"
fi
exit $failed
