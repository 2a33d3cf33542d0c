#!/bin/sh
# botinfo --write as a script uses it: the file it writes, --from a bot file or JSON (a pipe
# included), --force, and the exit status: 0 written, 1 the --from file cannot be opened,
# 2 usage, a bad setting or JSON, or a record no bot file gives, 3 OUT cannot be written.
# Whatever fails leaves OUT as it was and no temporary file behind.
set -u
botinfo=$1
examples=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failed=0

fail() {
    echo "FAIL: $*"
    failed=1
}

# expect_status STATUS ARGS...: runs botinfo, its output in out and err.
expect_status() {
    want=$1
    shift
    "$botinfo" "$@" >out 2>err
    got=$?
    [ "$got" -eq "$want" ] || { fail "botinfo $*: exit status $got, expected $want"; cat err; }
}

expect_err() {
    grep -qF -- "$1" err || { fail "stderr lacks '$1':"; cat err; }
}

# Bolt, from scratch. The expected file, line by line, each ending in CR LF.
crlf() { printf '%s\r\n' "$@"; }
crlf "// made by botinfo --write, kolvane $("$botinfo" --version | sed 's/.* //')" \
    'wait;name=' 'wait;impulse 66' 'wait;impulse 111' 'wait;impulse 108' 'wait;impulse 116' \
    'wait;impulse_0' 'wait;shirt=' 'wait;impulse 4' 'wait;pants=' 'wait;rand' \
    'wait;teamshirt=' 'wait;rand' 'wait;skin=' 'wait;impulse 0' 'wait;qwskin=' \
    'wait;impulse 98' 'wait;impulse 97' 'wait;impulse 115' 'wait;impulse 101' 'wait;impulse_0' \
    'wait;skill=' 'wait;impulse 150' 'wait;addbot' >expected.bot
expect_status 0 --write bolt.bot name=Bolt shirt=red pants=random teamshirt=rand skill=150 \
    skin=0 qwskin=base
cmp -s bolt.bot expected.bot || fail "bolt.bot is not the expected text"
[ ! -s out ] && [ ! -s err ] || fail "--write to a file prints nothing"
expect_status 0 --check bolt.bot
[ "$(cat out)" = "bolt.bot: no findings" ] || fail "--check on bolt.bot: $(cat out)"
# The example file's record, written again, is the same file.
expect_status 0 --write from-example.bot --from "$examples/Bolt.bot"
cmp -s from-example.bot expected.bot || fail "--from examples/Bolt.bot does not give its canonical form"

# Round trips: --json through a pipe, the JSON in a file, a bot file on standard input.
"$botinfo" --json bolt.bot | "$botinfo" --write piped.bot --from - || fail "--json | --write --from - failed"
cmp -s piped.bot bolt.bot || fail "--json | --write --from - changed the bot"
"$botinfo" --json bolt.bot >bolt.json
expect_status 0 --write - --from bolt.json
cmp -s out bolt.bot || fail "--from a JSON file, to standard output, changed the bot"
"$botinfo" --write - --from - <"$examples/Bolt.bot" >out 2>err || fail "a bot file on standard input"
cmp -s out bolt.bot || fail "a bot file on standard input does not give its canonical form"

# One setting changed.
expect_status 0 --write faster.bot --from bolt.bot skill=180
"$botinfo" --json faster.bot | grep -q '"Skill":180,"SkillSet":-1' || fail "skill=180 did not change the skill"
[ "$("$botinfo" --json faster.bot | sed 's/"Skill":180/"Skill":150/; s/faster/bolt/')" = \
  "$("$botinfo" --json bolt.bot)" ] || fail "skill=180 changed more than the skill"

# An existing file, the --from file included, is replaced only with --force.
cp bolt.bot kept.bot
expect_status 2 --write kept.bot skill=1
expect_err "botinfo: 'kept.bot' exists (use --force to replace it)"
cmp -s kept.bot bolt.bot || fail "kept.bot changed without --force"
expect_status 2 --write kept.bot --from kept.bot skill=1
expect_err "botinfo: 'kept.bot' is the --from file (use --force to replace it)"
ln -s kept.bot link.bot
expect_status 2 --write kept.bot --from link.bot
expect_err "'kept.bot' is the --from file"
expect_status 0 --write kept.bot --from kept.bot --force skill=1
"$botinfo" --json kept.bot | grep -q '"Skill":1,' || fail "--force did not replace the --from file"

# Wrong input: nothing is written.
expect_status 2 --write new.bot shirt=purple-ish
expect_err "botinfo: shirt=purple-ish: shirt= takes 0..13 or the colour's caption"
expect_status 2 --write new.bot namecodes=65,0,66
expect_err "botinfo: no bot file gives this record, so none is written: NameCodes holds 66 at code 3"
printf '{"Shirt": 20}' >high.json
expect_status 2 --write new.bot --from high.json
expect_err "no bot file gives this record, so none is written: Shirt is 20"
printf '{"Shirt": 3,' | "$botinfo" --write new.bot --from - 2>err
[ $? -eq 2 ] || fail "malformed JSON on standard input: not exit status 2"
expect_err "botinfo: standard input: not JSON: parse error at line 1, column 13"
printf '{"Skill": "high"}' >typed.json
expect_status 2 --write new.bot --from typed.json
expect_err "botinfo: 'typed.json': Skill takes a whole number -32768..32767, not \"high\""
expect_status 1 --write new.bot --from missing.bot
expect_err "botinfo: cannot open 'missing.bot': there is no such file"
[ ! -e new.bot ] || fail "new.bot was written after a failure"

# What --from tells for JSON: after a UTF-8 byte-order mark, in UTF-16 with its mark (as
# Windows PowerShell writes "botinfo --json a.bot > a.json"), after any amount of white
# space; JSON beginning with "[" is JSON too. What only looks like white space is named.
printf '\357\273\277{"Skill": 7, "SkillSet": -1}' >bom.json
expect_status 0 --write - --from bom.json
grep -q '^wait;impulse 7' out || fail "JSON after a UTF-8 byte-order mark lost its skill"
for order in LE BE; do
    if [ $order = LE ]; then printf '\377\376' >utf16.json; else printf '\376\377' >utf16.json; fi
    printf '{"Skill": 9, "SkillSet": -1, "FileName": "\303\251"}' | iconv -f UTF-8 -t UTF-16$order >>utf16.json
    expect_status 0 --write - --from utf16.json
    grep -q '^wait;impulse 9' out || fail "UTF-16$order JSON was not read as JSON"
done
{ head -c 70000 /dev/zero | tr '\0' ' '; printf '\r\n{"Skill": 11, "SkillSet": -1}'; } >spaced.json
expect_status 0 --write - --from spaced.json
grep -q '^wait;impulse 11' out || fail "JSON after 70,000 blanks was not read as JSON"
for space in '\013' '\014' '\302\240' '\240'; do
    printf "$space"'{"Skill": 12, "SkillSet": -1}' >odd-space.json
    expect_status 2 --write - --from odd-space.json
    expect_err "botinfo: 'odd-space.json': not JSON: parse error at line 1, column 1"
done
printf '[]' >array.json
expect_status 2 --write - --from array.json
expect_err "botinfo: 'array.json': not a JSON object as botinfo --json prints it, but []"
# At most 1 MiB of JSON: the object padded to exactly that is read, one byte more is not.
pad=$((1024 * 1024 - 2))
{ printf '{'; head -c $pad /dev/zero | tr '\0' ' '; printf '}'; } >limit.json
expect_status 0 --write - --from limit.json
{ printf '{'; head -c $((pad + 1)) /dev/zero | tr '\0' ' '; printf '}'; } >over.json
expect_status 2 --write - --from over.json
expect_err "botinfo: 'over.json' holds more than 1024 KiB of JSON"
# JSON nested deeper than a record is refused with a message, however deep: no crash.
head -c 140000 /dev/zero | tr '\0' '[' >deep.json
expect_status 2 --write - --from deep.json
expect_err "botinfo: 'deep.json': JSON nested deeper than 32 levels"
yes '{"Shirt":' | head -n 15000 | tr -d '\n' >deep-objects.json
expect_status 2 --write - --from deep-objects.json
expect_err "botinfo: 'deep-objects.json': JSON nested deeper than 32 levels"
# --from-kind says what FILE is when its first character would say otherwise.
crlf '{ a comment' 'wait;skill=' 'wait;impulse 13' 'wait;addbot' >brace.bot
expect_status 2 --write - --from brace.bot
expect_status 0 --write - --from brace.bot --from-kind bot
grep -q '^wait;impulse 13' out || fail "--from-kind bot did not read the bot file"
expect_status 2 --write - --from bolt.bot --from-kind json
expect_err "botinfo: 'bolt.bot': not JSON"
expect_status 2 --write - --from-kind bot
expect_err "--from-kind goes with --from"

# Usage.
expect_status 2 --write
expect_status 2 --write a.bot --write b.bot
expect_err "'--write' is given more than once"
expect_status 2 --write a.bot --from x.bot --from y.bot
expect_status 2 --write a.bot --force --force
expect_status 2 --write a.bot --json
expect_err "--write and --json do not go together"
expect_status 2 --write --force a.bot
expect_err "--write needs a file name, not the option '--force'"
expect_status 2 --write a.bot bolt.bot
expect_err "'bolt.bot' is no SETTING=VALUE"
# OUT forgotten, or empty: a usage error, not a file named after the setting.
expect_status 2 --write name=x
expect_err "'name=x' looks like a setting, not the OUT of --write (write ./name=x for a file of that name)"
[ ! -e name=x ] || fail "--write name=x made a file"
expect_status 2 --write '' name=x
expect_err "--write needs a file name, not ''"
expect_status 0 --write ./name=x name=x
[ -e name=x ] || fail "--write ./name=x made no file"
rm -f name=x
# A usage error gives the usage lines and where to read more, not the whole help.
expect_status 2 --write a.bot --bogus
expect_err "usage: botinfo"
expect_err "Run 'botinfo --help' for more."
! grep -q "^Settings of --write" err || fail "a usage error prints the whole help"
expect_status 0 --write a.bot --help
grep -q '^  name=TEXT' out || fail "--write --help lists no settings"
[ ! -e a.bot ] || fail "a.bot was written on wrong usage"

# OUT that cannot be written.
expect_status 3 --write no-such-folder/a.bot
expect_err "botinfo: cannot write 'no-such-folder/a.bot': "
mkdir folder
expect_status 2 --write folder --force
expect_err "botinfo: 'folder' is a folder, not a file"
if [ -w /dev/full ]; then
    "$botinfo" --write - name=Bolt >/dev/full 2>err
    [ $? -eq 3 ] || fail "a failing standard output is not exit status 3"
    expect_err "cannot write the bot file to standard output"
    [ "$(grep -c 'standard output' err)" -eq 1 ] || { fail "the failing standard output is not told once:"; cat err; }
fi

# No temporary file is left behind.
leftovers=$(ls -A | grep '\.tmp$')
[ -z "$leftovers" ] || fail "temporary files left: $leftovers"
exit $failed
