# SPDX-License-Identifier: GPL-2.0-or-later
# Turns one manual page source into roff and its gzip-compressed copy:
#   cmake -DSOURCE=man/NAME.1.scd -DOUTPUT=build/man/NAME.1 -DSCDOC=... -DGZIP=...
#         -DPROJECT_VERSION=1.0.0 -DSOURCE_DATE_EPOCH=SECONDS -P manpage.cmake
# @PROJECT_VERSION@ in the source becomes the project's version, and the
# page's date is SOURCE_DATE_EPOCH's (scdoc takes it from the environment,
# the day of the build otherwise).  scdoc's complaints come out with the
# source's file name and its line numbers.
configure_file(${SOURCE} ${OUTPUT}.scd @ONLY)
set(ENV{SOURCE_DATE_EPOCH} ${SOURCE_DATE_EPOCH})
execute_process(COMMAND ${SCDOC} INPUT_FILE ${OUTPUT}.scd OUTPUT_FILE ${OUTPUT}
  RESULT_VARIABLE status ERROR_VARIABLE complaint)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${SOURCE}: ${complaint}")
endif()
execute_process(COMMAND ${GZIP} -9 -n -c ${OUTPUT} OUTPUT_FILE ${OUTPUT}.gz RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OUTPUT}: gzip failed")
endif()
