# The release date as the Debian change log states it, across the turns of
# the calendar that the arithmetic must get right: the ends of February in
# leap years and others, the turns of centuries, and of the year.
include(${SOURCE_DIR}/cmake/ReleaseDate.cmake)
set(cases
    "2026-12-20=Sun, 20 Dec 2026 00:00:00 +0000"
    "1970-01-01=Thu, 01 Jan 1970 00:00:00 +0000"
    "2024-02-29=Thu, 29 Feb 2024 00:00:00 +0000"
    "2024-03-01=Fri, 01 Mar 2024 00:00:00 +0000"
    "2100-02-28=Sun, 28 Feb 2100 00:00:00 +0000"
    "2100-03-01=Mon, 01 Mar 2100 00:00:00 +0000"
    "2000-02-29=Tue, 29 Feb 2000 00:00:00 +0000"
    "2027-01-01=Fri, 01 Jan 2027 00:00:00 +0000"
    "2026-08-09=Sun, 09 Aug 2026 00:00:00 +0000")
set(failed "")
foreach(case IN LISTS cases)
  string(REGEX MATCH "^([^=]*)=(.*)$" _ "${case}")
  set(date "${CMAKE_MATCH_1}")
  set(expected "${CMAKE_MATCH_2}")
  release_date_rfc2822(stated ${date})
  if(NOT stated STREQUAL expected)
    string(APPEND failed "\n  ${date}: '${stated}', expected '${expected}'")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "release dates stated wrongly:${failed}")
endif()
