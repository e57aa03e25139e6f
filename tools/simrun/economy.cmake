# Three game years of eight computer companies on the shipped data set: most companies stay solvent, the
# world keeps moving (offers taken and made every month) and the ship types the computer runs earn, as a
# median, more than they cost. Loose on purpose: one seed, short run.
execute_process(COMMAND ${SIMRUN} --companies 8 --days 1095 --seed ${SEED} --csv ${OUT}/simrun_economy.csv
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "simrun ended with ${rc}:\n${out}\n${err}")
endif()
string(REGEX MATCHALL "\n    c[0-9]+: cash [^\n]*" companies "${out}")
list(LENGTH companies count)
string(REGEX MATCHALL "\n    c[0-9]+: cash [^\n]*, solvent" solvent "${out}")
list(LENGTH solvent solvent_count)
if(NOT count EQUAL 8 OR solvent_count LESS 6)
  message(FATAL_ERROR "${solvent_count} of ${count} companies solvent after three years:\n${out}")
endif()

# Each ship type's line ends with its margin and its margin per ship-year, in M USD.
# Line by line: one match over the whole text would take each line's newline and skip every other type.
string(REPLACE "\n" ";" lines "${out}")
set(margins)
foreach(line IN LISTS lines)
  if(line MATCHES "^    [^:]+: [0-9]+, [0-9.]+, [0-9]+(, -?[0-9.]+)+, (-?[0-9.]+|-)$")
    string(REGEX MATCH ", (-?[0-9.]+), (-?[0-9.]+|-)$" tail "${line}")
    list(APPEND margins ${CMAKE_MATCH_1})
  endif()
endforeach()
list(LENGTH margins types)
if(types EQUAL 0)
  message(FATAL_ERROR "simrun printed no ship types:\n${out}")
endif()
list(SORT margins COMPARE NATURAL)
# The median by count of those at or below zero (natural sort does not order negative numbers).
set(losing 0)
foreach(m IN LISTS margins)
  if(m MATCHES "^-" OR m STREQUAL "0.00")
    math(EXPR losing "${losing} + 1")
  endif()
endforeach()
math(EXPR half "${types} / 2")
if(NOT losing LESS_EQUAL half)
  message(FATAL_ERROR "${losing} of ${types} ship types lost money:\n${out}")
endif()

# Every month some freights are delivered and the markets hold open offers.
string(REGEX MATCHALL "\n[0-9-]+ \\|[^\n]*\\| delivered [0-9]+ \\| offers [0-9]+" months "${out}")
list(LENGTH months month_count)
if(month_count LESS 35)
  message(FATAL_ERROR "only ${month_count} month lines:\n${out}")
endif()
list(REMOVE_AT months 0) # the first month: ships still being bought
foreach(line IN LISTS months)
  if(line MATCHES "delivered 0 \\|" OR line MATCHES "offers 0$")
    message(FATAL_ERROR "a month without deliveries or offers: ${line}\n${out}")
  endif()
endforeach()
