# Fails when a source of the core converts a file name with Qt's own
# QFile::encodeName or QFile::decodeName: they turn bytes that are not UTF-8
# into U+FFFD, after which the entry is never found again under its name.
# The core converts names with fs::nameText and fs::nameBytes, which keep
# every byte. cmake -DCORE=path/to/core -P name_conversion.cmake
file(GLOB_RECURSE sources "${CORE}/*.cpp" "${CORE}/*.h")
if(NOT sources)
    message(FATAL_ERROR "no sources found in ${CORE}")
endif()
set(found "")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "QFile::(en|de)codeName")
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        string(APPEND found "\n  ${source}: ${line}")
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "file names converted by Qt instead of fs::nameText / fs::nameBytes:${found}")
endif()
list(LENGTH sources count)
message("${count} sources of the core convert names with fs::nameText / fs::nameBytes only")
