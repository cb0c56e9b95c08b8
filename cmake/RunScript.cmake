# Runs one end-to-end script through the headless game and compares the transcript of the run with
# the expected one, byte for byte.
#
#   cmake -DEXECUTABLE=<shootout> -DSCRIPT=<x.script> -DEXPECTED=<x.expected> [-DWORK_DIR=<dir>]
#         -P RunScript.cmake
#
# A transcript has one line per command of the script: the command as written (without its comment),
# " -> ", and the game's answer to it. A difference thus names the command whose answer changed.
# The game runs inside WORK_DIR (files a script writes, such as screenshots, end up there), and the
# actual transcript is kept next to them as <name>.actual. With SHOOTOUT_E2E_UPDATE=1 in the
# environment the actual transcript is written over the expected one instead of compared with it.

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

# CMake lists split at ';' and keep '[...]' together: both are swapped for control characters while
# the text is handled line by line, and swapped back when a line is written.
string(ASCII 1 semicolon_mark)
string(ASCII 2 open_mark)
string(ASCII 3 close_mark)
function(split_lines text out)
    string(REPLACE ";" "${semicolon_mark}" text "${text}")
    string(REPLACE "[" "${open_mark}" text "${text}")
    string(REPLACE "]" "${close_mark}" text "${text}")
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REGEX REPLACE "\n$" "" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# The lines the game answers: what is left of a line before any '#', when that is not blank.
file(READ "${SCRIPT}" script_text)
split_lines("${script_text}" script_lines)
set(commands "")
foreach(line IN LISTS script_lines)
    string(FIND "${line}" "#" comment)
    if(comment GREATER_EQUAL 0)
        string(SUBSTRING "${line}" 0 ${comment} line)
    endif()
    string(STRIP "${line}" line)
    if(NOT line STREQUAL "")
        list(APPEND commands "${line}")
    endif()
endforeach()

execute_process(
    COMMAND "${EXECUTABLE}" --headless --script "${SCRIPT}" --seed 1
    WORKING_DIRECTORY "${WORK_DIR}"
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)

# Commands past a 'quit' (or a crash) get "(no answer)"; answers beyond the commands "(no command)".
split_lines("${output}" answers)
if(output STREQUAL "")
    set(answers "")
endif()
list(LENGTH commands command_count)
list(LENGTH answers answer_count)
set(actual "")
set(i 0)
while(i LESS command_count OR i LESS answer_count)
    set(command "(no command)")
    set(answer "(no answer)")
    if(i LESS command_count)
        list(GET commands ${i} command)
    endif()
    if(i LESS answer_count)
        list(GET answers ${i} answer)
    endif()
    string(APPEND actual "${command} -> ${answer}\n")
    math(EXPR i "${i} + 1")
endwhile()
string(REPLACE "${semicolon_mark}" ";" actual "${actual}")
string(REPLACE "${open_mark}" "[" actual "${actual}")
string(REPLACE "${close_mark}" "]" actual "${actual}")
file(WRITE "${actual_file}" "${actual}")

set(failure "")
if(NOT result STREQUAL "0")
    string(APPEND failure "shootout exited with '${result}'\n")
endif()

if("$ENV{SHOOTOUT_E2E_UPDATE}" STREQUAL "1" AND NOT failure)
    file(WRITE "${EXPECTED}" "${actual}")
    message(STATUS "e2e ${name}: wrote ${EXPECTED}")
elseif(NOT EXISTS "${EXPECTED}")
    string(APPEND failure "no expected transcript at ${EXPECTED}\n")
    string(APPEND failure "the run gave (kept in ${actual_file}):\n${actual}\n")
else()
    file(READ "${EXPECTED}" expected)
    if(NOT actual STREQUAL expected)
        string(APPEND failure "transcript differs from ${EXPECTED}\n")
        find_program(DIFF_PROGRAM diff)
        if(DIFF_PROGRAM)
            execute_process(
                COMMAND "${DIFF_PROGRAM}" -u --label expected --label actual "${EXPECTED}" "${actual_file}"
                OUTPUT_VARIABLE difference)
            string(APPEND failure "${difference}")
        else()
            string(APPEND failure "--- expected\n${expected}\n--- actual\n${actual}\n")
        endif()
        string(APPEND failure "(actual transcript kept in ${actual_file})\n")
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
