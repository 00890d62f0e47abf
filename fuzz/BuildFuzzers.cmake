# cmake -DSOURCE=<fuzz folder> -DBINARY=<build folder> -DCOMPILER=<clang++> -P BuildFuzzers.cmake
# Configures and builds the fuzz targets with clang++.

if(NOT COMPILER)
    message(FATAL_ERROR "clang++ was not found; install the Debian packages clang and "
                        "libclang-rt-14-dev")
endif()

execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCMAKE_CXX_COMPILER=${COMPILER}
            -DCMAKE_BUILD_TYPE=RelWithDebInfo
    RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "configuring the fuzz targets failed")
endif()

cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} -j ${cores} RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "building the fuzz targets failed")
endif()
