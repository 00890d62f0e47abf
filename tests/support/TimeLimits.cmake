# cmake -DCTEST=<ctest> -DBUILD=<build folder> -DLONGEST=<seconds> -P TimeLimits.cmake
# Fails, naming them, on the tests of the build that have no time limit or one
# longer than LONGEST seconds: such a test, should it hang, would hold the
# whole suite for ctest's default of 25 minutes before anything failed.

execute_process(COMMAND ${CTEST} --show-only=json-v1 WORKING_DIRECTORY ${BUILD}
                OUTPUT_VARIABLE listing RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
    message(FATAL_ERROR "ctest could not list the tests of ${BUILD}")
endif()

string(JSON count LENGTH "${listing}" tests)
if(count EQUAL 0)
    message(FATAL_ERROR "ctest lists no tests in ${BUILD}")
endif()
math(EXPR last "${count} - 1")
set(unlimited "")
foreach(test RANGE ${last})
    string(JSON name GET "${listing}" tests ${test} name)
    set(limit 0)
    string(JSON properties ERROR_VARIABLE none LENGTH "${listing}" tests ${test} properties)
    if(NOT none)
        foreach(property RANGE ${properties})
            if(property EQUAL properties)
                break()
            endif()
            string(JSON key GET "${listing}" tests ${test} properties ${property} name)
            if(key STREQUAL "TIMEOUT")
                string(JSON limit GET "${listing}" tests ${test} properties ${property} value)
            endif()
        endforeach()
    endif()
    if(NOT limit GREATER 0 OR limit GREATER LONGEST)
        list(APPEND unlimited "${name} (TIMEOUT ${limit})")
    endif()
endforeach()

if(unlimited)
    list(JOIN unlimited "\n  " shown)
    message(FATAL_ERROR "Tests without a time limit of 1 to ${LONGEST} seconds:\n  ${shown}")
endif()
message(STATUS "All ${count} tests have a time limit of at most ${LONGEST} seconds")
