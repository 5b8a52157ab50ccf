# SPDX-License-Identifier: GPL-2.0-or-later
# The build of the Debian packages (-DTIDEWICKER_PACKAGE_BUILD=ON, as
# scripts/package.sh configures it), included by the top CMakeLists.txt
# before any target is defined:
#
# - Debian's build flags, from dpkg-buildflags with every hardening feature
#   (stack protector, _FORTIFY_SOURCE, format checks, relro and bind-now;
#   Debian's compiler makes position-independent executables by itself).
#   DEB_BUILD_MAINT_OPTIONS and DEB_*FLAGS_APPEND and the like in the
#   environment change them as for any Debian package;
# - the source and build directories mapped to fixed names in everything the
#   compiler writes (file names in the debug information, which the linker
#   hashes into the programs' build ID even though the packages strip the
#   information itself), so that the same source built in two directories
#   gives the same programs.
#
# The build type's own flags (-O3 -DNDEBUG for Release) come after these.
if(NOT TIDEWICKER_PACKAGE_BUILD)
  return()
endif()
if(TIDEWICKER_SANITIZE OR TIDEWICKER_TSAN OR TIDEWICKER_FUZZ)
  message(FATAL_ERROR "TIDEWICKER_PACKAGE_BUILD builds the programs as packaged, without sanitizers or fuzz targets")
endif()
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(FATAL_ERROR "dpkg-buildflags (Debian package dpkg-dev; scripts/setup.sh installs it) gives the package build its flags")
endif()

# dpkg-buildflags' own file name maps (fixfilepath, fixdebugpath) are left
# out: the maps below replace them, as options of their own, whatever the
# directories' names.
foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env
            "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath $ENV{DEB_BUILD_MAINT_OPTIONS}"
            ${DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE debian_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
string(APPEND CMAKE_C_FLAGS " ${debian_CPPFLAGS} ${debian_CFLAGS}")
string(APPEND CMAKE_CXX_FLAGS " ${debian_CPPFLAGS} ${debian_CXXFLAGS}")
foreach(kind EXE SHARED MODULE)
  string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${debian_LDFLAGS}")
endforeach()

# The compiler takes the last map that matches a file's name: the longer
# directory (the build tree, usually inside the source tree) goes last.  Both
# the names as given and with their symbolic links resolved, since the
# compiler sees both (its working directory is always resolved).
set(prefix_maps)
foreach(tree SOURCE BINARY)
  set(mapped_to .)
  if(tree STREQUAL BINARY)
    set(mapped_to ./build)
  endif()
  file(REAL_PATH ${CMAKE_${tree}_DIR} real_dir)
  foreach(dir IN ITEMS "${CMAKE_${tree}_DIR}" "${real_dir}")
    string(LENGTH "${dir}" length)
    math(EXPR length "100000 + ${length}")  # so that the text order is the length order
    list(APPEND prefix_maps "${length}:${dir}=${mapped_to}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES prefix_maps)
list(SORT prefix_maps)
list(TRANSFORM prefix_maps REPLACE "^[0-9]+:" "-ffile-prefix-map=")
add_compile_options(${prefix_maps})
message(STATUS "The package build's flags: ${CMAKE_CXX_FLAGS} ${prefix_maps}; linker:${CMAKE_EXE_LINKER_FLAGS}")
