# scripts/run.sh after scripts/test.sh: test.sh leaves ORVANTA_WERROR=ON in the cache of
# build/release, which run.sh configures too, yet the program run.sh starts is built with
# warnings as warnings. The real run.sh runs in a scratch root on a stand-in project whose
# `orvanta` says what it was configured with.
#
# cmake -DSOURCE_DIR=... -DSCRATCH=... -P run_script_check.cmake

file(REMOVE_RECURSE ${SCRATCH})
file(COPY ${SOURCE_DIR}/scripts/run.sh DESTINATION ${SCRATCH}/scripts)
# The packages are not in question here, and a test must never install any.
file(WRITE ${SCRATCH}/scripts/install-deps.sh "exit 0\n")
file(WRITE ${SCRATCH}/CMakeLists.txt [=[
cmake_minimum_required(VERSION 3.20)
project(StandIn NONE)
option(ORVANTA_WERROR "" OFF)
set(ORVANTA_BENCH AUTO CACHE STRING "")
set(program ${CMAKE_BINARY_DIR}/app/orvanta)
file(WRITE ${program} "#!/bin/sh\necho \"built with ORVANTA_WERROR=${ORVANTA_WERROR}\"\n")
file(CHMOD ${program} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
add_custom_target(orvanta)
]=])

# As scripts/test.sh configures it.
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SCRATCH} -B ${SCRATCH}/build/release -G Ninja -DORVANTA_WERROR=ON
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the stand-in does not configure (${result}):\n${output}")
endif()

execute_process(COMMAND bash ${SCRATCH}/scripts/run.sh
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output MATCHES "built with ORVANTA_WERROR=OFF")
  message(FATAL_ERROR
    "after a configure with -DORVANTA_WERROR=ON, scripts/run.sh ended with ${result}:\n${output}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
