# Three game years of eight computer companies with seed 11 print exactly the recorded lines and months
# (tests/fixtures/simrun/): work that makes the game faster must leave every decision, booking and figure as
# it was. The closing line's run time is left out. With TWK_WRITE_GOLDEN=1 in the environment the run writes
# the reference anew (only for a change meant to change the game).
execute_process(COMMAND ${SIMRUN} --companies 8 --days 1095 --seed 11 --csv ${OUT}/simrun_reference.csv
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "simrun ended with ${rc}:\n${out}\n${err}")
endif()
string(REGEX REPLACE "simrun: [0-9]+ days in [0-9.]+ s\n$" "" out "${out}")
file(READ ${OUT}/simrun_reference.csv csv)
if("$ENV{TWK_WRITE_GOLDEN}" STREQUAL "1")
  file(WRITE ${REFERENCE}/seed11_three_years.txt "${out}")
  file(WRITE ${REFERENCE}/seed11_three_years.csv "${csv}")
  return()
endif()
file(READ ${REFERENCE}/seed11_three_years.txt expected_out)
file(READ ${REFERENCE}/seed11_three_years.csv expected_csv)
foreach(kind out csv)
  if(NOT "${${kind}}" STREQUAL "${expected_${kind}}")
    file(WRITE ${OUT}/simrun_reference_${kind}.txt "${${kind}}")
    message(FATAL_ERROR "simrun's ${kind} differs from ${REFERENCE}/seed11_three_years.* "
                        "(this run's: ${OUT}/simrun_reference_${kind}.txt)")
  endif()
endforeach()
