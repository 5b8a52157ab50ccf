# SPDX-License-Identifier: GPL-2.0-or-later
# Read by cpack before it makes a package (CPACK_PROJECT_CONFIG_FILE).
#
# The packages' file times are the date of this version (the newest
# changelog entry's, packaging/CMakeLists.txt), unless SOURCE_DATE_EPOCH is
# set already (and not empty): cpack reads that variable from its own environment, so two
# runs of `cpack -G DEB`, on any day, make the same bytes.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "" AND CPACK_TIDEWICKER_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_TIDEWICKER_SOURCE_DATE_EPOCH})
endif()
