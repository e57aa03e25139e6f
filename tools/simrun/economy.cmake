# Three game years of eight computer companies on the shipped data set: at most one company goes bankrupt,
# the world keeps moving (offers taken and made every month) and every ship type the computer has run for two
# ship-years or more earns more on its trades than sailing them costs (the line's last two figures). Types bought
# in the last months are left out. One seed, short run.
execute_process(COMMAND ${SIMRUN} --companies 8 --days 1095 --seed ${SEED} --csv ${OUT}/simrun_economy.csv
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "simrun ended with ${rc}:\n${out}\n${err}")
endif()
string(REGEX MATCHALL "\n    c[0-9]+: cash [^\n]*" companies "${out}")
list(LENGTH companies count)
string(REGEX MATCHALL "\n    c[0-9]+: cash [^\n]*, solvent" solvent "${out}")
list(LENGTH solvent solvent_count)
if(NOT count EQUAL 8 OR solvent_count LESS 7)
  message(FATAL_ERROR "${solvent_count} of ${count} companies solvent after three years:\n${out}")
endif()

# Each ship type's line: name, ships, ship-years, voyages, the money columns, margin and margin per ship-year (M USD).
# Line by line: one match over the whole text would take each line's newline and skip every other type. The
# tables by class and purchase that follow have other columns.
string(FIND "${out}" "\n  by class" types_end)
string(SUBSTRING "${out}" 0 ${types_end} types)
string(REPLACE "\n" ";" lines "${types}")
set(seasoned 0)
set(losing)
foreach(line IN LISTS lines)
  if(line MATCHES "^    ([^:]+): [0-9]+, ([0-9]+)\\.[0-9], [0-9]+(, -?[0-9.]+)+, (-?[0-9.]+|-)$")
    set(name "${CMAKE_MATCH_1}")
    set(years "${CMAKE_MATCH_2}")
    string(REGEX MATCH ", (-?[0-9.]+), (-?[0-9.]+|-)$" tail "${line}")
    if(years GREATER_EQUAL 2)
      math(EXPR seasoned "${seasoned} + 1")
      if(CMAKE_MATCH_1 MATCHES "^-" OR CMAKE_MATCH_1 STREQUAL "0.00")
        list(APPEND losing "${name}")
      endif()
    endif()
  endif()
endforeach()
if(seasoned EQUAL 0)
  message(FATAL_ERROR "simrun printed no ship type with two ship-years:\n${out}")
endif()
if(losing)
  message(FATAL_ERROR "ship types losing money after two ship-years or more: ${losing}\n${out}")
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

# The wizard's default, 1980 at Beginner: the computer companies grow from their first ship. After two game
# years at least six of the eight hold two ships or more (one that went bankrupt early holds none).
execute_process(COMMAND ${SIMRUN} --companies 8 --days 730 --seed ${SEED} --start-year 1980 --level 0
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "simrun from 1980 at Beginner ended with ${rc}:\n${out}\n${err}")
endif()
string(REGEX MATCHALL "\n    c[0-9]+: cash [^\n]*, fleet [0-9]+, [^\n]*" fleets "${out}")
set(growing 0)
foreach(line IN LISTS fleets)
  if(line MATCHES ", fleet ([0-9]+), " AND CMAKE_MATCH_1 GREATER_EQUAL 2)
    math(EXPR growing "${growing} + 1")
  endif()
endforeach()
list(LENGTH fleets fleet_count)
if(NOT fleet_count EQUAL 8 OR growing LESS 6)
  message(FATAL_ERROR "${growing} of ${fleet_count} companies hold two ships or more after two years at Beginner:\n${out}")
endif()
