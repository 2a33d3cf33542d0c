# The Windows side under Wine: packages, a private X display and Wine prefixes. Shared by
# scripts/test, scripts/view and scripts/bench-startup; needs common.sh.

# The cross build, Wine (with its own fonts, for the title bar's buttons), a display without
# a screen, a stand-in for Verdana, the screenshot tool, and the installer's tools (the tests
# install it), whose Python runs the launcher too.
WINDOWS_PACKAGES=("${CROSS_PACKAGES[@]}" wine64 wine fonts-wine xvfb fonts-dejavu-core imagemagick
                  "${MSI_PACKAGES[@]}")

# The Wine DLLs turned off in our prefixes: no Mono or Gecko install dialogs (they would
# block for good), and no Linux desktop files or MIME types made from the file types our
# program registers. Given to wine in WINEDLLOVERRIDES and kept in the prefix's registry.
WINE_OFF=(mscoree mshtml winemenubuilder.exe)

# The cross build's emulator, which starts the Windows programs in the tests.
WINE_START=scripts/lib/wine_start.py

XVFB_PID=
WINE_LOG=/dev/null

# start_xvfb WORKDIR: starts a private Xvfb (1024 x 768, 24 bits) and exports DISPLAY. The
# display is :$KOLVANE_DISPLAY when that is set, otherwise the first free one.
start_xvfb() {
    local workdir=$1 number=() n
    [ -n "${KOLVANE_DISPLAY:-}" ] && number=(":$KOLVANE_DISPLAY")
    : >"$workdir/display"
    # Xvfb writes its display number to the file once it accepts clients.
    Xvfb "${number[@]}" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
        3>"$workdir/display" >"$workdir/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        n=$(cat "$workdir/display")
        [ -n "$n" ] && break
        if ! kill -0 "$XVFB_PID" 2>/dev/null; then
            XVFB_PID=
            die "Xvfb did not start: $(cat "$workdir/xvfb.log")"
        fi
        sleep 0.1
    done
    [ -n "$n" ] || die "Xvfb did not come up"
    export DISPLAY=":$n"
}

# stop_xvfb: ends the Xvfb that start_xvfb started.
stop_xvfb() {
    [ -n "$XVFB_PID" ] || return 0
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
}

# use_prefix DIR: every later wine command works in the Wine prefix DIR; the output of
# Wine's helpers goes to wine.log beside it.
use_prefix() {
    local off
    off=$(IFS=,; echo "${WINE_OFF[*]}")
    export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="$off="
    WINE_LOG="$(dirname "$1")/wine.log"
}

# wine_reg KEY NAME TYPE DATA: sets one registry value in the prefix. Right after wineboot,
# while Wine's services are still settling, a first try can fail: it gets three.
wine_reg() {
    local try
    for try in 1 2 3; do
        wine reg add "$1" /v "$2" /t "$3" /d "$4" /f >>"$WINE_LOG" 2>&1 && return 0
        sleep 1
    done
    die "wine reg add $1 $2 failed (see $WINE_LOG)"
}

# boot_prefix: makes the prefix (or brings it up to date). The helpers' output goes to a
# file: Wine's background processes would otherwise hold on to our output pipes, and
# whoever reads them (ctest) would wait for good.
boot_prefix() {
    mkdir -p "$WINEPREFIX"
    wineboot -i >>"$WINE_LOG" 2>&1 || die "wineboot failed (see $WINE_LOG)"
    # The overrides also for programs started without our environment.
    local dll
    for dll in "${WINE_OFF[@]}"; do wine_reg 'HKCU\Software\Wine\DllOverrides' "$dll" REG_SZ ''; done
    # Debian's Wine does not find the TrueType fonts of fonts-wine by itself: the title bar
    # needs Marlett for its close box and Tahoma for its caption.
    local font fonts="$WINEPREFIX/drive_c/windows/Fonts"
    mkdir -p "$fonts"
    for font in marlett.ttf tahoma.ttf tahomabd.ttf; do
        if [ -f "/usr/share/wine/fonts/$font" ]; then cp "/usr/share/wine/fonts/$font" "$fonts/"; fi
    done
    # Wine has no Verdana: DejaVu Sans comes closest.
    wine_reg 'HKCU\Software\Wine\Fonts\Replacements' Verdana REG_SZ 'DejaVu Sans'
}

# keep_desktop WINRUN: starts the prefix's wineserver afresh and keeps it, Wine's services
# and its desktop running until stop_prefix, all with their output in the log. Started by
# a test instead, they would hold on to its output and ctest would wait for them; kept,
# they spare every program the time to start them (Wine closes an unused desktop after a
# second), and the tests a wineserver on its way out, which fails starts at once. WINRUN
# is winrun.exe, which holds the desktop; both go through the launcher, as these starts
# can fail as any other.
keep_desktop() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    wineserver -p >>"$WINE_LOG" 2>&1 || die "wineserver did not start (see $WINE_LOG)"
    "$WINE_START" "$1" --hold-desktop >>"$WINE_LOG" 2>&1 &
    local hold=$!
    "$WINE_START" "$1" --desktop >>"$WINE_LOG" 2>&1 || die "Wine's desktop did not come up (see $WINE_LOG)"
    kill -0 "$hold" 2>/dev/null || die "nothing holds Wine's desktop (see $WINE_LOG)"
}

# warm_up TEST.exe: lists the tests of a test program through the launcher, as ctest will,
# and stops the run with a clear message when even that cannot be done. Right after
# wineboot, or a new wineserver, Wine now and then fails a start at once; this start
# finds a prefix that has settled, or shows the one the tests could not use.
warm_up() {
    "$WINE_START" "$1" --gtest_list_tests >>"$WINE_LOG" 2>&1 ||
        die "Wine cannot start $1 (see $WINE_LOG)"
}

# prefix_for_tests: settings that make a display without a window manager repeatable: no
# crash dialog to hang on, 96 DPI, and windows that Wine frames itself and lets go at once.
prefix_for_tests() {
    wine_reg 'HKCU\Software\Wine\WineDbg' ShowCrashDialog REG_DWORD 0
    wine_reg 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD 96
    wine_reg 'HKCU\Software\Wine\X11 Driver' Managed REG_SZ N
}

# stop_prefix: ends the prefix's wineserver and every Wine process in it.
stop_prefix() {
    [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] || return 0
    wineserver -k >/dev/null 2>&1 || true
}
