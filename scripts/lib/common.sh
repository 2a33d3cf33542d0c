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
# What the installer is built with: wixl, msitools (its tables and summary read back) and
# Debian's Python with olefile, which writes the summary's times and package code.
MSI_PACKAGES=(wixl msitools python3 python3-olefile)
# The cross build: the compilers and zlib for them (botinfo.exe's PNG), GoogleTest's
# sources (its configuring reads them), and git for the version and the last commit's time.
CROSS_PACKAGES=(cmake make g++-mingw-w64-x86-64 libz-mingw-w64-dev libgtest-dev nlohmann-json3-dev git)
# What scripts/release needs: the cross build, and the installer's tools (their Python
# writes the zip too).
RELEASE_PACKAGES=("${CROSS_PACKAGES[@]}" "${MSI_PACKAGES[@]}")

# What the browser page's build, tests and benchmark need beyond the native build's:
# Emscripten for the core in WebAssembly (it brings Node.js) and Chromium for the page.
WEB_PACKAGES=(emscripten chromium)

# How many jobs to build and test with at once: one per processor ("jobs" is the shell's).
build_jobs() { nproc 2>/dev/null || echo 2; }

# node and npm, from Debian when the machine has none of its own.
ensure_node() {
    if command -v node >/dev/null && command -v npm >/dev/null; then return 0; fi
    ensure_packages nodejs npm
}

# The page's test and benchmark tools, exactly as web/package-lock.json pins them.
ensure_web_modules() {
    ensure_node
    (cd web && npm ci --no-audit --no-fund --loglevel=error >&2) || die "npm ci in web/ failed"
}

# The browser page in build/web/site, and the native botinfo the tests compare it with.
build_web() {
    ensure_packages "${NATIVE_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
    ensure_node
    say "web build (build/web/site)"
    cmake --preset web >/dev/null
    cmake --build --preset web -j "$(build_jobs)" >/dev/null || die "the web build failed"
    say "native botinfo, to compare the page with"
    cmake --preset native >/dev/null
    cmake --build --preset native --target botinfo reader_case_files -j "$(build_jobs)" >/dev/null \
        || die "the native build failed"
}
