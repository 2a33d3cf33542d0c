# Which folders of the tree are portable. A file's folder says whether it is: the portable
# folders build natively too (botinfo, the tests, the fuzzers; the browser page's calls, to
# WebAssembly) and include nothing of the Win32 API or of the Windows folders, which
# tests/layout/check_layout.cmake checks against these same lists.
#   KOLVANE_CORE_FOLDERS      every source in them goes into the core library, kolvane_core
#   KOLVANE_PORTABLE_FOLDERS  those, the check engine, the page's calls and the tests' helpers
#   KOLVANE_WINDOWS_FOLDERS   the Windows program, the shell extension and their toolkit
set(KOLVANE_CORE_FOLDERS src/bot src/glyphs src/preview src/text)
set(KOLVANE_PORTABLE_FOLDERS ${KOLVANE_CORE_FOLDERS} src/check web/core tests/support)
set(KOLVANE_WINDOWS_FOLDERS src/window src/win32 src/association src/shellext src/startup)
