# zet_core: the test logic, plain C++ without Qt: run-time conversions and text
# files, the question bank and the test file format. Included by this folder's
# CMakeLists.txt for the program and by the fuzz project, which builds the same
# library with its own compiler and sanitizers.
add_library(zet_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/runtime/Conversions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runtime/Exceptions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runtime/TextFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/storage/QuestionBank.cpp
    ${CMAKE_CURRENT_LIST_DIR}/storage/TestFile.cpp)
target_include_directories(zet_core PUBLIC ${CMAKE_CURRENT_LIST_DIR})
