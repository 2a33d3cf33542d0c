# kolvane_describe(SOURCE_DIR BASE OUT_TEXT OUT_BUILD): what a checkout of version BASE
# (X.Y.Z, as project() has it) builds. It builds the release BASE only at a commit tagged
# vBASE whose CHANGELOG.md has nothing under "Unreleased" and with no changes; anything
# else is a development build, named after a "+" (SemVer's build metadata, which orders
# nothing):
#   BASE+N.gHASH        N commits after the tag vBASE (or, before there is one, after the
#                       commit that set BASE in CMakeLists.txt), at commit HASH
#   BASE+N.gHASH.dirty  the same with changes that are not committed
#   BASE+dev            no git history to tell, and a changelog with unreleased entries
#   BASE                no git history, and a changelog with nothing unreleased
# OUT_BUILD is N (0 for the release and where there is no history). Works in script mode
# too. Only SOURCE_DIR's own history counts, not that of a folder it happens to sit in.

function(_kolvane_git source out)
  execute_process(COMMAND git -C ${source} ${ARGN}
    OUTPUT_VARIABLE text ERROR_QUIET RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    set(text "")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Whether the changelog lists anything under "## [Unreleased]" before the next version.
function(_kolvane_unreleased changelog out)
  set(${out} OFF PARENT_SCOPE)
  if(NOT EXISTS "${changelog}")
    return()
  endif()
  file(READ "${changelog}" text)
  if(NOT text MATCHES "(^|\n)## \\[Unreleased\\][^\n]*\n(.*)")
    return()
  endif()
  set(after "${CMAKE_MATCH_2}")
  string(FIND "${after}" "\n## [" next)
  if(next GREATER_EQUAL 0)
    string(SUBSTRING "${after}" 0 ${next} after)
  endif()
  if(after MATCHES "[^ \t\r\n]")
    set(${out} ON PARENT_SCOPE)
  endif()
endfunction()

function(kolvane_describe source base out_text out_build)
  _kolvane_unreleased("${source}/CHANGELOG.md" unreleased)
  _kolvane_git("${source}" top rev-parse --show-toplevel)
  if(top)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${source}" real_source)
    if(NOT top STREQUAL real_source)
      set(top "")
    endif()
  endif()
  if(NOT top)
    if(unreleased)
      set(${out_text} "${base}+dev" PARENT_SCOPE)
    else()
      set(${out_text} "${base}" PARENT_SCOPE)
    endif()
    set(${out_build} 0 PARENT_SCOPE)
    return()
  endif()

  _kolvane_git("${source}" head rev-parse HEAD)
  _kolvane_git("${source}" hash rev-parse --short=7 HEAD)
  _kolvane_git("${source}" tagged rev-parse -q --verify "refs/tags/v${base}^{commit}")
  _kolvane_git("${source}" changes status --porcelain)
  if(tagged)
    _kolvane_git("${source}" since rev-list --count "${tagged}..HEAD")
  else()
    string(REPLACE "." "[.]" pattern "VERSION ${base}")
    _kolvane_git("${source}" set log -1 --format=%H "-G${pattern}\\b" -- CMakeLists.txt)
    if(set)
      _kolvane_git("${source}" since rev-list --count "${set}..HEAD")
    else()
      _kolvane_git("${source}" since rev-list --count HEAD)
    endif()
  endif()
  if(tagged STREQUAL head AND NOT unreleased AND NOT changes)
    set(${out_text} "${base}" PARENT_SCOPE)
    set(${out_build} 0 PARENT_SCOPE)
    return()
  endif()
  set(text "${base}+${since}.g${hash}")
  if(changes)
    string(APPEND text ".dirty")
  endif()
  set(${out_text} "${text}" PARENT_SCOPE)
  set(${out_build} "${since}" PARENT_SCOPE)
endfunction()
