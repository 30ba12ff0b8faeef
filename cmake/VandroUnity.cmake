# Unity builds: a target's sources are compiled in batches, each batch one
# generated file that includes its sources. Most of a source's compile time
# goes to the headers it shares with its neighbours (Qt, QCoro, JSON) and
# to the inline code they emit; a batch pays for them once.
#
# The batch files include their sources by the path below an include folder
# of the target (never by absolute path), so a batch compiles to the same
# object in every checkout and the compiler cache serves a second clone.
option(VANDRO_UNITY_BUILD "Compile sources in batches" ON)

# vandro_unity_build(<target> <include folder> <sources per batch>)
# A source with compile definitions of its own is compiled alone.
function(vandro_unity_build target include_root batch_size)
  if(NOT VANDRO_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(batched "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_source_file_property(definitions "${source}" COMPILE_DEFINITIONS)
    if(definitions)
      continue()
    endif()
    list(APPEND batched "${source}")
  endforeach()
  list(SORT batched)
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()

  # Batches never cross a folder, so a source added to one folder leaves
  # the batches of the others, and their cached objects, as they are.
  set(folders "")
  foreach(source IN LISTS batched)
    get_filename_component(source_folder "${source}" DIRECTORY)
    list(APPEND folders "${source_folder}")
  endforeach()
  list(REMOVE_DUPLICATES folders)

  set(unity_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_unity")
  set(batch_files "")
  foreach(source_folder IN LISTS folders)
    set(members "")
    foreach(source IN LISTS batched)
      get_filename_component(parent "${source}" DIRECTORY)
      if(parent STREQUAL source_folder)
        list(APPEND members "${source}")
      endif()
    endforeach()
    list(LENGTH members size)
    # As many batches as the size asks for, filled evenly.
    math(EXPR batches "(${size} + ${batch_size} - 1) / ${batch_size}")
    file(RELATIVE_PATH folder_name "${include_root}" "${source_folder}")
    if(folder_name STREQUAL "")
      set(folder_name "root")
    endif()
    string(MAKE_C_IDENTIFIER "${folder_name}" folder_name)
    set(position 0)
    foreach(source IN LISTS members)
      math(EXPR batch "${position} * ${batches} / ${size}")
      file(RELATIVE_PATH relative "${include_root}" "${source}")
      string(APPEND content_${batch} "#include \"${relative}\"\n")
      math(EXPR position "${position} + 1")
    endforeach()
    math(EXPR last "${batches} - 1")
    foreach(batch RANGE ${last})
      set(batch_file "${unity_dir}/${folder_name}_${batch}.cpp")
      file(CONFIGURE OUTPUT "${batch_file}" CONTENT "${content_${batch}}")
      set(content_${batch} "")
      list(APPEND batch_files "${batch_file}")
    endforeach()
  endforeach()

  # The sources stay in the target (moc still scans them) but are compiled
  # only through their batch.
  set_source_files_properties(${batched} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${batch_files})
  # An included source counts as a header to g++, which then warns about
  # every coroutine frame that holds a type of the source's own.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()
