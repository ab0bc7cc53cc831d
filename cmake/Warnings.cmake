# Our own targets build with all warnings on; third-party headers come in as SYSTEM includes. Warnings
# are errors only where TRACKWRIGHT_WERROR is set (the project's presets), so a user's build of any type
# with any compiler is not stopped by a compiler's false positive.
function(tw_warnings target)
  # GCC 12 reports -Wrestrict false positives inside std::string at -O3.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
    -Wno-missing-field-initializers $<$<BOOL:${TRACKWRIGHT_WERROR}>:-Werror>)
endfunction()

# Component types register themselves from static initialisers; every folder library below app is shared
# so that each such object is loaded. The program refers to no symbol of some of them by name, so each is
# linked directly and the linker must not drop it as unneeded. One function, so the rule lives in one place.
function(tw_link_game target)
  get_property(libraries GLOBAL PROPERTY TW_SHARED_FOLDER_LIBRARIES)
  target_link_libraries(${target} PRIVATE game ${libraries})
  target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
endfunction()
