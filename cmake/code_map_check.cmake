# Holds CODE-MAP.md to the tree: every source file (.cpp, .h, .sh) of the program's folders,
# the bench and the tests is named there in backquotes, and every such name is a file.
#   cmake -DSOURCE_DIR=<the tree> -P cmake/code_map_check.cmake
file(READ ${SOURCE_DIR}/CODE-MAP.md map)

set(patterns)
foreach(folder files logs extract console frontend bench tests)
    foreach(extension cpp h sh)
        list(APPEND patterns ${SOURCE_DIR}/${folder}/*.${extension})
    endforeach()
endforeach()
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${patterns})
list(APPEND sources main.cpp)

set(problems)
foreach(source ${sources})
    string(FIND "${map}" "`${source}`" at)
    if(at EQUAL -1)
        list(APPEND problems "not in CODE-MAP.md: ${source}")
    endif()
endforeach()

string(REGEX MATCHALL "`[A-Za-z0-9_./-]+\\.(cpp|h|sh)`" named "${map}")
foreach(quoted ${named})
    string(REPLACE "`" "" name "${quoted}")
    if(NOT EXISTS ${SOURCE_DIR}/${name})
        list(APPEND problems "in CODE-MAP.md but no such file: ${name}")
    endif()
endforeach()

if(problems)
    list(REMOVE_DUPLICATES problems)
    list(JOIN problems "\n" report)
    message(FATAL_ERROR "${report}")
endif()
