# kyt_glob_sources(<var> <folder>...): every .cpp and .h below the folders, re-globbed on each build so new
# files need no edit of a CMakeLists.
function(kyt_glob_sources var)
    set(result)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
        list(APPEND result ${found})
    endforeach()
    set(${var} ${result} PARENT_SCOPE)
endfunction()

# kyt_add_test_folder(<name> <folder> LIBS <libs>... [SUPPORT <target>] [UNITY]): one GoogleTest binary of every
# .cpp in the folder. SUPPORT names the library with the precompiled headers and, but for the widget tests, main()
# (default kyt_testsupport; widget tests take kyt_widget_testsupport and their main() from one of LIBS). UNITY
# compiles the folder's files a few at a time as one unit: the widget tests include the same large Qt headers, which
# a cold build would otherwise parse once per file. The files of such a folder must not share a name at file scope
# (an anonymous namespace does not separate them). SEPARATE names test suites of long runs that get a CTest entry
# each (<name>_<suite>), so that they run beside the rest rather than after it in one process; the binary's own entry
# leaves them out. An entry <suite>.<first words>* takes the suite's tests whose names start so out of the suite's
# entry into one of their own (<name>_<suite>_<first words>), for a suite with one test far longer than the others.
# TIMEOUT is each entry's limit in seconds (600 unless given), a few times the longest entry's cost on two loaded cores.
function(kyt_add_test_folder name dir)
    cmake_parse_arguments(ARG "UNITY" "SUPPORT;TIMEOUT" "LIBS;SEPARATE" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 600)
    endif()
    if(NOT ARG_SUPPORT)
        set(ARG_SUPPORT kyt_testsupport)
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    if(NOT sources)
        return()
    endif()
    # Anything that uses the data library gets its test environment (in-memory keyring, services, cheap hashes).
    if("kytdb" IN_LIST ARG_LIBS OR "kytapp" IN_LIST ARG_LIBS)
        list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/support/KytdbTestEnvironment.cpp)
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${ARG_SUPPORT} GTest::gtest GTest::gmock)
    target_precompile_headers(${name} REUSE_FROM ${ARG_SUPPORT})
    if(ARG_UNITY)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
    endif()
    # One CTest entry per binary: a sanitizer process start per test case would cost more than the tests do.
    # A failing run prints the failing cases by name; run the binary with --gtest_filter to repeat one.
    set(environment "QT_QPA_PLATFORM=offscreen;KYT_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    set(separated)
    foreach(entry IN LISTS ARG_SEPARATE)
        if(entry MATCHES "^([A-Za-z0-9_]+)\\.([A-Za-z0-9_]+)\\*$")
            set(entry_name ${name}_${CMAKE_MATCH_1}_${CMAKE_MATCH_2})
            set(tests ${entry})
            set(entry_filter ${entry})
        else()
            set(entry_name ${name}_${entry})
            set(tests ${entry}.*)
            set(entry_filter ${entry}.*)
            set(taken)
            foreach(other IN LISTS ARG_SEPARATE)
                if(other MATCHES "^${entry}\\.")
                    list(APPEND taken ${other})
                endif()
            endforeach()
            if(taken)
                list(JOIN taken ":" taken)
                set(entry_filter "${entry_filter}-${taken}")
            endif()
        endif()
        add_test(NAME ${entry_name} COMMAND ${name} --gtest_brief=1 --gtest_filter=${entry_filter})
        # A fresh build has no record of past run times: the long entries start first.
        set_tests_properties(${entry_name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} COST 100 ENVIRONMENT "${environment}")
        list(APPEND separated ${tests})
    endforeach()
    set(filter)
    if(separated)
        list(JOIN separated ":" joined)
        set(filter --gtest_filter=-${joined})
    endif()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 ${filter})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}")
endfunction()

# kyt_precompile_qt_headers(<target>): the Qt and standard headers nearly every file includes, compiled once.
function(kyt_precompile_qt_headers target)
    target_precompile_headers(${target} PRIVATE
        <QString> <QStringList> <QByteArray> <QDate> <QDateTime> <QFile> <QDir> <QHash> <QVector>
        <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional> <stdexcept> <string> <vector>)
endfunction()
