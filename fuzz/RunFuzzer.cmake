# cmake -DFUZZER=<target> -DSEEDS=<seed corpus> -DWORK=<folder> -DSECONDS=<n> -P RunFuzzer.cmake
# Runs one fuzz target for SECONDS seconds, starting from the seed corpus and
# keeping what it finds in WORK/corpus (the seeds are never written to), and
# prints the number of executions. A crash, a leak, a timeout or a broken
# invariant fails the run; the input that caused it is left in WORK/artifacts.

file(REMOVE_RECURSE ${WORK}/artifacts)
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)

execute_process(
    COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -print_final_stats=1
            -artifact_prefix=${WORK}/artifacts/ ${WORK}/corpus ${SEEDS}
    RESULT_VARIABLE result
    ERROR_VARIABLE log)

string(REGEX MATCH "stat::number_of_executed_units: *([0-9]+)" executed "${log}")
set(executions "${CMAKE_MATCH_1}")
file(GLOB artifacts ${WORK}/artifacts/*)
list(LENGTH artifacts crashes)

if(NOT result EQUAL 0 OR crashes GREATER 0)
    message("${log}")
    message(FATAL_ERROR "fuzzing stopped with ${result}; inputs kept: ${artifacts}")
endif()
message("executions: ${executions}, crashes: ${crashes}")
