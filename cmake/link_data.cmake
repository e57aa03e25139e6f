# Links every top entry of the data set into the game folder, so the program's folder less
# bin/ is the data folder. Links are made anew when the data set gains an entry.
file(MAKE_DIRECTORY ${DST})
file(GLOB entries RELATIVE ${SRC} ${SRC}/*)
foreach(e IN LISTS entries)
  if(e STREQUAL "bin" OR e STREQUAL "README.md")
    continue()
  endif()
  if(NOT EXISTS ${DST}/${e})
    file(CREATE_LINK ${SRC}/${e} ${DST}/${e} SYMBOLIC)
  endif()
endforeach()
