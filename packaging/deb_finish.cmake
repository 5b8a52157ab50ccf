# SPDX-License-Identifier: GPL-2.0-or-later
# Run by cpack once every package's files are installed in its staging
# directory and stripped, before the packages are made
# (CPACK_PRE_BUILD_SCRIPTS), as Debian's own build finishes a package:
#
# - the compiler's identification (the ELF section .comment) is taken out
#   of every program and module;
# - dpkg-shlibdeps works out each package's Depends from the libraries its
#   programs and modules link, added to the Depends the package sets itself.
#
# cpack's own dpkg-shlibdeps run stays off: it would also give a package
# with a shared object below /usr/lib maintainer scripts that call
# ldconfig, which the display modules, private to the programs in
# /usr/lib/tidewicker/, do not need.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
find_program(OBJCOPY NAMES objcopy REQUIRED)
find_program(DPKG_SHLIBDEPS NAMES dpkg-shlibdeps)
if(NOT DPKG_SHLIBDEPS)
  message(FATAL_ERROR "dpkg-shlibdeps (Debian package dpkg-dev; scripts/setup.sh installs it) works out the packages' Depends")
endif()

# The ELF files below `root`, in a fixed order.
function(elf_files_below root result)
  file(GLOB_RECURSE files LIST_DIRECTORIES false "${root}/*")
  list(SORT files)
  set(elf)
  foreach(file IN LISTS files)
    if(NOT IS_SYMLINK "${file}")
      file(READ "${file}" magic LIMIT 4 HEX)
      if(magic STREQUAL "7f454c46")
        list(APPEND elf "${file}")
      endif()
    endif()
  endforeach()
  set(${result} "${elf}" PARENT_SCOPE)
endfunction()

foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  elf_files_below("${CPACK_TEMPORARY_DIRECTORY}/${component}" elf)
  if(NOT elf)
    continue()
  endif()
  foreach(file IN LISTS elf)
    execute_process(COMMAND "${OBJCOPY}" --remove-section=.comment "${file}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()

  # dpkg-shlibdeps looks for a debian/control where it runs.
  set(work "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps-${component}")
  file(MAKE_DIRECTORY "${work}/debian")
  file(TOUCH "${work}/debian/control")
  execute_process(COMMAND "${DPKG_SHLIBDEPS}" -O ${elf}
    WORKING_DIRECTORY "${work}" RESULT_VARIABLE status OUTPUT_VARIABLE substvars ERROR_VARIABLE complaints)
  if(NOT status EQUAL 0 OR NOT substvars MATCHES "shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "dpkg-shlibdeps failed for the package's component ${component}:\n${complaints}")
  endif()
  set(libraries "${CMAKE_MATCH_1}")
  string(TOUPPER "${component}" variable)
  set(variable CPACK_DEBIAN_${variable}_PACKAGE_DEPENDS)
  if(${variable})
    set(${variable} "${${variable}}, ${libraries}")
  else()
    set(${variable} "${libraries}")
  endif()
  message(STATUS "Depends of the component ${component}: ${${variable}}")
endforeach()
