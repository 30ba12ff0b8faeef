# Where `cmake --install` puts the program and its library.
include(GNUInstallDirs)

# App is the program's own library, not one for other programs to link: it
# goes into a folder of its own, not the system's library folder.
set(VANDRO_INSTALL_LIBDIR "${CMAKE_INSTALL_LIBDIR}/vandro")
set(VANDRO_INSTALL_FULL_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}/vandro")

# Installs a program that finds App relative to its own folder, wherever the
# prefix is moved. The run path is taken between the full folders: either
# may be given absolute.
function(vandro_install_program target)
  file(RELATIVE_PATH libdir_from_bindir "${CMAKE_INSTALL_FULL_BINDIR}" "${VANDRO_INSTALL_FULL_LIBDIR}")
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${libdir_from_bindir}")
  install(TARGETS ${target} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endfunction()

# Installs a file gzipped as Debian keeps documents: the most compression and
# no name or time in the header, so every build gives the same bytes.
find_program(VANDRO_GZIP gzip REQUIRED)
function(vandro_install_gzipped source destination)
  get_filename_component(source "${source}" ABSOLUTE)
  get_filename_component(name "${source}" NAME)
  set(gzipped "${CMAKE_CURRENT_BINARY_DIR}/${name}.gz")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
  execute_process(COMMAND "${VANDRO_GZIP}" -9n -c "${source}" OUTPUT_FILE "${gzipped}" COMMAND_ERROR_IS_FATAL ANY)
  install(FILES "${gzipped}" DESTINATION "${destination}")
endfunction()
