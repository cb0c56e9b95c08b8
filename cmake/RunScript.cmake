# Runs one end-to-end script through the headless game and compares what it prints with the
# expected answers, byte for byte.
#
#   cmake -DEXECUTABLE=<shootout> -DSCRIPT=<x.script> -DEXPECTED=<x.expected> [-DWORK_DIR=<dir>]
#         -P RunScript.cmake
#
# The game runs inside WORK_DIR (files a script writes, such as screenshots, end up there), and
# its actual output is kept next to them as <name>.actual.

cmake_minimum_required(VERSION 3.25)

foreach(var EXECUTABLE SCRIPT EXPECTED)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "RunScript.cmake: ${var} is not set")
    endif()
endforeach()

get_filename_component(name "${SCRIPT}" NAME_WE)
if(NOT DEFINED WORK_DIR)
    set(WORK_DIR "${CMAKE_CURRENT_BINARY_DIR}/e2e/${name}")
endif()
file(MAKE_DIRECTORY "${WORK_DIR}")
set(actual_file "${WORK_DIR}/${name}.actual")

execute_process(
    COMMAND "${EXECUTABLE}" --headless --script "${SCRIPT}" --seed 1
    WORKING_DIRECTORY "${WORK_DIR}"
    OUTPUT_VARIABLE actual
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
file(WRITE "${actual_file}" "${actual}")

set(failure "")
if(NOT result STREQUAL "0")
    string(APPEND failure "shootout exited with '${result}'\n")
endif()

if(NOT EXISTS "${EXPECTED}")
    string(APPEND failure "no expected answers at ${EXPECTED}\n")
    string(APPEND failure "the game printed (kept in ${actual_file}):\n${actual}\n")
else()
    file(READ "${EXPECTED}" expected)
    if(NOT actual STREQUAL expected)
        string(APPEND failure "output differs from ${EXPECTED}\n")
        find_program(DIFF_PROGRAM diff)
        if(DIFF_PROGRAM)
            execute_process(
                COMMAND "${DIFF_PROGRAM}" -u --label expected --label actual "${EXPECTED}" "${actual_file}"
                OUTPUT_VARIABLE difference)
            string(APPEND failure "${difference}")
        else()
            string(APPEND failure "--- expected\n${expected}\n--- actual\n${actual}\n")
        endif()
        string(APPEND failure "(actual output kept in ${actual_file})\n")
    endif()
endif()

if(failure)
    if(NOT errors STREQUAL "")
        string(APPEND failure "stderr:\n${errors}\n")
    endif()
    # Printed as is: FATAL_ERROR text would be re-wrapped, which garbles the diff.
    message(NOTICE "${failure}")
    message(FATAL_ERROR "e2e ${name} failed")
endif()
message(STATUS "e2e ${name}: ok")
