# Packs the payload archive with entry dates from one source, never from the files' own times
# (those are the moment of the checkout, and would make every build different):
# SOURCE_DATE_EPOCH when it is set, otherwise the date of the last commit that changed
# resources/payload/. vorn takes the date as UTC, so the archive is the same in every time zone.
# The archive is replaced only when its bytes change, so that an unchanged payload relinks
# nothing.
#
#   cmake -DVORN=<vorn> -DARCHIVE=<out> -DPAYLOAD_DIR=<dir> -DFILES=<a;b;...> -P pack_payload.cmake

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(date "$ENV{SOURCE_DATE_EPOCH}")
  if(NOT date MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a number of seconds since 1970 (UTC), "
                        "not \"${date}\"")
  endif()
else()
  find_program(git git)
  set(date "")
  if(git)
    execute_process(COMMAND ${git} log -1 --format=%ct -- .
      WORKING_DIRECTORY ${PAYLOAD_DIR}
      OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0)
      set(date "")
    endif()
  endif()
  if(NOT date MATCHES "^[0-9]+$")
    message(FATAL_ERROR
      "The payload's entry dates are the date of the last commit that changed "
      "resources/payload/, and ${PAYLOAD_DIR} has no git history to give it. Set "
      "SOURCE_DATE_EPOCH (seconds since 1970-01-01 UTC) to build from a tree without git.")
  endif()
endif()

execute_process(COMMAND ${VORN} create -m lzh -t ${date} ${ARCHIVE}.new ${FILES}
  WORKING_DIRECTORY ${PAYLOAD_DIR}
  COMMAND_ERROR_IS_FATAL ANY)
file(COPY_FILE ${ARCHIVE}.new ${ARCHIVE} ONLY_IF_DIFFERENT)
file(REMOVE ${ARCHIVE}.new)
