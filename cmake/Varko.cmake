# varko_library(<name> [DEPS <targets>...] [EXCLUDE <files>...])
# One library per source folder, made of every .cpp in the calling folder.
function(varko_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# Qt keeps runtime files where XDG_RUNTIME_DIR says, else in a directory of its own that it
# makes in the temporary directory; the suites keep theirs in the build tree. Qt wants it
# private to the user.
set(VARKO_TEST_RUNTIME ${CMAKE_BINARY_DIR}/test-runtime)
file(MAKE_DIRECTORY ${VARKO_TEST_RUNTIME})
file(CHMOD ${VARKO_TEST_RUNTIME} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# varko_test(<name> SOURCES <files>... [DEPS <targets>...])
# A Qt Test suite run by CTest under the offscreen platform.
function(varko_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VARKO_TEST_BIN=${CMAKE_BINARY_DIR};XDG_RUNTIME_DIR=${VARKO_TEST_RUNTIME}"
        TIMEOUT 300)
endfunction()
