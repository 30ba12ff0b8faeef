# CMake 3.25 reruns moc only when a file it already scanned changes, so a
# header added through a glob would never be moc'ed. When a target's list of
# sources changes, its moc stamp goes, and the next build scans again.
function(vandro_rescan_sources_on_change target)
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt")
  set(previous "")
  if(EXISTS "${list_file}")
    file(READ "${list_file}" previous)
  endif()
  if(NOT previous STREQUAL "${sources}")
    file(WRITE "${list_file}" "${sources}")
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
  endif()
endfunction()
