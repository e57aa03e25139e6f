# floorcheck on tests/fixtures/floors: the one include that runs up is named with its file and line; without it the
# tree passes; an include of a folder on no floor is named too.
#   cmake -DFLOORCHECK=<tool> -DFIXTURE=<tests/fixtures/floors> -DOUT=<scratch folder> -P fixture.cmake
function(expect_run tree code expected)
  execute_process(COMMAND ${FLOORCHECK} ${tree} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL code OR NOT out MATCHES "${expected}")
    message(FATAL_ERROR "floorcheck ${tree}: exit ${rc} (expected ${code}), printed:\n${out}${err}\nexpected:\n${expected}")
  endif()
endfunction()

expect_run(${FIXTURE} 1
  "^rules/ledger\\.cpp:3: includes \"base/screen/panel\\.h\" \\(floor 3 base/screen/\\) from floor 2 rules/\n$")

file(REMOVE_RECURSE ${OUT})
file(COPY ${FIXTURE}/ DESTINATION ${OUT})
file(STRINGS ${OUT}/rules/ledger.cpp lines)
list(REMOVE_ITEM lines "#include \"base/screen/panel.h\"")
list(JOIN lines "\n" text)
file(WRITE ${OUT}/rules/ledger.cpp "${text}\n")
expect_run(${OUT} 0 "^floorcheck: 4 includes in 4 files, none against the floors\n$")

file(APPEND ${OUT}/base/clock.h "#include \"tests/helper.h\"\n")
expect_run(${OUT} 1 "^base/clock\\.h:6: includes \"tests/helper\\.h\" \\(a folder on no floor\\) from floor 1 base/\n$")
