# Our own targets build with all warnings on; third-party headers come in as SYSTEM includes. Warnings
# are errors only where TRACKWRIGHT_WERROR is set (the project's presets), so a user's build of any type
# with any compiler is not stopped by a compiler's false positive.
function(tw_warnings target)
  # GCC 12 reports -Wrestrict false positives inside std::string at -O3.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
    -Wno-missing-field-initializers $<$<BOOL:${TRACKWRIGHT_WERROR}>:-Werror>)
endfunction()

# Component types register themselves from static initialisers; engine and game are shared
# libraries so that every such object is loaded. Kept as a function so the linking rule lives in one place.
# The program refers to no game symbol by name, so the linker must not drop the library as unneeded.
function(tw_link_game target)
  target_link_libraries(${target} PRIVATE game engine)
  target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
endfunction()
