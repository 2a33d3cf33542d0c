# Shared by the scripts: messages, failing loudly, and installing missing Debian packages.

say() { printf '==> %s\n' "$*" >&2; }
die() { printf 'error: %s\n' "$*" >&2; exit 1; }

# ensure_packages PKG...: installs the Debian packages that are missing, with apt-get as
# root, through sudo otherwise, or else names the one command a person must run.
ensure_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
            apt=(sudo DEBIAN_FRONTEND=noninteractive apt-get)
        else
            die "missing packages; run: sudo apt-get install -y ${missing[*]}"
        fi
    fi
    say "installing ${missing[*]}"
    "${apt[@]}" update -qq >&2 || die "apt-get update failed"
    "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >&2 \
        || die "could not install: ${missing[*]}"
}

# The packages every build needs, and Debian's Python for the Windows tests' launcher and
# its test.
NATIVE_PACKAGES=(g++ cmake make libgtest-dev libpng-dev zlib1g-dev nlohmann-json3-dev python3)
# What the fuzz targets need beyond that: clang with libFuzzer and the sanitizers.
FUZZ_PACKAGES=(clang libclang-rt-dev)
# What scripts/release needs: the cross build (whose configuring reads GoogleTest's
# sources), git for the last commit's time, and Debian's Python for the zip.
RELEASE_PACKAGES=(cmake make g++-mingw-w64-x86-64 libz-mingw-w64-dev libgtest-dev nlohmann-json3-dev git
                  python3)

# How many jobs to build and test with at once: one per processor ("jobs" is the shell's).
build_jobs() { nproc 2>/dev/null || echo 2; }
