# zet_core: the test logic, plain C++ without Qt: run-time conversions and text
# files, the question bank and the test file format. The operating system's
# file calls are the one part written for each system. Included by this
# folder's CMakeLists.txt for the program, and by the fuzz project and the
# cross build of the core, which build the same library with their own
# compiler and options.
add_library(zet_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/runtime/Conversions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runtime/Exceptions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runtime/TextFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/storage/QuestionBank.cpp
    ${CMAKE_CURRENT_LIST_DIR}/storage/ShortText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/storage/TestFile.cpp)
if(WIN32)
    target_sources(zet_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/runtime/SystemFileWindows.cpp)
    # The hidden names of a save come from the system's random source.
    target_link_libraries(zet_core PRIVATE bcrypt)
else()
    target_sources(zet_core PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/runtime/AccessCopyPosix.cpp
        ${CMAKE_CURRENT_LIST_DIR}/runtime/SystemFilePosix.cpp
        ${CMAKE_CURRENT_LIST_DIR}/runtime/WriteRulesPosix.cpp)
endif()
target_include_directories(zet_core PUBLIC ${CMAKE_CURRENT_LIST_DIR})
